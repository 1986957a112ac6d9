#include "sdk/ads-applovin/UnitFullScreenAd.h"

#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using Toskel::Utilities::DateTimeUtility;
using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkCallbacks;

Utilities::ILog& Log() { return ApplovinMediationService::Instance().Logger(); }

}  // namespace

const FullScreenUnitKind kInterstitialUnit{
    .textForm = "UnitInterstitialAd",
    .tag = "[UNITINTERAD]",
    .invalidId = "Interstitial ID is invalid",
    .showRequest = "Request interstitial show: ",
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

const FullScreenUnitKind kRewardedUnit{
    .textForm = "UnitRewardedVideoAd",
    .tag = "[UNITREWARDEDAD]",
    .invalidId = "Rewarded Video ID is invalid",
    .showRequest = "Request rewarded video show: ",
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

UnitFullScreenAd::UnitFullScreenAd(const FullScreenUnitKind& kind, std::string_view adUnitId)
    : kind_(kind),
      adUnitId_(TrimmedId(adUnitId)),
      customData_(CustomDataText()),
      data_(NewLoadRecord(adUnitId_, kind.format)),
      revenueData_(std::make_shared<AdRevenueDTO>()),
      errorData_(std::make_shared<AdErrorDTO>()) {}

std::string UnitFullScreenAd::Line(std::string_view text) const { return TaggedLine(kind_.tag, text); }

bool UnitFullScreenAd::IsLoaded() const {
  return !adUnitId_.empty() && MaxSdk::IsInitialized() && kind_.isReady(adUnitId_);
}

void UnitFullScreenAd::Initialize() {
  Log().Info(Line("Attempt to initialize ad: ") + adUnitId_);
  if (initialized_) return;
  initialized_ = true;
  Log().Info(Line("Initializing ad: ") + adUnitId_);

  auto handler = [this](auto member) { return MainThreadHandler(lifetime_, this, member, adUnitId_); };
  if (!kind_.rewarded) {
    vendor::applovin::FullscreenCallbacks& lists = MaxSdkCallbacks::Interstitial();
    lists.OnAdLoadedEvent.Add(handler(&UnitFullScreenAd::OnLoaded));
    lists.OnAdLoadFailedEvent.Add(handler(&UnitFullScreenAd::OnLoadFailed));
    lists.OnAdDisplayedEvent.Add(handler(&UnitFullScreenAd::OnDisplayed));
    lists.OnAdClickedEvent.Add(handler(&UnitFullScreenAd::OnClicked));
    lists.OnAdHiddenEvent.Add(handler(&UnitFullScreenAd::OnHidden));
    lists.OnAdDisplayFailedEvent.Add(handler(&UnitFullScreenAd::OnDisplayFailed));
    lists.OnAdRevenuePaidEvent.Add(handler(&UnitFullScreenAd::OnRevenuePaid));
    return;
  }
  vendor::applovin::RewardedCallbacks& lists = MaxSdkCallbacks::Rewarded();
  lists.OnAdLoadedEvent.Add(handler(&UnitFullScreenAd::OnLoaded));
  lists.OnAdLoadFailedEvent.Add(handler(&UnitFullScreenAd::OnLoadFailed));
  lists.OnAdDisplayedEvent.Add(handler(&UnitFullScreenAd::OnDisplayed));
  lists.OnAdClickedEvent.Add(handler(&UnitFullScreenAd::OnClicked));
  lists.OnAdRevenuePaidEvent.Add(handler(&UnitFullScreenAd::OnRevenuePaid));
  lists.OnAdHiddenEvent.Add(handler(&UnitFullScreenAd::OnHidden));
  lists.OnAdDisplayFailedEvent.Add(handler(&UnitFullScreenAd::OnDisplayFailed));
  lists.OnAdReceivedRewardEvent.Add(handler(&UnitFullScreenAd::OnReceivedReward));
}

void UnitFullScreenAd::Load() {
  Log().Debug(Line("Load requested for ") + adUnitId_);
  if (holdBack_.NoteWhileHeld()) {
    Log().Debug(Line("Load blocked for ") + adUnitId_);
    return;
  }
  const bool loaded = IsLoaded();
  if (loaded || isLoading_) {
    Log().DebugFormat(Line("IsLoading: {0}, IsLoaded: {1} {2}"), isLoading_, loaded, adUnitId_);
    return;
  }
  if (adUnitId_.empty()) {
    Log().Error(Line(kind_.invalidId));
    return;
  }
  Log().Debug(Line("Starting load for ") + adUnitId_);
  data_ = NewLoadRecord(adUnitId_, kind_.format);
  errorData_ = std::make_shared<AdErrorDTO>();
  revenueData_ = std::make_shared<AdRevenueDTO>();
  kind_.load(adUnitId_);
  // Listeners of this raise still read IsLoading as false.
  loadedStatusChanged_.Emit();
  isLoading_ = true;
}

void UnitFullScreenAd::Show(std::optional<std::string> adTag) {
  if (kind_.rewarded) watched_ = false;
  data_->StartDisplayingTime = DateTimeUtility::UtcNow();
  if (Log().IsDebugEnabled()) Log().Debug(Line(kind_.showRequest) + adUnitId_);
  kind_.show(adUnitId_, adTag.value_or(std::string()), customData_);
}

void UnitFullScreenAd::BlockLoad() {
  holdBack_.Hold();
  Log().Debug(Line("Block loading ") + adUnitId_);
}

void UnitFullScreenAd::UnblockLoad() {
  const bool requested = holdBack_.Release();
  Log().Debug(Line("Unblock loading ") + adUnitId_);
  if (requested) Load();
}

void UnitFullScreenAd::OnLoaded(const std::string& id, const AdInfo& info) {
  Log().Debug(Line(kind_.onLoaded) + ": " + id);
  Log().DebugFormat(Line("{0}"), info.ToString());
  isLoading_ = false;
  revenue_ = info.Revenue;
  loaded_.Emit();
  loadedStatusChanged_.Emit();
  FillRecord(*data_, info, /*withNetworkPlacement*/ true);
  adDataObtained_.Emit(data_);
}

void UnitFullScreenAd::OnLoadFailed(const std::string& id, const ErrorInfo& error) {
  Log().Error(Line(kind_.onLoadFailed) + ": " + id);
  Log().ErrorFormat(Line("{0}"), error.ToString());
  isLoading_ = false;
  failedToLoad_.Emit();
  // A listener may have started a new load: the failure is written onto the record held now.
  errorData_ = FailureRecord(AdOpError::Load, error.Code);
  data_->EndLoadingTime = DateTimeUtility::UtcNow();
  errorDataObtained_.Emit(data_, errorData_);
}

void UnitFullScreenAd::OnDisplayed(const std::string& id, const AdInfo&) {
  Log().Debug(Line(kind_.onDisplayed) + ": " + id);
  isShowing_ = true;
  shown_.Emit(data_);
}

void UnitFullScreenAd::OnDisplayFailed(const std::string& id, const ErrorInfo& error, const AdInfo&) {
  data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  Log().Error(Line(kind_.onDisplayFailed) + ": " + id);
  Log().ErrorFormat(Line("{0}"), error.ToString());
  isShowing_ = false;
  failedToShow_.Emit();
  errorData_ = FailureRecord(AdOpError::Display, error.Code);
  errorDataObtained_.Emit(data_, errorData_);
}

void UnitFullScreenAd::OnClicked(const std::string& id, const AdInfo&) {
  Log().Debug(Line(kind_.onClicked) + ": " + id);
  clicked_.Emit();
}

void UnitFullScreenAd::OnHidden(const std::string& id, const AdInfo&) {
  data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  Log().Debug(Line(kind_.onHidden) + ": " + id);
  isShowing_ = false;
  if (!kind_.rewarded) {
    closed_.Emit(true);
    return;
  }
  closed_.Emit(watched_);
  watched_ = false;
}

void UnitFullScreenAd::OnRevenuePaid(const std::string& id, const AdInfo& info) {
  Log().Debug(Line(kind_.onRevenuePaid) + ": " + id);
  revenueData_->SetRevenue(info.Revenue);
  revenueDataObtained_.Emit(data_, revenueData_);
}

void UnitFullScreenAd::OnReceivedReward(const std::string& id, const vendor::applovin::Reward& reward, const AdInfo&) {
  data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  Log().Debug(Line(kind_.onReceivedReward) + ": " + id);
  Log().DebugFormat(Line("{0}"), reward.ToString());
  watched_ = true;
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
