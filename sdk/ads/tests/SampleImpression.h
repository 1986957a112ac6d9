#pragma once
// An interstitial impression from one ad unit with every field the revenue events read filled:
// the ad the revenue tests and the revenue benchmark report.

#include <memory>
#include <string>
#include <utility>

#include "sdk/ads/models/AdDTO.h"

namespace QuillmoorGames::TolvaneModule::testing {

inline std::shared_ptr<AdDTO> SampleImpression(std::string unit = "inter-unit") {
  auto ad = std::make_shared<AdDTO>();
  ad->Id = std::move(unit);
  ad->Format = "INTER";
  ad->Tag = "VictoryScreenIntersShow";
  ad->MediationSource = "MAX";
  ad->Source = "NetworkA";
  ad->CreativeId = "creative-7";
  ad->NetworkPlacement = "placement-3";
  return ad;
}

}  // namespace QuillmoorGames::TolvaneModule::testing
