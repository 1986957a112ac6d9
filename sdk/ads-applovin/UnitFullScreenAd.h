#pragma once
// One fullscreen MAX ad unit, named by its ad unit id: UnitInterstitialAd serves one interstitial
// unit, UnitRewardedVideoAd one rewarded unit. Both are UnitFullScreenAd over their format's row
// (the MAX calls and callback lists, the log tag and texts, the record's format, what Closed
// carries).
//
//   UnitInterstitialAd unit(" sniper-inter ");   // the id is kept trimmed: "sniper-inter"
//   unit.Initialize();                            // MAX's callbacks of the format, once
//   unit.Load();                                  // MAX LoadInterstitial, unless held back,
//                                                 // loading, loaded or without an id
//   unit.Show("VictoryScreenIntersShow");         // MAX ShowInterstitial with the custom data
//
// MAX raises its callbacks on its own thread and for every unit of the format; a unit drops those
// of other ids right there (reading only its constant id) and handles its own on the main thread,
// where every flag, record and event changes. Loaded and LoadedStatusChanged are raised before the
// record is filled from MAX's ad info; LoadedStatusChanged is also raised when a load is accepted,
// before IsLoading is set. Revenue is that of the last successful load, kept through failures.
// IsLoaded asks MAX on every read (false before MAX has started).
//
// The unit holds a record from its construction, so a show or a callback that comes before any
// accepted load stamps and fills that one; every accepted load starts new records.
//
// A rewarded unit notes whether MAX granted the reward during the current show: the flag is cleared
// by Show and after every hidden callback, and Closed carries it (an interstitial's Closed always
// carries true). A reward that comes after the hidden callback of its show does not count for it.
// A display failure raises FailedToShow and no Closed.
//
// Lines go to the mediation service's logger; the unit never retries, caps or reloads by itself.
// Main thread (but for MAX's callbacks, as above). The mechanics it shares with the single ads of
// the settings' ids are in detail/FullScreenAdCore.h.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads-applovin/detail/FullScreenAdCore.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

// What sets one fullscreen unit format apart, beside its MAX format.
struct FullScreenUnitKind {
  const detail::FullScreenFormat& max;
  std::string_view textForm;     // the unit's text form: its class name
  std::string_view tag;          // "[UNITINTERAD]", at the start of every line
  std::string_view invalidId;    // the Error line of a load without an id, after the tag
  std::string_view showRequest;  // the Debug line of a show, after the tag, before the id
};

extern const FullScreenUnitKind kInterstitialUnit;
extern const FullScreenUnitKind kRewardedUnit;

class UnitFullScreenAd : public detail::FullScreenAdCore<IApplovinFullScreenUnitAd> {
 public:
  // True when the unit has an id.
  bool Enabled() const override { return !adUnitId_.empty(); }
  bool IsLoaded() const override { return ReadyAtMax(adUnitId_); }

  // Subscribes to MAX's callbacks of the format; a second call only logs its attempt.
  void Initialize() override;
  void Load() override;
  // Asks MAX to show the unit with `adTag` as placement; nothing is tested first.
  void Show(std::optional<std::string> adTag) override;

  bool Initialized() const override { return initialized_; }
  const std::string& AdUnitId() const override { return adUnitId_; }
  double Revenue() const override { return revenue_; }

  void BlockLoad() override;
  // Releases the hold; a load asked for while held runs now, once.
  void UnblockLoad() override;

  // The unit's text form, its class name ("UnitRewardedVideoAd"), which the rewarded lines print.
  std::string ToString() const { return std::string(kind_.textForm); }

 protected:
  UnitFullScreenAd(const FullScreenUnitKind& kind, std::string_view adUnitId);

 private:
  void KeepFillRevenue(double revenue) override { revenue_ = revenue; }
  // "<tag> <text>".
  std::string Line(std::string_view text) const { return TaggedLine(kind_.tag, text); }

  const FullScreenUnitKind& kind_;
  const std::string adUnitId_;
  bool initialized_ = false;
  double revenue_ = 0;
};

class UnitInterstitialAd final : public UnitFullScreenAd {
 public:
  explicit UnitInterstitialAd(std::string_view adUnitId) : UnitFullScreenAd(kInterstitialUnit, adUnitId) {}
};

class UnitRewardedVideoAd final : public UnitFullScreenAd {
 public:
  explicit UnitRewardedVideoAd(std::string_view adUnitId) : UnitFullScreenAd(kRewardedUnit, adUnitId) {}
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
