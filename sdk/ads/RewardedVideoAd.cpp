#include "sdk/ads/RewardedVideoAd.h"

#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule {

IAdFullScreen* RewardedVideoAd::ServiceRewardedVideo() {
  return detail::ServiceAd(&IRewardedVideoAdHandler::RewardedVideo);
}

bool RewardedVideoAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceRewardedVideo()); }
bool RewardedVideoAd::IsLoaded() const {
  const IAd* ad = ServiceRewardedVideo();
  return ad && ad->IsLoaded();
}
bool RewardedVideoAd::IsShowing() const {
  const IAd* ad = ServiceRewardedVideo();
  return ad && ad->IsShowing();
}

void RewardedVideoAd::Initialize() {
  if (!Enabled()) {
    detail::AdsLog().Info("Rewarded Video is disabled");
    return;
  }
  serviceClosed_ = ServiceRewardedVideo()->Closed().Connect([this](bool watched) { closed_.Emit(watched); });
}

void RewardedVideoAd::Load() { detail::LoadThroughGates(ServiceRewardedVideo(), Enabled(), "Rewarded Video"); }

}  // namespace QuillmoorGames::TolvaneModule
