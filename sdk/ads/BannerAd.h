#pragma once
// BannerAd: the ads module's banner controller, reached as Tolvane::Banner(). The game loads,
// shows, hides and destroys the banner through it. It wraps the registered mediation service's
// banner, fetched at every use (it keeps no reference of its own), and adds:
//   - the gates: enabled only while the module is Ready, the service has a banner that is enabled,
//     and the no-ads state is off; every operation but Destroy is refused otherwise, with Info
//     "Banner is disabled";
//   - its events, the service banner's relayed (each raised first and reported after, except the
//     ad data, reported first), once Initialize subscribed while enabled. Under no-ads at start it
//     never subscribes, and the banner's events stay unrelayed for the process;
//   - the load retry with back-off (detail/LoadRetry.h) under the name "BannerAd";
//   - a loaded banner shows itself when the settings' AutoShowBannerAfterLoad is on;
//   - every shown banner reports the action Shown; each paid impression counts in the module
//     store's BannerImpressionCount and is reported with the banner's lists.
// Main thread.
//
//   Tolvane::Banner().Load();
//   Tolvane::Banner().Show("MainMenu");

#include <memory>

#include "sdk/ads/detail/AdController.h"

namespace QuillmoorGames::TolvaneModule {

class BannerAd : public detail::PartialScreenAdController {
 public:
  BannerAd();

 protected:
  IAdPartialScreen* ServiceAd() const override;
  // Loaded, RetryAttempt back to 0, then the show when AutoShowBannerAfterLoad is on.
  void OnServiceLoaded() override;
};

}  // namespace QuillmoorGames::TolvaneModule
