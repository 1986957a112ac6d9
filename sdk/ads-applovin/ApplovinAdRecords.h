#pragma once
// What every AppLovin ad object does alike: the custom data sent with its ads, its records at the
// start of a load and at a fill, the failure records, and the way MAX's callbacks (which come on
// the SDK's own thread) reach the main thread.
//
//   records_ = NewRecords(adUnitId, kInterFormat);                    // a load starts
//   FillRecord(*data_, adInfo, /*withNetworkPlacement*/ true);         // MAX filled it
//   errorData_ = FailureRecord(AdOpError::Load, errorInfo.Code);       // Reason "-2"
//   OnMainThread(lifetime_.Guard([this, info] { OnLoaded(info); }));   // from a MAX callback
//   callbacks.OnAdLoadedEvent.Add(MainThreadHandler(lifetime_, this, &MyAd::OnLoaded, adUnitId));

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads/models/AdDTO.h"
#include "sdk/ads/models/AdErrorDTO.h"
#include "sdk/ads/models/AdRevenueDTO.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

// An ad unit id without the blanks around it.
std::string TrimmedId(std::string_view adUnitId);
// The ids trimmed, each once (the first kept), in their order.
std::vector<std::string> TrimmedUniqueIds(const std::vector<std::string>& adUnitIds);

inline constexpr std::string_view kBannerFormat = "BANNER";
inline constexpr std::string_view kInterFormat = "INTER";
inline constexpr std::string_view kRewardedFormat = "REWARDED";
inline constexpr std::string_view kMrecFormat = "MREC";
inline constexpr std::string_view kAppOpenFormat = "APPOPEN";
inline constexpr std::string_view kMediationSource = "AppLovin";

// "app_version", "device_model" and "os_version", in this order.
std::map<std::string, std::string> CustomDataValues();
// The custom data as MAX takes it: one JSON object of the three, in the order above.
std::string CustomDataText();

// A load starts: a new record with the unit id, the format, the start time and "AppLovin".
std::shared_ptr<AdDTO> NewLoadRecord(const std::string& adUnitId, std::string_view format);

// The three records an ad object holds, replaced together when a load starts.
struct AdRecords {
  std::shared_ptr<AdDTO> data;
  std::shared_ptr<AdRevenueDTO> revenue;
  std::shared_ptr<AdErrorDTO> error;
};
// The records of a load starting: NewLoadRecord, an empty revenue and an empty error (also what an
// ad holds from construction, so that a show or a callback before any load has records).
AdRecords NewRecords(const std::string& adUnitId, std::string_view format);
// MAX filled the ad: the end time and what the ad info tells (the network placement only when
// `withNetworkPlacement`; the app-open ad leaves it), then the eCPM from the revenue.
void FillRecord(AdDTO& record, const vendor::applovin::AdInfo& adInfo, bool withNetworkPlacement);
// A failed load or display: the reason is MAX's code as a decimal number (a negative code keeps
// its minus sign).
std::shared_ptr<AdErrorDTO> FailureRecord(AdOpError opType, vendor::applovin::ErrorCode code);

// Posts `action` to the main thread, where it runs at the next frame.
void OnMainThread(std::function<void()> action);

// A handler for one of MAX's callback lists: the callback is handed to `owner`'s `handler` on the
// main thread, at the next frame, while `lifetime` lasts. With `onlyAdUnitId`, callbacks for any
// other id (compared exactly) are dropped where MAX calls.
//
//   MaxSdkCallbacks::MRec().OnAdLoadedEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdLoaded));
template <class Owner, class... Args>
auto MainThreadHandler(const engine::Lifetime& lifetime, Owner* owner,
                       void (Owner::*handler)(const std::string& adUnitId, const Args&...),
                       std::optional<std::string> onlyAdUnitId = std::nullopt) {
  auto guarded = lifetime.Guard(
      [owner, handler](const std::string& adUnitId, const Args&... args) { (owner->*handler)(adUnitId, args...); });
  return [guarded, only = std::move(onlyAdUnitId)](const std::string& adUnitId, const Args&... args) {
    if (only && adUnitId != *only) return;
    OnMainThread([guarded, adUnitId, args...]() mutable { guarded(adUnitId, args...); });
  };
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
