#include "sdk/ads/InterstitialAd.h"

#include "sdk/ads/detail/ServiceAds.h"
#include "sdk/ads/detail/StoredTime.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::TolvaneModule {

using Toskel::Utilities::DateTimeUtility;

IAdFullScreen* InterstitialAd::ServiceInterstitial() {
  return detail::ServiceAd(&IInterstitialAdHandler::Interstitial);
}

bool InterstitialAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceInterstitial()); }
bool InterstitialAd::IsLoaded() const {
  const IAd* ad = ServiceInterstitial();
  return ad && ad->IsLoaded();
}
bool InterstitialAd::IsShowing() const {
  const IAd* ad = ServiceInterstitial();
  return ad && ad->IsShowing();
}

InterstitialAd::TimePoint InterstitialAd::NextShowTime() const {
  return detail::FromStoredTime(Tolvane::Kordin().Get<KordinModule::DateTime>(
      Tolvane::StoreKeys::InterstitialAdNextShowTime, detail::ToStoredTime(DateTimeUtility::UtcNow())));
}

void InterstitialAd::SetNextShowTime(TimePoint nextShowTime) {
  Tolvane::Kordin().Set(std::string(Tolvane::StoreKeys::InterstitialAdNextShowTime), detail::ToStoredTime(nextShowTime));
}

void InterstitialAd::Initialize() {
  if (!Enabled()) detail::AdsLog().Info("Interstitial is disabled");
}

void InterstitialAd::Load() { detail::LoadThroughGates(ServiceInterstitial(), Enabled(), "Interstitial"); }

}  // namespace QuillmoorGames::TolvaneModule
