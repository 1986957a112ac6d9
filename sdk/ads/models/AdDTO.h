#pragma once
// AdDTO: the record of one ad load, made by the mediation service when it starts a load and filled
// as the load, display and revenue callbacks arrive. It travels with the ad events by shared
// pointer; a receiver may keep it.
//
//   auto record = std::make_shared<AdDTO>();   // a new UID, every time "now"
//   record->Format = "INTER";
//   record->SetEcpm(0.012);                     // from the revenue: Ecpm 1200 (cents per thousand)
//
// Times are UTC (DateTimeUtility::UtcNow). Main thread.

#include <chrono>
#include <cstdint>
#include <string>

#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule {

class AdDTO {
 public:
  using TimePoint = Toskel::Utilities::DateTimeUtility::TimePoint;

  AdDTO();

  std::string UID;              // a random id in the 36-character hyphenated form
  std::string Id;               // the ad unit id
  std::string Format;           // "BANNER", "INTER", "REWARDED", "MREC", "APPOPEN"
  std::string Tag;              // the placement tag handed to Show
  std::string MediationSource;  // the mediation SDK's name
  std::string Source;           // the ad network that filled the ad
  std::string CreativeId;
  std::string Country;
  TimePoint StartLoadingTime;
  TimePoint EndLoadingTime;
  TimePoint StartDisplayingTime;
  TimePoint EndDisplayingTime;
  std::int64_t WaterfallLatency = 0;  // milliseconds
  std::string NetworkPlacement;
  std::string RawData;

  double Ecpm = 0;  // cents per thousand impressions

  // Ecpm from one impression's revenue in dollars: revenue x 1000 impressions x 100 cents.
  void SetEcpm(double revenue) { Ecpm = revenue * 100000.0; }

  // Seconds from the load's start to its end, and from the display's start to its end.
  double LoadingDuration() const;
  double DisplayDuration() const;
};

}  // namespace QuillmoorGames::TolvaneModule
