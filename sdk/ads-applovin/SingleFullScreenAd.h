#pragma once
// The single interstitial and rewarded ads over the one MAX unit of the settings' InterstitialID
// and RewardedVideoID: Interstitials::InterstitialAd and RewardedVideos::RewardedVideoAd. Each is
// its format's unit (UnitInterstitialAd, UnitRewardedVideoAd, on whose mechanics they stand) with
// these differences: the id is read from the settings at every use, as stored (not trimmed); every
// MAX callback of the format counts, whatever its id; no revenue is kept, and they are no units
// (no AdUnitId, no Revenue), so the several-unit layers cannot take them; only Initialize
// ("[INTERSTITIALAD] Attempt to initialize ad", then "[INTERSTITIALAD] Initializing ad" once), the
// callbacks (their handler's name and the id, untagged, and the text of MAX's answer for the
// loaded, failure and reward actions) and the invalid id (Error "Interstitial ID is invalid")
// log. The service fills its slots with the facades, so nothing makes these classes but their
// own users.
//
//   Interstitials::InterstitialAd interstitial;
//   interstitial.Initialize();
//   interstitial.Load();                        // MAX LoadInterstitial(InterstitialID)
//   if (interstitial.IsLoaded()) interstitial.Show("VictoryScreenIntersShow");
//
// The rewarded ad's Closed carries whether MAX granted the reward since the last Show; an
// interstitial's always carries true. Lines: logger "Tolvane-Applovin". Main thread (MAX's
// callbacks are posted there).

#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads-applovin/ApplovinMediationServiceConfig.h"
#include "sdk/ads-applovin/IApplovinAd.h"
#include "sdk/ads-applovin/detail/FullScreenAdCore.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

// What sets one single fullscreen ad apart, beside its MAX format.
struct SingleFullScreenKind {
  const detail::FullScreenFormat& max;
  std::string_view tag;        // "[INTERSTITIALAD]", at the start of the initialize lines
  std::string_view invalidId;  // the Error line of a load without an id
  std::string (ApplovinMediationServiceConfig::*adUnitId)() const;
};

extern const SingleFullScreenKind kSingleInterstitial;
extern const SingleFullScreenKind kSingleRewarded;

class SingleFullScreenAd : public detail::FullScreenAdCore<IApplovinFullScreenAd> {
 public:
  // True when the settings hold an id.
  bool Enabled() const override { return !AdUnitIdNow().empty(); }
  bool IsLoaded() const override { return ReadyAtMax(AdUnitIdNow()); }

  // Subscribes to MAX's callbacks of the format; a second call only logs its attempt.
  void Initialize() override;
  // Asks MAX to load the settings' unit, unless held back, loading or loaded, or without an id.
  void Load() override;
  // Asks MAX to show the settings' unit with `adTag` as placement; nothing is tested first.
  void Show(std::optional<std::string> adTag) override;
  bool Initialized() const { return initialized_; }

  void BlockLoad() override { holdBack_.Hold(); }
  // Releases the hold; a load asked for while held runs now, once.
  void UnblockLoad() override {
    if (holdBack_.Release()) Load();
  }

 protected:
  explicit SingleFullScreenAd(const SingleFullScreenKind& kind);

 private:
  // The settings' id now, as stored.
  std::string AdUnitIdNow() const;

  const SingleFullScreenKind& kind_;
  bool initialized_ = false;
};

namespace Interstitials {
class InterstitialAd final : public SingleFullScreenAd {
 public:
  InterstitialAd() : SingleFullScreenAd(kSingleInterstitial) {}
};
}  // namespace Interstitials

namespace RewardedVideos {
class RewardedVideoAd final : public SingleFullScreenAd {
 public:
  RewardedVideoAd() : SingleFullScreenAd(kSingleRewarded) {}
};
}  // namespace RewardedVideos

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
