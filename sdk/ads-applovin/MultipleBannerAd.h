#pragma once
// MultipleBannerAd: one banner out of several MAX banner units, switching to the unit whose last
// load paid the most. Every unit loads; a routine polls them on real time and selects the loaded
// unit with the highest revenue (equal revenues: the earlier unit), and when the best unit has been
// current for BannerForceSwitchInterval seconds or more of the device's local clock it forces a
// switch to the loaded unit shown longest ago (which may be the same unit, shown again).
//
//   MultipleBannerAd multi(config.BannerAdUnitIds(), {&fast, &standard});
//   multi.Initialize();          // the units, their relays and the selection routine, once
//   multi.Load();                // every unit loads
//   multi.Show("MainMenu");      // the selected unit shows
//
// The routine waits BannerInitialPollDelay, then polls every BannerRevenuePollInterval seconds,
// each read again at its wait; it runs for as long as this object lives (Destroy does not stop it).
// A switch hides the old unit and shows the new one with the last tag only when the old one was
// showing; a hidden banner stays hidden and the next Show shows the new unit. Every event of every
// unit, selected or not, is raised again by this object. The state getters are the selected
// unit's (false or none without one). Lines: logger "Tolvane-Applovin", Debug, "[MULTIBANNERAD] ".
// Main thread.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/core/logging/Logger.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class UnitBannerAd;

class MultipleBannerAd final : public TolvaneModule::detail::PartialScreenAdSignals<IAdPartialScreen>, public IApplovinAd {
 public:
  // The units of `adUnitIds` (trimmed, each once); the selected one is the first showing banner of
  // `existingBanners`, else the first unit.
  MultipleBannerAd(const std::vector<std::string>& adUnitIds, const std::vector<UnitBannerAd*>& existingBanners);
  MultipleBannerAd(const MultipleBannerAd&) = delete;
  MultipleBannerAd& operator=(const MultipleBannerAd&) = delete;
  ~MultipleBannerAd() override;

  bool IsDestroyed() const override;
  // Hides every unit that is showing.
  void Hide() override;
  // Destroys every unit.
  void Destroy() override;

  bool Enabled() const override;
  bool IsLoaded() const override;
  bool IsLoading() const override;
  bool IsShowing() const override;
  std::shared_ptr<AdDTO> Data() const override;
  std::shared_ptr<AdRevenueDTO> RevenueData() const override;
  std::shared_ptr<AdErrorDTO> ErrorData() const override;
  // Once: every unit initialized and relayed, then the selection routine. A later call only logs.
  void Initialize() override;
  // Held back while blocked; else every unit loads.
  void Load() override;
  void Show(std::optional<std::string> adTag) override;

  void BlockLoad() override { blockLoad_ = true; }
  void UnblockLoad() override;
  // Every unit disposed.
  void Dispose();

  // One poll of the selection routine.
  void SelectAdByRevenue();
  // The unit the object answers for (none only without units).
  UnitBannerAd* SelectedBanner() const { return selectedBanner_; }

 private:
  using TimePoint = std::chrono::system_clock::time_point;

  engine::Routine SelectBannerRoutine(engine::CancellationToken stop);
  double SecondsSinceShown(const UnitBannerAd& unit, TimePoint now) const;
  void LogBanners(const std::vector<UnitBannerAd*>& candidates, TimePoint now) const;
  template <class Value, class Getter>
  Value FromSelected(Getter getter, Value none) const;

  std::vector<UnitBannerAd*> bannerList_;
  UnitBannerAd* selectedBanner_ = nullptr;
  std::map<std::string, TimePoint> lastShownDate_;
  std::optional<std::string> currentAdTag_;
  bool blockLoad_ = false, loadRequested_ = false;
  bool initialized_ = false;
  std::vector<engine::ScopedConnection> relays_;
  std::shared_ptr<Utilities::Logger> logger_;
  engine::Lifetime lifetime_;  // the routine stops with the object
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
