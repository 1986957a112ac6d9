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
bool RewardedVideoAd::IsLoading() const {
  const IAd* ad = ServiceRewardedVideo();
  return ad && ad->IsLoading();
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
  serviceClosed_ = ServiceRewardedVideo()->Closed().Connect([this](bool watched) { OnClosed(watched); });
  serviceFailedToShow_ = ServiceRewardedVideo()->FailedToShow().Connect([this] { OnFailedToShow(); });
}

void RewardedVideoAd::Show(std::function<void()> onSuccessCallback, std::function<void()> onFailCallback,
                           std::optional<std::string> adTag) {
  IAdFullScreen* ad = ServiceRewardedVideo();
  if (!ad) {
    // Nothing could ever close this show, so its caller hears at once.
    OnWatched = nullptr;
    OnAborted = nullptr;
    if (onFailCallback) onFailCallback();
    return;
  }
  OnWatched = std::move(onSuccessCallback);
  OnAborted = std::move(onFailCallback);
  ad->Show(std::move(adTag));
}

void RewardedVideoAd::OnClosed(bool watched) {
  std::function<void()> callback = watched ? std::move(OnWatched) : std::move(OnAborted);
  OnWatched = nullptr;
  OnAborted = nullptr;
  if (callback) callback();
  closed_.Emit(watched);
}

void RewardedVideoAd::OnFailedToShow() {
  std::function<void()> callback = std::move(OnAborted);
  OnWatched = nullptr;
  OnAborted = nullptr;
  if (callback) callback();
}

void RewardedVideoAd::Load() { detail::LoadThroughGates(ServiceRewardedVideo(), Enabled(), "Rewarded Video"); }

}  // namespace QuillmoorGames::TolvaneModule
