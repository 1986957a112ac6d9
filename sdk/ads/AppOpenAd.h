#pragma once
// AppOpenAd: the ads module's app-open controller, reached as Tolvane::AppOpen(). A twin of the
// interstitial controller over the service's app-open ad (a service offers one by being an
// IAppOpenAdHandler), with these differences:
//   - the no-ads state is part of Enabled: under no-ads it neither binds, loads nor shows (Info
//     "App open is disabled");
//   - Show does not test the cap; the cap (the module store's "AppOpenAdNextShowTime", set at start
//     while FirstSession is true to now + FirstAppOpenShowCap, and on each close when
//     AutoLoadAppOpenAfterClose is on to now + AppOpenShowCap) shows only in a failed show: Error
//     "Can't show open ads. Wait {0} seconds..." and Capped;
//   - no banner handling; every show reports the action Shown; no impression counter;
//   - Closed always passes true.
// The load retry runs under the name "AppOpenAd". Main thread.
//
//   Tolvane::AppOpen().Show("Resume");

#include <optional>
#include <string>

#include "sdk/ads/detail/AdController.h"
#include "sdk/ads/detail/StoredShowCap.h"

namespace QuillmoorGames::TolvaneModule {

class AppOpenAd : public detail::FullScreenAdController, public detail::StoredShowCap {
 public:
  AppOpenAd();

  bool Enabled() const override;


  // Called once by the ads module when its service is ready: Info "App open is disabled" when not
  // Enabled (nothing is relayed for the process); else it subscribes to the service's app-open ad,
  // sets the first-session cap and logs Debug "AppOpenAdNextShowTime is MM/dd/yyyy HH:mm:ss".
  void Initialize() override;
  // Info "App open is disabled" / "App open is already loaded", else the service's ad loads.
  void Load() override;
  // Info "App open is disabled" / "App open is already showing", else the service's ad shows.
  void Show(std::optional<std::string> adTag) override;

 protected:
  IAdFullScreen* ServiceAd() const override;
  void OnServiceShown(std::shared_ptr<AdDTO> adDTO) override;
  void OnServiceFailedToShow() override;
  void OnServiceClosed(bool watched) override;
};

}  // namespace QuillmoorGames::TolvaneModule
