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
#include <vector>

#include "platform/engine/Lifetime.h"
#include "platform/engine/Signal.h"
#include "sdk/ads/IAd.h"
#include "sdk/ads/IAdCapHandler.h"
#include "sdk/ads/IAdLoadRetryHandler.h"

namespace QuillmoorGames::TolvaneModule {

class InterstitialAd : public IAdFullScreen, public IAdCapHandler, public IAdLoadRetryHandler {
 public:
  using TimePoint = IAdCapHandler::TimePoint;

  AdEvent FailedToLoad() override { return failedToLoad_; }
  AdEvent Loaded() override { return loaded_; }
  AdEvent LoadedStatusChanged() override { return loadedStatusChanged_; }
  AdDataEvent Shown() override { return shown_; }
  AdEvent Clicked() override { return clicked_; }
  AdDataEvent AdDataObtained() override { return adDataObtained_; }
  AdRevenueEvent RevenueDataObtained() override { return revenueDataObtained_; }
  AdErrorEvent ErrorDataObtained() override { return errorDataObtained_; }
  AdEvent FailedToShow() override { return failedToShow_; }
  AdClosedEvent Closed() override { return closed_; }
  AdEvent Capped() override { return capped_; }

  bool Enabled() const override;
  // The service's interstitial's values; false (or none) without a service or its interstitial.
  bool IsLoaded() const override;
  bool IsLoading() const override;
  bool IsShowing() const override;
  std::shared_ptr<AdDTO> Data() const override;
  std::shared_ptr<AdRevenueDTO> RevenueData() const override;
  std::shared_ptr<AdErrorDTO> ErrorData() const override;

  // The stored next allowed show time (UTC); "now" while none is stored. The setter writes the
  // store in memory; it reaches the stored preferences at the next global save.
  TimePoint NextShowTime() const override;
  void SetNextShowTime(TimePoint nextShowTime) override;
  // Seconds until NextShowTime, negative once it passed.
  double Cooldown() const override;
  bool IsCapped() const override { return Cooldown() > 0; }

  int RetryAttempt() const override { return retryAttempt_; }
  void SetRetryAttempt(int retryAttempt) override { retryAttempt_ = retryAttempt; }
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

 private:
  static IAdFullScreen* ServiceInterstitial();

  void OnInterstitialLoaded();
  void OnInterstitialFailedToLoad();
  void OnInterstitialShown(std::shared_ptr<AdDTO> adDTO);
  void OnInterstitialFailedToShow();
  void OnInterstitialClosed(bool watched);
  void OnInterstitialDataObtained(std::shared_ptr<AdDTO> adDTO);
  void OnInterstitialErrorDataObtained(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdErrorDTO> adErrorDTO);
  void OnInterstitialRevenueDataObtained(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdRevenueDTO> adRevenueDTO);
  void LogNextShowTime() const;

  AdSignal failedToLoad_, loaded_, loadedStatusChanged_, clicked_, failedToShow_, capped_;
  AdDataSignal shown_, adDataObtained_;
  AdRevenueSignal revenueDataObtained_;
  AdErrorSignal errorDataObtained_;
  AdClosedSignal closed_;
  int retryAttempt_ = 0;
  bool willHideBannerOnShown_ = false;
  std::vector<engine::ScopedConnection> serviceEvents_;
  engine::Lifetime lifetime_;  // the last member: a retry that outlives the controller does nothing
};

}  // namespace QuillmoorGames::TolvaneModule
