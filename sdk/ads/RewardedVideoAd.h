#pragma once
// RewardedVideoAd: the ads module's rewarded-video controller, reached as Tolvane::RewardedVideo().
// The game shows a rewarded video with a success callback (grant the reward) and a failure
// callback, and watches IsLoaded, Loaded and LoadedStatusChanged for its reward buttons. It wraps
// the registered mediation service's rewarded video, fetched at every use, and adds:
//   - the gates of Load: enabled only while the module is Ready and the service has an enabled
//     rewarded video (Info "Rewarded Video is disabled" / "Rewarded Video is already loaded"); the
//     no-ads state never holds a rewarded video back, and Show tests nothing;
//   - one pair of callbacks for the show in progress, class-wide (OnWatched, OnAborted): Show
//     replaces them, and the close or the failed show calls exactly one of them once and empties
//     both. A show that cannot start (no service, or a service without a rewarded video) calls the
//     failure callback at once and keeps nothing;
//   - a showing banner hidden while the video plays and shown again after the reward callback;
//   - its events, the service's rewarded video's relayed; Closed passes the service's watched
//     value, after the callback and the banner, and the action Watched is reported either way;
//   - the load retry with back-off under the name "RewardedVideoAd", and the reload after a close
//     or failed show when AutoLoadRewardedVideoAfterClose is on.
// Main thread.
//
//   Tolvane::RewardedVideo().Show([] { GrantCoins(); }, [] { ShowNoVideoToast(); }, "DoubleCoins");

#include <functional>
#include <optional>
#include <string>

#include "sdk/ads/detail/AdController.h"

namespace QuillmoorGames::TolvaneModule {

class RewardedVideoAd : public detail::FullScreenAdController {
 public:
  RewardedVideoAd();

  // The callbacks of the show in progress; Show replaces whatever is connected.
  static AdEvent OnWatched();
  static AdEvent OnAborted();

  bool Enabled() const override;
  bool WillHideBannerOnShown() const { return willHideBannerOnShown_; }

  // Called once by the ads module when its service is ready: Info "Rewarded Video is disabled"
  // when not Enabled, else it subscribes to the service's rewarded video.
  void Initialize() override;
  void Load() override;
  // OnWatched = onSuccess and OnAborted = onFail (either may be empty), then the service's
  // rewarded video shows; without one, onFail runs at once and nothing is kept.
  void Show(std::function<void()> onSuccess, std::function<void()> onFail, std::optional<std::string> adTag);
  // Show with no callbacks.
  void Show(std::optional<std::string> adTag) override;

 protected:
  IAdFullScreen* ServiceAd() const override;
  void OnServiceShown(std::shared_ptr<AdDTO> adDTO) override;
  void OnServiceFailedToShow() override;
  void OnServiceClosed(bool watched) override;

 private:
  void ClearCallbacks();
  void ReloadAfterClose();

  bool willHideBannerOnShown_ = false;
};

}  // namespace QuillmoorGames::TolvaneModule
