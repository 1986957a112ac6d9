#include "sdk/ads/AppOpenAd.h"

#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule {

IAdFullScreen* AppOpenAd::ServiceAppOpen() { return detail::ServiceAd(&IAppOpenAdHandler::AppOpen); }

bool AppOpenAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceAppOpen()) && !Tolvane::NoAds(); }
bool AppOpenAd::IsLoaded() const {
  const IAd* ad = ServiceAppOpen();
  return ad && ad->IsLoaded();
}
bool AppOpenAd::IsShowing() const {
  const IAd* ad = ServiceAppOpen();
  return ad && ad->IsShowing();
}

void AppOpenAd::Initialize() {
  if (!Enabled()) detail::AdsLog().Info("App open is disabled");
}

void AppOpenAd::Load() { detail::LoadThroughGates(ServiceAppOpen(), Enabled(), "App open"); }

}  // namespace QuillmoorGames::TolvaneModule
