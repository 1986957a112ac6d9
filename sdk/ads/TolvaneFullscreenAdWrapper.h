#pragma once
// TolvaneFullscreenAdWrapper: serves a request for a rewarded video with the rewarded video, or
// with an interstitial in its place when that earns more or no rewarded video is loaded. It keeps
// the eCPM of every loaded interstitial and rewarded video not shown yet (by record UID), compares
// the best of each at a request, allows at most FullscreenAdWrapperIntersBeforeForcedRewarded
// replacements in a row, reports each replacement ("ad_format_repurpose") to Firebase, and keeps a
// replacement from using up the interstitial's show cap.
//
//   TolvaneFullscreenAdWrapper::ShowFullscreenAd([] { GrantCoins(); }, [] { Toast(); }, "DoubleCoins");
//
// The ads module starts it once its service is ready; with FullscreenAdWrapperEnabled off it stays
// off (Info "Not initializing TolvaneFullscreenAdWrapper because it is disabled in the config.
// Requests will fallback to rewarded video...") and each request goes to the rewarded controller
// after an Error line. Decision: the rewarded video when it is loaded and it pays at least as much,
// or the run of replacements is full, or no interstitial is loaded; else an interstitial, shown
// with ShowForced (past no-ads and the cap). A replacement's close grants the reward whatever it
// says, and sets the interstitial's next show time to the later of the one saved before the
// replacement and now + RewardedVideoInterstitialCap; its failed show calls the failure callback.
// Entries of ads that expire or fail unshown stay in the maps. Logger "Tolvane-FullscreenAdWrapper"
// (the two cap lines go to the ads module's logger). Main thread.

#include <functional>
#include <optional>
#include <string>

#include "platform/base/Signal.h"

namespace QuillmoorGames::TolvaneModule {

class TolvaneFullscreenAdWrapper {
 public:
  // The facts of one request and what was decided.
  struct DecisionParams {
    bool InterstitialLoaded = false;
    bool RewardedVideoLoaded = false;
    bool RewardedRevenueIsHigher = false;
    bool InterstitialForRewardedCountExceeded = false;
    bool IsRewardedShown = false;
    friend bool operator==(const DecisionParams&, const DecisionParams&) = default;
  };

  static constexpr std::string_view kLoggerName = "Tolvane-FullscreenAdWrapper";

  // Raised once per request of an initialized wrapper, with the decision taken.
  static engine::Sink<void(const DecisionParams&)> OnDecision();

  static void Initialize();
  // As Tolvane::RewardedVideo().Show(success, fail, adTag), or an interstitial in its place.
  static void ShowFullscreenAd(std::function<void()> success, std::function<void()> fail,
                               std::optional<std::string> adTag);
};

}  // namespace QuillmoorGames::TolvaneModule
