#pragma once
// RewardedVideoAd: the ads module's rewarded-video controller, reached as Tolvane::RewardedVideo().
// It wraps the registered mediation service's rewarded video, fetched at every use, and adds the
// module's gates (enabled only while the module is Ready and the service has an enabled rewarded
// video; the no-ads state does not turn it off). Closed relays the service's rewarded video's
// Closed (true when it counts as rewarded) once Initialize found the controller enabled. Main
// thread.
//
//   engine::ScopedConnection closed = Tolvane::RewardedVideo().Closed().Connect([](bool rewarded) { ... });

#include <functional>
#include <optional>
#include <string>

#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule {

class RewardedVideoAd {
 public:
  AdClosedEvent Closed() { return closed_; }

  bool Enabled() const;
  // The service's rewarded video's values; false without a service or its rewarded video.
  bool IsLoaded() const;
  bool IsLoading() const;
  bool IsShowing() const;

  // Called once by the ads module when its service is ready: Info "Rewarded Video is disabled"
  // when not Enabled, else it relays the service's rewarded video's Closed.
  void Initialize();
  // Info "Rewarded Video is disabled" / "Rewarded Video is already loaded", else the service's
  // rewarded video loads.
  void Load();
  // Shows the service's rewarded video under `adTag`. Exactly one callback runs for the show (either
  // may be none): onSuccessCallback when the video closes rewarded, onFailCallback when it closes
  // early or fails to show, and at once when there is no service or it has no rewarded video. A
  // second show before the close replaces the first one's callbacks, which never run.
  void Show(std::function<void()> onSuccessCallback, std::function<void()> onFailCallback,
            std::optional<std::string> adTag);
  void Show(std::optional<std::string> adTag) { Show(nullptr, nullptr, std::move(adTag)); }

 private:
  void OnClosed(bool watched);
  void OnFailedToShow();

  static IAdFullScreen* ServiceRewardedVideo();

  AdClosedSignal closed_;
  engine::ScopedConnection serviceClosed_;
  engine::ScopedConnection serviceFailedToShow_;
  std::function<void()> OnWatched;
  std::function<void()> OnAborted;
};

}  // namespace QuillmoorGames::TolvaneModule
