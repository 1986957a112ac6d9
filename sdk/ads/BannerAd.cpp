#include "sdk/ads/BannerAd.h"

#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule {

IAdPartialScreen* BannerAd::ServiceBanner() { return detail::ServiceAd(&IBannerAdHandler::Banner); }

bool BannerAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceBanner()) && !Tolvane::NoAds(); }
bool BannerAd::IsLoaded() const {
  const IAd* ad = ServiceBanner();
  return ad && ad->IsLoaded();
}
bool BannerAd::IsShowing() const {
  const IAd* ad = ServiceBanner();
  return ad && ad->IsShowing();
}
bool BannerAd::IsDestroyed() const {
  const IAdPartialScreen* ad = ServiceBanner();
  return ad && ad->IsDestroyed();
}

void BannerAd::Initialize() {
  if (!Enabled()) detail::AdsLog().Info("Banner is disabled");
}

void BannerAd::Load() { detail::LoadThroughGates(ServiceBanner(), Enabled(), "Banner"); }
void BannerAd::Hide() { detail::HideThroughGates(ServiceBanner(), Enabled(), "Banner"); }
void BannerAd::Destroy() { detail::DestroyThroughGates(ServiceBanner(), "Banner"); }

}  // namespace QuillmoorGames::TolvaneModule
