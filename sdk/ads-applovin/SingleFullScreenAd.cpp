/*
 * Drives a fullscreen ad whose unit id lives in the settings, with one row of constants per format
 * and one set of methods for both. Load and Show each resolve the row's member pointer against the
 * current settings, so a changed id takes effect at the next call. MAX's callbacks are subscribed
 * in Initialize, at most once.
 */
#include "sdk/ads-applovin/SingleFullScreenAd.h"

#include "sdk/ads-applovin/ApplovinMediationService.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

const SingleFullScreenKind kSingleInterstitial{
    .max = detail::kMaxInterstitial,
    .tag = "[INTERSTITIALAD]",
    .invalidId = "Interstitial ID is invalid",
    .adUnitId = &ApplovinMediationServiceConfig::InterstitialID,
};

const SingleFullScreenKind kSingleRewarded{
    .max = detail::kMaxRewarded,
    .tag = "[REWARDEDAD]",
    .invalidId = "Rewarded Video ID is invalid",
    .adUnitId = &ApplovinMediationServiceConfig::RewardedVideoID,
};

SingleFullScreenAd::SingleFullScreenAd(const SingleFullScreenKind& kind)
    : FullScreenAdCore(kind.max, /*callbackTag*/ "",
                       (ApplovinMediationService::ConfigOrDefaults().*kind.adUnitId)()),
      kind_(kind) {}

std::string SingleFullScreenAd::AdUnitIdNow() const {
  return (ApplovinMediationService::ConfigOrDefaults().*kind_.adUnitId)();
}

void SingleFullScreenAd::Initialize() {
  Utilities::ILog& log = detail::ServiceLog();
  log.Info(TaggedLine(kind_.tag, "Attempt to initialize ad"));
  if (initialized_) return;
  initialized_ = true;
  log.Info(TaggedLine(kind_.tag, "Initializing ad"));
  AddCallbacks(std::nullopt);  // every callback of the format is this ad's
}

void SingleFullScreenAd::Load() {
  // Tested before the loaded state, so a request made while held is noted even when an ad is
  // ready; the Load that UnblockLoad runs then makes the remaining checks.
  if (holdBack_.NoteWhileHeld()) return;
  if (IsLoaded() || IsLoading()) return;
  const std::string id = AdUnitIdNow();
  if (id.empty()) {
    detail::ServiceLog().Error(kind_.invalidId);
    return;
  }
  StartLoad(id);
}

void SingleFullScreenAd::Show(std::optional<std::string> adTag) {
  BeginShow();
  AskMaxToShow(AdUnitIdNow(), adTag);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
