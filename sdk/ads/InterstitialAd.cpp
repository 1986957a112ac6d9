/*
 * Puts gates and a show cap in front of the service's interstitial and turns its reports into the
 * game's events. Initialize binds the service's ad; from then on Load and Show only pass requests
 * to it, and the results come back through the OnService handlers. The stored next show time links
 * the two directions: the first-session start and a close write it, Show reads it through
 * Cooldown, and the failed-show steps read it again to choose between Capped and a new load.
 */
#include "sdk/ads/InterstitialAd.h"

#include <chrono>
#include <utility>

#include "sdk/ads/TolvaneUtility.h"
#include "sdk/ads/detail/BannerHiding.h"
#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule {

using detail::AdsLog;
using Toskel::Utilities::DateTimeUtility;

namespace {
// Holds addresses of config members and Tolvane accessors, not values, so neither a config nor the
// store has to exist when this constant is built.
const detail::ControllerKind kInterstitial{"Interstitial", "InterstitialAd",
                                             &TolvaneConfig::InterstitialEcpmEventThresholds,
                                             &TolvaneConfig::InterstitialCumulativeRevenueEventThresholds,
                                             &TolvaneConfig::CustomInterstitialRevenueEventsToFirebase,
                                             &Tolvane::InterstitialImpressionCount,
                                             &Tolvane::SetInterstitialImpressionCount};
}  // namespace

InterstitialAd::InterstitialAd()
    : FullScreenAdController(kInterstitial), StoredShowCap(Tolvane::StoreKeys::InterstitialAdNextShowTime) {}

IAdFullScreen* InterstitialAd::ServiceAd() const { return detail::ServiceAd(&IInterstitialAdHandler::Interstitial); }

bool InterstitialAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceAd()); }

void InterstitialAd::Initialize() {
  if (!Enabled()) {
    AdsLog().Info("Interstitial is disabled");
    return;
  }
  BindServiceAd(*ServiceAd());
  if (Tolvane::FirstSession()) {
    // Without a config the cap is 0, so the next show time is now. With 60, the first show is
    // allowed one minute after this start.
    const int cap = Tolvane::Config() ? Tolvane::Config()->FirstInterstitialShowCap : 0;
    SetNextShowTime(DateTimeUtility::UtcNow() + std::chrono::seconds(cap));
  }
  LogNextShowTime();
}

void InterstitialAd::Load() { LoadThroughGates(Enabled()); }

void InterstitialAd::Show(std::optional<std::string> adTag) {
  if (!Enabled() || Tolvane::NoAds()) {
    AdsLog().Info("Interstitial is disabled");
  } else if (IsShowing()) {
    AdsLog().Info("Interstitial is already showing");
  } else if (Cooldown() > 0) {
    // Cooldown is read again in there, so a cap that runs out between the two reads ends in the
    // reload branch instead of raising Capped.
    OnServiceFailedToShow();
  } else {
    ServiceAd()->Show(std::move(adTag));
  }
}

void InterstitialAd::ShowForced(std::optional<std::string> adTag) {
  if (!Enabled()) {
    AdsLog().Info("Interstitial is disabled");
    OnServiceFailedToShow();
  } else if (IsShowing()) {
    AdsLog().Info("Interstitial is already showing");
    OnServiceFailedToShow();
  } else {
    ServiceAd()->Show(std::move(adTag));
  }
}

void InterstitialAd::OnServiceShown(std::shared_ptr<AdDTO> adDTO) {
  shown_.Emit(adDTO);
  // Kept until the close, which brings the banner back only if this show hid it.
  willHideBannerOnShown_ = detail::HideShowingBanner();
  if (willHideBannerOnShown_) TolvaneUtility::SendAdAction(AdAction::Shown, adDTO);
}

void InterstitialAd::OnServiceFailedToShow() {
  failedToShow_.Emit();
  const double cooldown = Cooldown();
  if (cooldown > 0) {
    AdsLog().WarnFormat("Won't show interstitial. Wait {0} seconds...", cooldown);
    capped_.Emit();
  } else if (std::shared_ptr<TolvaneConfig> config = Tolvane::Config(); config && config->AutoLoadInterstitialAfterClose) {
    Load();
  }
}

void InterstitialAd::OnServiceClosed(bool) {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  // Decided once, before any Closed listener runs, so the cap and the reload below follow the same
  // answer.
  const bool autoLoad = config && config->AutoLoadInterstitialAfterClose;
  if (autoLoad) {
    CapFor(config->InterstitialShowCap);
  }
  detail::ShowBannerAgainIfHidden(willHideBannerOnShown_);
  closed_.Emit(true);
  TolvaneUtility::SendAdAction(AdAction::Watched, Data());
  if (autoLoad) {
    AdsLog().Debug("AutoLoadInterstitialAfterClose is enabled. Loading interstitial automatically.");
    Load();
  }
}

}  // namespace QuillmoorGames::TolvaneModule
