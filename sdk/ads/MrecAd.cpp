#include "sdk/ads/MrecAd.h"

#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule {

IAdPartialScreen* MrecAd::ServiceMrec() { return detail::ServiceAd(&IMrecAdHandler::Mrec); }

bool MrecAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceMrec()) && !Tolvane::NoAds(); }
bool MrecAd::IsLoaded() const {
  const IAd* ad = ServiceMrec();
  return ad && ad->IsLoaded();
}
bool MrecAd::IsShowing() const {
  const IAd* ad = ServiceMrec();
  return ad && ad->IsShowing();
}
bool MrecAd::IsDestroyed() const {
  const IAdPartialScreen* ad = ServiceMrec();
  return ad && ad->IsDestroyed();
}

void MrecAd::Initialize() {
  if (!Enabled()) detail::AdsLog().Info("Mrec is disabled");
}

void MrecAd::Load() { detail::LoadThroughGates(ServiceMrec(), Enabled(), "Mrec"); }
void MrecAd::Hide() { detail::HideThroughGates(ServiceMrec(), Enabled(), "Mrec"); }
void MrecAd::Destroy() { detail::DestroyThroughGates(ServiceMrec(), "Mrec"); }

}  // namespace QuillmoorGames::TolvaneModule
