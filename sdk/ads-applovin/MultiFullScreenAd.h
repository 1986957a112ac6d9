#pragma once
// One fullscreen format served from several MAX ad units: MultiInterstitialAd over interstitial
// units, MultiRewardedVideoAd over rewarded units. Both are MultiFullScreenAd over their format's
// row (the unit type, the log tag and texts, the timeout context, the settings read at each use).
//
//   MultiInterstitialAd ad({"sniper-inter-fast", "sniper-inter"});
//   ad.Initialize();     // the first unit loads alone: the first-ad phase
//   ad.Load();           // every unit, in list order, unless held back
//   ad.Show("Victory");  // ranks the units and shows the winner
//
// The first-ad phase ends at the first unit's first loaded or failed load, or when the format's
// first-ad timeout (real time, a named timeout context; none when it is at or below 0) runs out,
// whichever comes first; then every unit is asked to load. A refused first load raises nothing,
// so only the timeout ends the phase then. Loads from outside during the phase ask every unit.
//
// The ranking at each show: a unit's score is the revenue of its last successful load, less the
// seconds it has been the current unit once that reaches the format's force-switch interval (off
// at or below 0); the highest score wins, the earlier unit on a tie. Only units that hold a
// loaded ad take part, and every unit when none does. The winner becomes current with the time of
// the device's local clock when it differs from the last current unit.
//
// Every unit's events are relayed; Shown carries the selected unit's record. A close reloads
// every unit first when the ads module's settings ask for it, then raises Closed with the unit's
// value. Data, RevenueData and ErrorData are the selected unit's (the first unit's before any
// show). Lines are Debug on the mediation service's logger. Main thread.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Signal.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads-applovin/UnitFullScreenAd.h"
#include "sdk/ads/TolvaneConfig.h"
#include "sdk/ads/detail/AdSignals.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class ApplovinMediationServiceConfig;

// What sets one several-unit format apart.
struct MultiFullScreenKind {
  std::string_view tag;             // "[MULTIINTERAD]"
  std::string_view timeoutContext;  // the first-ad phase's timeout context
  std::string_view initializing;    // "Initialize interstitials"
  std::string_view firstAdTimeout;  // "First interstitial timeout. Continue..."
  std::string_view switchedTo;      // "Current interstitial switched to "
  std::string_view currentUnit;     // "Current Interstitial ad unit is {0}, ecpm: {1}"
  std::string_view noCurrentUnit;   // "No current Interstitial!"
  std::string_view eachUnit;        // "Interstitial {0}, ecpm: {1}"
  bool (ApplovinMediationServiceConfig::*useFirstAdTimeout)() const;
  float (ApplovinMediationServiceConfig::*firstAdTimeoutSeconds)() const;
  bool (ApplovinMediationServiceConfig::*forceSwitchEnabled)() const;
  float (ApplovinMediationServiceConfig::*forceSwitchInterval)() const;
  bool TolvaneConfig::*autoLoadAfterClose;
  std::unique_ptr<UnitFullScreenAd> (*makeUnit)(std::string_view adUnitId);
  // The rewarded form: fewer lines (none for loads, shows and the hold-back), every unit's
  // Initialize called, the first unit of the list as the first ad, the penalty on the selected unit.
  bool rewarded;
};

extern const MultiFullScreenKind kMultiInterstitial;
extern const MultiFullScreenKind kMultiRewarded;

class MultiFullScreenAd : public TolvaneModule::detail::FullScreenAdSignals<IAdFullScreen>, public virtual IApplovinAd {
 public:
  using LocalTime = std::chrono::system_clock::time_point;

  MultiFullScreenAd(const MultiFullScreenAd&) = delete;
  MultiFullScreenAd& operator=(const MultiFullScreenAd&) = delete;

  // True when it is true of at least one unit.
  bool Enabled() const override;
  bool IsLoaded() const override;
  bool IsLoading() const override;
  bool IsShowing() const override;
  // The selected unit's; none without units.
  std::shared_ptr<AdDTO> Data() const override;
  std::shared_ptr<AdRevenueDTO> RevenueData() const override;
  std::shared_ptr<AdErrorDTO> ErrorData() const override;

  // Once: initializes the units, relays their events and starts the first-ad phase.
  void Initialize() override;
  void Load() override;
  // Ranks the units and shows the winner; nothing without units.
  void Show(std::optional<std::string> adTag) override;
  void BlockLoad() override;
  // Releases the hold; a load asked for while held runs now, once.
  void UnblockLoad() override;

  // Subscribes this object's ten relays to the unit's events, and removes them.
  void RegisterEvents(IApplovinFullScreenUnitAd& unit);
  void UnregisterEvents(IApplovinFullScreenUnitAd& unit);

  // The selected unit's text form; empty when none is selected.
  std::string ToString() const;

 protected:
  MultiFullScreenAd(const MultiFullScreenKind& kind, const std::vector<std::string>& adUnitIds);

 private:
  std::string Line(std::string_view text) const;
  void Log(std::string_view text) const;
  void FirstAdTimeout();
  void ContinueAfterFirstAd();
  void SelectAdByRevenue();
  // The force-switch rule of one ranking: the interval (none when off) and the unit it applies to.
  struct Penalty {
    std::optional<float> intervalSeconds;
    const std::string* adUnitId = nullptr;
  };
  // The unit's score; its line only with `debug`.
  double Score(const UnitFullScreenAd& unit, LocalTime now, const Penalty& penalty, bool debug) const;
  void LogAds() const;
  void OnClosed(bool value);

  const MultiFullScreenKind& kind_;
  std::vector<std::unique_ptr<UnitFullScreenAd>> adList_;
  UnitFullScreenAd* selectedAd_ = nullptr;
  UnitFullScreenAd* firstAd_ = nullptr;
  std::optional<std::string> lastSwitchedAd_;
  std::map<std::string, LocalTime> adSwitchDates_;
  bool init_ = false;
  LoadHoldBack holdBack_;
  std::map<IApplovinFullScreenUnitAd*, std::vector<engine::ScopedConnection>> relays_;
  engine::ScopedConnection firstLoaded_, firstFailedToLoad_, firstAdTimeout_;
};

class MultiInterstitialAd final : public MultiFullScreenAd {
 public:
  static constexpr std::string_view FirstInterstitialTimeoutContext = "FirstInterstitialTimeoutContext";
  explicit MultiInterstitialAd(const std::vector<std::string>& adUnitIds)
      : MultiFullScreenAd(kMultiInterstitial, adUnitIds) {}
};

class MultiRewardedVideoAd final : public MultiFullScreenAd {
 public:
  static constexpr std::string_view FirstRewardedVideoTimeoutContext = "FirstRewardedVideoTimeoutContext";
  explicit MultiRewardedVideoAd(const std::vector<std::string>& adUnitIds)
      : MultiFullScreenAd(kMultiRewarded, adUnitIds) {}
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
