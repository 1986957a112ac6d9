#include "sdk/ads/InterstitialAd.h"

#include <chrono>
#include <utility>

#include "sdk/ads/TolvaneUtility.h"
#include "sdk/ads/detail/BannerHiding.h"
#include "sdk/ads/detail/LoadRetry.h"
#include "sdk/ads/detail/ServiceAds.h"
#include "sdk/ads/detail/StoredTime.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::TolvaneModule {

using detail::AdsLog;
using Toskel::Utilities::DateTimeUtility;

IAdFullScreen* InterstitialAd::ServiceInterstitial() {
  return detail::ServiceAd(&IInterstitialAdHandler::Interstitial);
}

bool InterstitialAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceInterstitial()); }
bool InterstitialAd::IsLoaded() const { return detail::AdValue(ServiceInterstitial(), &IAd::IsLoaded); }
bool InterstitialAd::IsLoading() const { return detail::AdValue(ServiceInterstitial(), &IAd::IsLoading); }
bool InterstitialAd::IsShowing() const { return detail::AdValue(ServiceInterstitial(), &IAd::IsShowing); }
std::shared_ptr<AdDTO> InterstitialAd::Data() const { return detail::AdValue(ServiceInterstitial(), &IAd::Data); }
std::shared_ptr<AdRevenueDTO> InterstitialAd::RevenueData() const {
  return detail::AdValue(ServiceInterstitial(), &IAd::RevenueData);
}
std::shared_ptr<AdErrorDTO> InterstitialAd::ErrorData() const {
  return detail::AdValue(ServiceInterstitial(), &IAd::ErrorData);
}

InterstitialAd::TimePoint InterstitialAd::NextShowTime() const {
  return detail::FromStoredTime(Tolvane::Kordin().Get<KordinModule::DateTime>(
      Tolvane::StoreKeys::InterstitialAdNextShowTime, detail::ToStoredTime(DateTimeUtility::UtcNow())));
}

void InterstitialAd::SetNextShowTime(TimePoint nextShowTime) {
  Tolvane::Kordin().Set(std::string(Tolvane::StoreKeys::InterstitialAdNextShowTime), detail::ToStoredTime(nextShowTime));
}

double InterstitialAd::Cooldown() const {
  return std::chrono::duration<double>(NextShowTime() - DateTimeUtility::UtcNow()).count();
}

void InterstitialAd::LogNextShowTime() const {
  AdsLog().Debug("InterstitialAdNextShowTime is " + DateTimeUtility::InvariantGeneralText(NextShowTime()));
}

void InterstitialAd::Initialize() {
  if (!Enabled()) {
    AdsLog().Info("Interstitial is disabled");
    return;
  }
  IAdFullScreen& ad = *ServiceInterstitial();
  serviceEvents_.push_back(ad.Loaded().Connect([this] { OnInterstitialLoaded(); }));
  serviceEvents_.push_back(ad.FailedToLoad().Connect([this] { OnInterstitialFailedToLoad(); }));
  serviceEvents_.push_back(
      ad.Shown().Connect([this](std::shared_ptr<AdDTO> record) { OnInterstitialShown(std::move(record)); }));
  serviceEvents_.push_back(ad.FailedToShow().Connect([this] { OnInterstitialFailedToShow(); }));
  serviceEvents_.push_back(ad.Clicked().Connect([this] { clicked_.Emit(); }));
  serviceEvents_.push_back(ad.Closed().Connect([this](bool watched) { OnInterstitialClosed(watched); }));
  serviceEvents_.push_back(ad.LoadedStatusChanged().Connect([this] { loadedStatusChanged_.Emit(); }));
  serviceEvents_.push_back(ad.AdDataObtained().Connect(
      [this](std::shared_ptr<AdDTO> record) { OnInterstitialDataObtained(std::move(record)); }));
  serviceEvents_.push_back(ad.ErrorDataObtained().Connect(
      [this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdErrorDTO> error) {
        OnInterstitialErrorDataObtained(std::move(record), std::move(error));
      }));
  serviceEvents_.push_back(ad.RevenueDataObtained().Connect(
      [this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdRevenueDTO> revenue) {
        OnInterstitialRevenueDataObtained(std::move(record), std::move(revenue));
      }));
  if (Tolvane::FirstSession()) {
    const int cap = Tolvane::Config() ? Tolvane::Config()->FirstInterstitialShowCap : 0;
    SetNextShowTime(DateTimeUtility::UtcNow() + std::chrono::seconds(cap));
  }
  LogNextShowTime();
}

void InterstitialAd::Load() { detail::LoadThroughGates(ServiceInterstitial(), Enabled(), "Interstitial"); }

void InterstitialAd::Show(std::optional<std::string> adTag) {
  if (!Enabled() || Tolvane::NoAds()) {
    AdsLog().Info("Interstitial is disabled");
  } else if (IsShowing()) {
    AdsLog().Info("Interstitial is already showing");
  } else if (Cooldown() > 0) {
    OnInterstitialFailedToShow();
  } else {
    ServiceInterstitial()->Show(std::move(adTag));
  }
}

void InterstitialAd::ShowForced(std::optional<std::string> adTag) {
  if (!Enabled()) {
    AdsLog().Info("Interstitial is disabled");
    OnInterstitialFailedToShow();
  } else if (IsShowing()) {
    AdsLog().Info("Interstitial is already showing");
    OnInterstitialFailedToShow();
  } else {
    ServiceInterstitial()->Show(std::move(adTag));
  }
}

void InterstitialAd::OnInterstitialLoaded() {
  loaded_.Emit();
  retryAttempt_ = 0;
}

void InterstitialAd::OnInterstitialFailedToLoad() {
  failedToLoad_.Emit();
  detail::StartLoadRetry(*this, "InterstitialAd", lifetime_, [this] { Load(); });
}

void InterstitialAd::OnInterstitialShown(std::shared_ptr<AdDTO> adDTO) {
  shown_.Emit(adDTO);
  willHideBannerOnShown_ = detail::HideShowingBanner();
  if (willHideBannerOnShown_) TolvaneUtility::SendAdAction(AdAction::Shown, adDTO);
}

void InterstitialAd::OnInterstitialFailedToShow() {
  failedToShow_.Emit();
  const double cooldown = Cooldown();
  if (cooldown > 0) {
    AdsLog().WarnFormat("Won't show interstitial. Wait {0} seconds...", cooldown);
    capped_.Emit();
  } else if (std::shared_ptr<TolvaneConfig> config = Tolvane::Config(); config && config->AutoLoadInterstitialAfterClose) {
    Load();
  }
}

void InterstitialAd::OnInterstitialClosed(bool) {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  const bool autoLoad = config && config->AutoLoadInterstitialAfterClose;
  if (autoLoad) {
    SetNextShowTime(DateTimeUtility::UtcNow() + std::chrono::seconds(config->InterstitialShowCap));
    LogNextShowTime();
  }
  detail::ShowBannerAgainIfHidden(willHideBannerOnShown_);
  closed_.Emit(true);
  TolvaneUtility::SendAdAction(AdAction::Watched, Data());
  if (autoLoad) {
    AdsLog().Debug("AutoLoadInterstitialAfterClose is enabled. Loading interstitial automatically.");
    Load();
  }
}

void InterstitialAd::OnInterstitialDataObtained(std::shared_ptr<AdDTO> adDTO) {
  TolvaneUtility::SendAdData(adDTO);
  adDataObtained_.Emit(adDTO);
}

void InterstitialAd::OnInterstitialErrorDataObtained(std::shared_ptr<AdDTO> adDTO,
                                                     std::shared_ptr<AdErrorDTO> adErrorDTO) {
  errorDataObtained_.Emit(adDTO, adErrorDTO);
  TolvaneUtility::SendAdErrorData(adDTO, adErrorDTO);
}

void InterstitialAd::OnInterstitialRevenueDataObtained(std::shared_ptr<AdDTO> adDTO,
                                                       std::shared_ptr<AdRevenueDTO> adRevenueDTO) {
  revenueDataObtained_.Emit(adDTO, adRevenueDTO);
  Tolvane::SetInterstitialImpressionCount(Tolvane::InterstitialImpressionCount() + 1);
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  if (!config) return;
  TolvaneUtility::ProcessAndSendRevenueData(adDTO, adRevenueDTO, config->InterstitialEcpmEventThresholds,
                                            config->InterstitialCumulativeRevenueEventThresholds,
                                            config->CustomInterstitialRevenueEventsToFirebase);
}

}  // namespace QuillmoorGames::TolvaneModule
