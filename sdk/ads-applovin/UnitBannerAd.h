#pragma once
// UnitBannerAd: one MAX banner ad unit, named by its ad unit id. There is one object per trimmed
// id in the process (New), so the several-unit banner and the banner facade share the unit of an
// id. It creates the MAX banner at the configured position (or at the vertical offset, with the
// safe area's width), sets the width by the network that filled it, shows, hides and destroys it,
// and turns MAX's banner callbacks into the ad events and records of the ads module.
//
//   UnitBannerAd& unit = UnitBannerAd::New(" sniper-banner ");   // the same object as New("sniper-banner")
//   unit.Initialize();                                            // MAX's six banner callbacks
//   unit.Load();                                                  // creates the banner; MAX loads it
//   unit.Show("MainMenu");                                        // hide, resize, show; Shown(Data)
//
// Load: held back while blocked (remembered once, run at UnblockLoad); nothing while loading or
// loaded; an empty id logs "[UNITBANNERAD] Banner ID is invalid ()" and reaches MAX never. Else new
// records, loading, LoadedStatusChanged, and the banner is created:
//   - offset 0: CreateBanner(id, BannerPlacement), no width;
//   - offset o (screen pixels): CreateBanner(id, 0, y) and the safe area's width in points, where
//     y = o / density at the top, (safe-area height - o) / density - the adaptive height at the
//     bottom, 0 elsewhere (the safe area's own offset is not added);
//   - "adaptive_banner" "false" when adaptive banners are off; the background colour; the custom data.
// Show needs no load: it raises Shown with the records the unit holds from construction, and it
// measures the safe area when no load has. The width at a show (and at a fill while shown) is the
// safe area's, or, for a fill by "google admob" (any case), the larger of 95 % of it and 780 (when
// it is at least 780) or 320. 100 ms later one Debug line gives MAX's banner layout.
//
// MAX's callbacks for other ids are dropped; the rest are handled on the main thread. Dispose
// hides and destroys the banner and stops hearing MAX for good (Initialize adds nothing afterwards). Lines: logger "Tolvane-Applovin",
// Info, "[UNITBANNERAD] " (the expanded line goes to the engine log untagged). Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads-applovin/detail/BannerAdCore.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class UnitBannerAd final : public detail::BannerAdCore<IApplovinPartialScreenUnitAd> {
 public:
  // The unit of the trimmed id, made on first ask.
  static UnitBannerAd& New(std::string_view bannerAdUnitId);

  explicit UnitBannerAd(std::string adUnitId);
  UnitBannerAd(const UnitBannerAd&) = delete;
  UnitBannerAd& operator=(const UnitBannerAd&) = delete;
  ~UnitBannerAd() override;

  void Hide() override;
  void Destroy() override;

  bool Enabled() const override { return !adUnitId_.empty(); }
  // Once: MAX's banner callbacks (loaded, load failed, clicked, revenue paid, expanded, collapsed).
  void Initialize() override;
  void Load() override;
  void Show(std::optional<std::string> adTag) override;

  bool Initialized() const override { return initialized_; }
  const std::string& AdUnitId() const override { return adUnitId_; }
  double Revenue() const override { return revenue_; }
 private:
  friend class detail::BannerAdCore<IApplovinPartialScreenUnitAd>;
  void AdjustBannerSizeForNetwork();

  void OnBannerAdLoaded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdLoadFailed(const std::string& adUnitId, const vendor::applovin::ErrorInfo& errorInfo);
  void OnBannerAdClicked(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdRevenuePaid(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdExpanded(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);
  void OnBannerAdCollapsed(const std::string& adUnitId, const vendor::applovin::AdInfo& adInfo);

  void Log(std::string_view what) const;

  const std::string adUnitId_;
  double revenue_ = 0;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
