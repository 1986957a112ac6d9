#pragma once
// What the fullscreen MAX ad classes share (the units of the several-unit layers, UnitInterstitialAd
// and UnitRewardedVideoAd, and the single ads of the settings' ids, Interstitials::InterstitialAd
// and RewardedVideos::RewardedVideoAd): the flags and records, the hold-back, the accepted load and
// the show as MAX is asked for them, MAX's callbacks of the format and their actions on the main
// thread with their lines. Each class writes its own guards, ids and other lines around these.
//
//   class MyInterstitial : public detail::FullScreenAdCore<IApplovinFullScreenAd> {
//     MyInterstitial() : FullScreenAdCore(detail::kMaxInterstitial, /*callbackTag*/ "", Id()) {}
//     void Load() override { if (...guards...) return; StartLoad(Id()); }
//   };
//
// The callback actions: loaded (IsLoading cleared, Loaded and LoadedStatusChanged, then the record
// filled and AdDataObtained), load failed (FailedToLoad, then the failure onto the record held then
// and ErrorDataObtained), displayed (IsShowing, Shown), display failed (the display's end stamped,
// FailedToShow, ErrorDataObtained), clicked, hidden (the display's end stamped, Closed with true,
// or for rewards with whether the reward came, which is then forgotten), revenue paid, and the
// reward. Each logs the handler's name and the id, at Error for failures and Debug otherwise, and
// the loaded and failure actions the text of MAX's answer; every line begins with the tag given
// (none when it is empty).
//
// Records exist from construction (a show or a callback before any accepted load writes to them);
// each accepted load starts new ones. Main thread (MAX's callbacks are posted there).

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Lifetime.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/core/logging/ILog.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail {

// One fullscreen MAX format: the record's format at a load's start, MAX's handlers as the lines
// name them, MAX's calls, and whether it grants rewards (the reward callback, and Closed carrying
// whether it came).
struct FullScreenFormat {
  std::string_view format;
  std::string_view onLoaded, onLoadFailed, onDisplayed, onDisplayFailed, onClicked, onHidden, onRevenuePaid,
      onReceivedReward;
  void (*load)(const std::string& adUnitId);
  bool (*isReady)(const std::string& adUnitId);
  void (*show)(const std::string& adUnitId, const std::string& placement, const std::string& customData);
  bool rewarded;
};

extern const FullScreenFormat kMaxInterstitial;
extern const FullScreenFormat kMaxRewarded;

// The mediation service's logger, where every AppLovin ad line goes.
Utilities::ILog& ServiceLog();

template <class Contract>
class FullScreenAdCore : public TolvaneModule::detail::FullScreenAdSignals<Contract> {
 public:
  FullScreenAdCore(const FullScreenAdCore&) = delete;
  FullScreenAdCore& operator=(const FullScreenAdCore&) = delete;

  bool IsLoading() const override { return isLoading_; }
  bool IsShowing() const override { return isShowing_; }
  std::shared_ptr<AdDTO> Data() const override { return records_.data; }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return records_.revenue; }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return records_.error; }

 protected:
  // `callbackTag` begins the callback lines ("[UNITINTERAD]"); empty, they have none. The records
  // held from construction name `recordId`.
  FullScreenAdCore(const FullScreenFormat& format, std::string_view callbackTag, const std::string& recordId);
  ~FullScreenAdCore() override = default;

  // Whether MAX has an ad of `adUnitId` ready: never without an id or before MAX has started.
  bool ReadyAtMax(const std::string& adUnitId) const;
  // MAX's callbacks of the format to the actions above, on the main thread, in MAX's order for the
  // format; with `onlyAdUnitId`, callbacks for other ids (compared exactly) are dropped where MAX
  // calls. They are never removed.
  void AddCallbacks(const std::optional<std::string>& onlyAdUnitId);
  // An accepted load of `adUnitId`: new records, MAX asked, LoadedStatusChanged (whose listeners
  // still read IsLoading as false), then IsLoading.
  void StartLoad(const std::string& adUnitId);
  // The start of a show: the reward flag cleared and the display's start stamped.
  void BeginShow();
  // MAX asked to show `adUnitId` with the tag as placement and the custom data.
  void AskMaxToShow(const std::string& adUnitId, const std::optional<std::string>& adTag) const;
  // The revenue of a fill, before Loaded is raised; kept only by the units.
  virtual void KeepFillRevenue(double /*revenue*/) {}

  const FullScreenFormat& format_;
  LoadHoldBack holdBack_;

 private:
  using AdInfo = vendor::applovin::AdInfo;
  using ErrorInfo = vendor::applovin::ErrorInfo;

  // `text` after the callback tag.
  std::string CallbackLine(std::string_view text) const;

  void OnLoaded(const std::string& id, const AdInfo& info);
  void OnLoadFailed(const std::string& id, const ErrorInfo& error);
  void OnDisplayed(const std::string& id, const AdInfo& info);
  void OnDisplayFailed(const std::string& id, const ErrorInfo& error, const AdInfo& info);
  void OnClicked(const std::string& id, const AdInfo& info);
  void OnHidden(const std::string& id, const AdInfo& info);
  void OnRevenuePaid(const std::string& id, const AdInfo& info);
  void OnReceivedReward(const std::string& id, const vendor::applovin::Reward& reward, const AdInfo& info);

  const std::string callbackTag_;
  const std::string customData_;
  bool isLoading_ = false;
  bool isShowing_ = false;
  bool watched_ = false;
  AdRecords records_;
  engine::Lifetime lifetime_;  // callbacks posted before the ad went do nothing
};

extern template class FullScreenAdCore<IApplovinFullScreenAd>;
extern template class FullScreenAdCore<IApplovinFullScreenUnitAd>;

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail
