/*
 * Carries a fullscreen ad from the load request through MAX's callbacks to the ad's signals and
 * records, with one template for interstitials and rewarded ads. The format table given at
 * construction supplies MAX's functions and the handler names for the log, and its rewarded flag
 * selects the few steps that differ. A load runs from StartLoad to OnLoaded or OnLoadFailed; a
 * show runs from BeginShow and AskMaxToShow through the display callbacks. The flags and the
 * current records link these steps, so the order of writes and raised signals decides what
 * listeners can read.
 */
#include "sdk/ads-applovin/detail/FullScreenAdCore.h"

#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail {

namespace {

using Toskel::Utilities::DateTimeUtility;
using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkCallbacks;

}  // namespace

// Ads keep a reference to this table, not a copy, so it has to outlive them, as a namespace
// constant does. The reward name is empty because AddCallbacks registers no reward handler for
// this format.
const FullScreenFormat kMaxInterstitial{
    .format = kInterFormat,
    .onLoaded = "OnInterstitialLoaded",
    .onLoadFailed = "OnInterstitialLoadFailed",
    .onDisplayed = "OnInterstitialDisplayed",
    .onDisplayFailed = "OnInterstitialAdFailedToDisplay",
    .onClicked = "OnInterstitialClicked",
    .onHidden = "OnInterstitialHidden",
    .onRevenuePaid = "OnInterstitialRevenuePaid",
    .onReceivedReward = {},
    .load = &MaxSdk::LoadInterstitial,
    .isReady = &MaxSdk::IsInterstitialReady,
    .show = &MaxSdk::ShowInterstitial,
    .rewarded = false,
};

// The rewarded flag turns on three things: the reward callback in AddCallbacks, the reset in
// BeginShow and the value OnHidden sends with Closed.
const FullScreenFormat kMaxRewarded{
    .format = kRewardedFormat,
    .onLoaded = "OnRewardedAdLoaded",
    .onLoadFailed = "OnRewardedAdLoadFailed",
    .onDisplayed = "OnRewardedAdDisplayed",
    .onDisplayFailed = "OnRewardedAdFailedToDisplay",
    .onClicked = "OnRewardedAdClicked",
    .onHidden = "OnRewardedAdHidden",
    .onRevenuePaid = "OnRewardedAdRevenuePaid",
    .onReceivedReward = "OnRewardedAdReceivedReward",
    .load = &MaxSdk::LoadRewardedAd,
    .isReady = &MaxSdk::IsRewardedAdReady,
    .show = &MaxSdk::ShowRewardedAd,
    .rewarded = true,
};

Utilities::ILog& ServiceLog() { return ApplovinMediationService::Instance().Logger(); }

// The custom data text is taken once, here, and goes with every show of this ad; if CustomDataText
// gives something else later, an existing ad does not pick it up.
template <class Contract>
FullScreenAdCore<Contract>::FullScreenAdCore(const FullScreenFormat& format, std::string_view callbackTag,
                                             const std::string& recordId)
    : format_(format),
      callbackTag_(callbackTag),
      customData_(CustomDataText()),
      records_(NewRecords(recordId, format.format)) {}

template <class Contract>
std::string FullScreenAdCore<Contract>::CallbackLine(std::string_view text) const {
  return callbackTag_.empty() ? std::string(text) : TaggedLine(callbackTag_, text);
}

template <class Contract>
bool FullScreenAdCore<Contract>::ReadyAtMax(const std::string& adUnitId) const {
  // The order counts: the checks stop at the first that fails, so MAX is asked about the ad only
  // with an id and after it has started.
  return !adUnitId.empty() && MaxSdk::IsInitialized() && format_.isReady(adUnitId);
}

template <class Contract>
void FullScreenAdCore<Contract>::AddCallbacks(const std::optional<std::string>& onlyAdUnitId) {
  // Meant to run once per ad: nothing removes these handlers, so a second call would add a second
  // set and raise the signals twice. The lambda is generic because the handlers' signatures
  // differ.
  auto handler = [&](auto member) { return MainThreadHandler(lifetime_, this, member, onlyAdUnitId); };
  if (!format_.rewarded) {
    vendor::applovin::FullscreenCallbacks& lists = MaxSdkCallbacks::Interstitial();
    lists.OnAdLoadedEvent.Add(handler(&FullScreenAdCore::OnLoaded));
    lists.OnAdLoadFailedEvent.Add(handler(&FullScreenAdCore::OnLoadFailed));
    lists.OnAdDisplayedEvent.Add(handler(&FullScreenAdCore::OnDisplayed));
    lists.OnAdClickedEvent.Add(handler(&FullScreenAdCore::OnClicked));
    lists.OnAdHiddenEvent.Add(handler(&FullScreenAdCore::OnHidden));
    lists.OnAdDisplayFailedEvent.Add(handler(&FullScreenAdCore::OnDisplayFailed));
    lists.OnAdRevenuePaidEvent.Add(handler(&FullScreenAdCore::OnRevenuePaid));
    return;
  }
  // The rewarded list has its own type, so the registrations are written out again, here with
  // revenue ahead of hidden and the reward added.
  vendor::applovin::RewardedCallbacks& lists = MaxSdkCallbacks::Rewarded();
  lists.OnAdLoadedEvent.Add(handler(&FullScreenAdCore::OnLoaded));
  lists.OnAdLoadFailedEvent.Add(handler(&FullScreenAdCore::OnLoadFailed));
  lists.OnAdDisplayedEvent.Add(handler(&FullScreenAdCore::OnDisplayed));
  lists.OnAdClickedEvent.Add(handler(&FullScreenAdCore::OnClicked));
  lists.OnAdRevenuePaidEvent.Add(handler(&FullScreenAdCore::OnRevenuePaid));
  lists.OnAdHiddenEvent.Add(handler(&FullScreenAdCore::OnHidden));
  lists.OnAdDisplayFailedEvent.Add(handler(&FullScreenAdCore::OnDisplayFailed));
  lists.OnAdReceivedRewardEvent.Add(handler(&FullScreenAdCore::OnReceivedReward));
}

template <class Contract>
void FullScreenAdCore<Contract>::StartLoad(const std::string& adUnitId) {
  // The records are replaced before MAX is asked, so its answer lands on those of this load.
  records_ = NewRecords(adUnitId, format_.format);
  format_.load(adUnitId);
  // Listeners of this raise still read IsLoading as false.
  this->loadedStatusChanged_.Emit();
  // Setting this after the request works because MAX's answers are posted to the main thread and
  // so arrive after this method. An answer handled inside the load call would have its cleared
  // flag overwritten here.
  isLoading_ = true;
}

template <class Contract>
void FullScreenAdCore<Contract>::BeginShow() {
  // A show that fails to display never reaches OnHidden, which also clears the flag, so a leftover
  // reward is dropped here before the next show.
  if (format_.rewarded) watched_ = false;
  records_.data->StartDisplayingTime = DateTimeUtility::UtcNow();
}

template <class Contract>
void FullScreenAdCore<Contract>::AskMaxToShow(const std::string& adUnitId,
                                              const std::optional<std::string>& adTag) const {
  // A missing tag is sent as an empty placement.
  format_.show(adUnitId, adTag.value_or(std::string()), customData_);
}

template <class Contract>
void FullScreenAdCore<Contract>::OnLoaded(const std::string& id, const AdInfo& info) {
  Utilities::ILog& log = ServiceLog();
  log.Debug(CallbackLine(format_.onLoaded) + ": " + id);
  log.Debug(CallbackLine(info.ToString()));
  isLoading_ = false;
  // Passed on before Loaded is raised, so a listener of Loaded already finds the revenue stored
  // where a subclass keeps it. The record itself is filled only after the two signals, so such a
  // listener should wait for AdDataObtained to read it.
  KeepFillRevenue(info.Revenue);
  this->loaded_.Emit();
  this->loadedStatusChanged_.Emit();
  FillRecord(*records_.data, info, /*withNetworkPlacement*/ true);
  this->adDataObtained_.Emit(records_.data);
}

template <class Contract>
void FullScreenAdCore<Contract>::OnLoadFailed(const std::string& id, const ErrorInfo& error) {
  Utilities::ILog& log = ServiceLog();
  log.Error(CallbackLine(format_.onLoadFailed) + ": " + id);
  log.Error(CallbackLine(error.ToString()));
  // Cleared before any signal: a listener may start the next load at once, and clearing afterwards
  // would wipe the flag that load has set.
  isLoading_ = false;
  // ErrorData does not hold this failure yet while FailedToLoad is being raised; ErrorDataObtained
  // is the first signal to come with it.
  this->failedToLoad_.Emit();
  // A listener may have started a new load: the failure is written onto the record held now.
  records_.error = FailureRecord(AdOpError::Load, error.Code);
  records_.data->EndLoadingTime = DateTimeUtility::UtcNow();
  this->errorDataObtained_.Emit(records_.data, records_.error);
}

template <class Contract>
void FullScreenAdCore<Contract>::OnDisplayed(const std::string& id, const AdInfo&) {
  ServiceLog().Debug(CallbackLine(format_.onDisplayed) + ": " + id);
  isShowing_ = true;
  this->shown_.Emit(records_.data);
}

template <class Contract>
void FullScreenAdCore<Contract>::OnDisplayFailed(const std::string& id, const ErrorInfo& error, const AdInfo&) {
  // Stamped before the logging and the listeners, so their time is not counted and the stamp goes
  // onto the record held when the callback came.
  records_.data->EndDisplayingTime = DateTimeUtility::UtcNow();
  Utilities::ILog& log = ServiceLog();
  log.Error(CallbackLine(format_.onDisplayFailed) + ": " + id);
  log.Error(CallbackLine(error.ToString()));
  isShowing_ = false;
  this->failedToShow_.Emit();
  records_.error = FailureRecord(AdOpError::Display, error.Code);
  this->errorDataObtained_.Emit(records_.data, records_.error);
}

template <class Contract>
void FullScreenAdCore<Contract>::OnClicked(const std::string& id, const AdInfo&) {
  ServiceLog().Debug(CallbackLine(format_.onClicked) + ": " + id);
  this->clicked_.Emit();
}

template <class Contract>
void FullScreenAdCore<Contract>::OnHidden(const std::string& id, const AdInfo&) {
  records_.data->EndDisplayingTime = DateTimeUtility::UtcNow();
  ServiceLog().Debug(CallbackLine(format_.onHidden) + ": " + id);
  // Cleared before Closed is raised, so a listener that goes on to the next ad reads IsShowing as
  // false.
  isShowing_ = false;
  if (!format_.rewarded) {
    this->closed_.Emit(true);
    return;
  }
  // Depends on the reward arriving before the hidden callback: reward then hidden gives
  // Closed(true), hidden alone gives Closed(false).
  this->closed_.Emit(watched_);
  watched_ = false;
}

template <class Contract>
void FullScreenAdCore<Contract>::OnRevenuePaid(const std::string& id, const AdInfo& info) {
  ServiceLog().Debug(CallbackLine(format_.onRevenuePaid) + ": " + id);
  // The amount is written into the existing revenue object, so whoever holds the pointer from
  // RevenueData sees it change. NewRecords has to have supplied that object.
  records_.revenue->SetRevenue(info.Revenue);
  this->revenueDataObtained_.Emit(records_.data, records_.revenue);
}

template <class Contract>
void FullScreenAdCore<Contract>::OnReceivedReward(const std::string& id, const vendor::applovin::Reward& reward,
                                                  const AdInfo&) {
  // A provisional end: when the ad is hidden later, OnHidden overwrites it. With the reward at 30
  // s and the close at 35 s, the record ends at 35 s.
  records_.data->EndDisplayingTime = DateTimeUtility::UtcNow();
  Utilities::ILog& log = ServiceLog();
  log.Debug(CallbackLine(format_.onReceivedReward) + ": " + id);
  log.Debug(CallbackLine(reward.ToString()));
  watched_ = true;
}

// The member bodies live in this source file, so a further contract needs its own instantiation
// here and a matching extern line in the header, or it will not link.
template class FullScreenAdCore<IApplovinFullScreenAd>;
template class FullScreenAdCore<IApplovinFullScreenUnitAd>;

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail
