#pragma once
// RewardedVideoAd: the ads module's rewarded-video controller, reached as Tolvane::RewardedVideo().
// It wraps the registered mediation service's rewarded video, fetched at every use, and adds the
// module's gates (enabled only while the module is Ready and the service has an enabled rewarded
// video; the no-ads state does not turn it off). Closed relays the service's rewarded video's
// Closed (true when it counts as rewarded) once Initialize found the controller enabled. Main
// thread.
//
//   engine::ScopedConnection closed = Tolvane::RewardedVideo().Closed().Connect([](bool rewarded) { ... });

#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule {

class RewardedVideoAd {
 public:
  AdClosedEvent Closed() { return closed_; }

  bool Enabled() const;
  // The service's rewarded video's values; false without a service or its rewarded video.
  bool IsLoaded() const;
  bool IsShowing() const;

  // Called once by the ads module when its service is ready: Info "Rewarded Video is disabled"
  // when not Enabled, else it relays the service's rewarded video's Closed.
  void Initialize();
  // Info "Rewarded Video is disabled" / "Rewarded Video is already loaded", else the service's
  // rewarded video loads.
  void Load();

 private:
  static IAdFullScreen* ServiceRewardedVideo();

  AdClosedSignal closed_;
  engine::ScopedConnection serviceClosed_;
};

}  // namespace QuillmoorGames::TolvaneModule
