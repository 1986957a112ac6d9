#include "sdk/ads/BannerAd.h"

#include <utility>

#include "sdk/ads/TolvaneUtility.h"
#include "sdk/ads/detail/LoadRetry.h"
#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule {

using detail::AdsLog;

IAdPartialScreen* BannerAd::ServiceBanner() { return detail::ServiceAd(&IBannerAdHandler::Banner); }

bool BannerAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceBanner()) && !Tolvane::NoAds(); }
bool BannerAd::IsLoaded() const { return detail::AdValue(ServiceBanner(), &IAd::IsLoaded); }
bool BannerAd::IsLoading() const { return detail::AdValue(ServiceBanner(), &IAd::IsLoading); }
bool BannerAd::IsShowing() const { return detail::AdValue(ServiceBanner(), &IAd::IsShowing); }
bool BannerAd::IsDestroyed() const {
  const IAdPartialScreen* banner = ServiceBanner();
  return banner && banner->IsDestroyed();
}
std::shared_ptr<AdDTO> BannerAd::Data() const { return detail::AdValue(ServiceBanner(), &IAd::Data); }
std::shared_ptr<AdRevenueDTO> BannerAd::RevenueData() const {
  return detail::AdValue(ServiceBanner(), &IAd::RevenueData);
}
std::shared_ptr<AdErrorDTO> BannerAd::ErrorData() const { return detail::AdValue(ServiceBanner(), &IAd::ErrorData); }

void BannerAd::Initialize() {
  if (!Enabled()) {
    AdsLog().Info("Banner is disabled");
    return;
  }
  IAdPartialScreen& banner = *ServiceBanner();
  serviceEvents_.push_back(banner.Loaded().Connect([this] { OnBannerLoaded(); }));
  serviceEvents_.push_back(banner.FailedToLoad().Connect([this] { OnBannerFailedToLoad(); }));
  serviceEvents_.push_back(banner.Shown().Connect([this](std::shared_ptr<AdDTO> ad) { OnBannerShown(std::move(ad)); }));
  serviceEvents_.push_back(banner.Hidden().Connect([this] { hidden_.Emit(); }));
  serviceEvents_.push_back(banner.Destroyed().Connect([this] { destroyed_.Emit(); }));
  serviceEvents_.push_back(banner.Clicked().Connect([this] { clicked_.Emit(); }));
  serviceEvents_.push_back(banner.LoadedStatusChanged().Connect([this] { loadedStatusChanged_.Emit(); }));
  serviceEvents_.push_back(
      banner.AdDataObtained().Connect([this](std::shared_ptr<AdDTO> ad) { OnBannerDataObtained(std::move(ad)); }));
  serviceEvents_.push_back(banner.RevenueDataObtained().Connect(
      [this](std::shared_ptr<AdDTO> ad, std::shared_ptr<AdRevenueDTO> revenue) {
        OnBannerRevenueDataObtained(std::move(ad), std::move(revenue));
      }));
  serviceEvents_.push_back(banner.ErrorDataObtained().Connect(
      [this](std::shared_ptr<AdDTO> ad, std::shared_ptr<AdErrorDTO> error) {
        OnBannerErrorDataObtained(std::move(ad), std::move(error));
      }));
}

void BannerAd::Load() { detail::LoadThroughGates(ServiceBanner(), Enabled(), "Banner"); }

void BannerAd::Show(std::optional<std::string> adTag) {
  if (!Enabled()) {
    AdsLog().Info("Banner is disabled");
  } else if (IsShowing()) {
    AdsLog().Info("Banner is already showing");
  } else {
    ServiceBanner()->Show(std::move(adTag));
  }
}

void BannerAd::Hide() { detail::HideThroughGates(ServiceBanner(), Enabled(), "Banner"); }

void BannerAd::Destroy() { detail::DestroyThroughGates(ServiceBanner(), "Banner"); }

void BannerAd::OnBannerLoaded() {
  loaded_.Emit();
  retryAttempt_ = 0;
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  if (config && config->AutoShowBannerAfterLoad) Show(std::nullopt);
}

void BannerAd::OnBannerFailedToLoad() {
  failedToLoad_.Emit();
  detail::StartLoadRetry(*this, "BannerAd", lifetime_, [this] { Load(); });
}

void BannerAd::OnBannerShown(std::shared_ptr<AdDTO> adDTO) {
  shown_.Emit(adDTO);
  TolvaneUtility::SendAdAction(AdAction::Shown, adDTO);
}

void BannerAd::OnBannerDataObtained(std::shared_ptr<AdDTO> adDTO) {
  TolvaneUtility::SendAdData(adDTO);
  adDataObtained_.Emit(adDTO);
}

void BannerAd::OnBannerRevenueDataObtained(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdRevenueDTO> adRevenueDTO) {
  revenueDataObtained_.Emit(adDTO, adRevenueDTO);
  Tolvane::SetBannerImpressionCount(Tolvane::BannerImpressionCount() + 1);
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  if (!config) return;
  TolvaneUtility::ProcessAndSendRevenueData(adDTO, adRevenueDTO, config->BannerEcpmEventThresholds,
                                            config->BannerCumulativeRevenueEventThresholds,
                                            config->CustomBannerRevenueEventsToFirebase);
}

void BannerAd::OnBannerErrorDataObtained(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdErrorDTO> adErrorDTO) {
  errorDataObtained_.Emit(adDTO, adErrorDTO);
  TolvaneUtility::SendAdErrorData(adDTO, adErrorDTO);
}

}  // namespace QuillmoorGames::TolvaneModule
