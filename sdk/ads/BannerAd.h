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

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Lifetime.h"
#include "platform/engine/Signal.h"
#include "sdk/ads/IAd.h"
#include "sdk/ads/IAdLoadRetryHandler.h"

namespace QuillmoorGames::TolvaneModule {

class BannerAd : public IAdPartialScreen, public IAdLoadRetryHandler {
 public:
  AdEvent FailedToLoad() override { return failedToLoad_; }
  AdEvent Loaded() override { return loaded_; }
  AdEvent LoadedStatusChanged() override { return loadedStatusChanged_; }
  AdDataEvent Shown() override { return shown_; }
  AdEvent Clicked() override { return clicked_; }
  AdDataEvent AdDataObtained() override { return adDataObtained_; }
  AdRevenueEvent RevenueDataObtained() override { return revenueDataObtained_; }
  AdErrorEvent ErrorDataObtained() override { return errorDataObtained_; }
  AdEvent Hidden() override { return hidden_; }
  AdEvent Destroyed() override { return destroyed_; }

  bool Enabled() const override;
  // The service's banner's values; false (or none) without a service or its banner.
  bool IsLoaded() const override;
  bool IsLoading() const override;
  bool IsShowing() const override;
  bool IsDestroyed() const override;
  std::shared_ptr<AdDTO> Data() const override;
  std::shared_ptr<AdRevenueDTO> RevenueData() const override;
  std::shared_ptr<AdErrorDTO> ErrorData() const override;

  int RetryAttempt() const override { return retryAttempt_; }
  void SetRetryAttempt(int retryAttempt) override { retryAttempt_ = retryAttempt; }

  // Called once by the ads module when its service is ready: Info "Banner is disabled" when not
  // Enabled, else it subscribes to the service's banner.
  void Initialize() override;
  // Info "Banner is disabled" / "Banner is already loaded", else the service's banner loads.
  void Load() override;
  // Info "Banner is disabled" / "Banner is already showing", else the service's banner shows
  // (whether it is loaded is the service's affair).
  void Show(std::optional<std::string> adTag) override;
  // Info "Banner is disabled" / "Banner is already hidden", else the service's banner hides.
  void Hide() override;
  // Info "Banner is already destroyed", else the service's banner is destroyed; works under no-ads.
  void Destroy() override;

 private:
  static IAdPartialScreen* ServiceBanner();

  void OnBannerLoaded();
  void OnBannerFailedToLoad();
  void OnBannerShown(std::shared_ptr<AdDTO> adDTO);
  void OnBannerDataObtained(std::shared_ptr<AdDTO> adDTO);
  void OnBannerRevenueDataObtained(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdRevenueDTO> adRevenueDTO);
  void OnBannerErrorDataObtained(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdErrorDTO> adErrorDTO);

  AdSignal failedToLoad_, loaded_, loadedStatusChanged_, clicked_, hidden_, destroyed_;
  AdDataSignal shown_, adDataObtained_;
  AdRevenueSignal revenueDataObtained_;
  AdErrorSignal errorDataObtained_;
  int retryAttempt_ = 0;
  std::vector<engine::ScopedConnection> serviceEvents_;
  engine::Lifetime lifetime_;  // the last member: a retry that outlives the controller does nothing
};

}  // namespace QuillmoorGames::TolvaneModule
