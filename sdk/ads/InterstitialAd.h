#pragma once
// InterstitialAd: the ads module's interstitial controller, reached as Tolvane::Interstitial(). The
// game loads and shows interstitials only through it. It wraps the registered mediation service's
// interstitial, fetched at every use (it keeps no reference of its own), and adds:
//   - the gates: enabled only while the module is Ready and the service has an enabled
//     interstitial (Info "Interstitial is disabled"); Show is also refused under no-ads;
//   - the show cap: the next allowed show time, kept in the module store under
//     "InterstitialAdNextShowTime" ("now" while none is stored), set at start while FirstSession
//     is true (now + FirstInterstitialShowCap) and on each close when AutoLoadInterstitialAfterClose
//     is on (now + InterstitialShowCap). A Show before it raises FailedToShow, logs Warn "Won't show
//     interstitial. Wait <seconds> seconds..." and raises Capped;
//   - ShowForced, which passes by no-ads and the cap (the fullscreen-ad wrapper's show) and runs
//     the failed-show steps when it is refused;
//   - the load retry with back-off (detail/LoadRetry.h) under the name "InterstitialAd";
//   - a showing banner is hidden while the interstitial shows and shown again on its close; only
//     then is the action Shown reported;
//   - its events, the service interstitial's relayed (each raised first and reported after, except
//     the ad data, reported first). Closed is raised with true whatever the service passed, after
//     the next show time was written (the wrapper relies on that order), then Watched is reported.
// Main thread.
//
//   Tolvane::Interstitial().Show("VictoryScreenIntersShow");

#include <optional>
#include <string>

#include "sdk/ads/detail/AdController.h"
#include "sdk/ads/detail/StoredShowCap.h"

namespace QuillmoorGames::TolvaneModule {

class InterstitialAd : public detail::FullScreenAdController, public detail::StoredShowCap {
 public:
  InterstitialAd();


  bool Enabled() const override;


  // Whether this interstitial hid the banner when it was last shown.
  bool WillHideBannerOnShown() const { return willHideBannerOnShown_; }
  void SetWillHideBannerOnShown(bool willHide) { willHideBannerOnShown_ = willHide; }

  // Called once by the ads module when its service is ready: Info "Interstitial is disabled" when
  // not Enabled (and nothing is relayed for the process); else it subscribes to the service's
  // interstitial, sets the first-session cap and logs Debug "InterstitialAdNextShowTime is
  // MM/dd/yyyy HH:mm:ss".
  void Initialize() override;
  // Info "Interstitial is disabled" / "Interstitial is already loaded", else the service's
  // interstitial loads. The no-ads state does not hold a load back.
  void Load() override;
  // Refused under no-ads or while disabled (Info "Interstitial is disabled", no event), while
  // showing (Info "Interstitial is already showing"), or capped (the failed-show steps); else the
  // service's interstitial shows.
  void Show(std::optional<std::string> adTag) override;
  // As Show without the no-ads and cap tests; a refusal runs the failed-show steps after its line.
  void ShowForced(std::optional<std::string> adTag);

 protected:
  IAdFullScreen* ServiceAd() const override;
  void OnServiceShown(std::shared_ptr<AdDTO> adDTO) override;
  void OnServiceFailedToShow() override;
  void OnServiceClosed(bool watched) override;

 private:
  bool willHideBannerOnShown_ = false;
};

}  // namespace QuillmoorGames::TolvaneModule
