#pragma once
// Models::VictoryModel: the tallies of a won level and the victory popup's state. The level's
// play adds to the tallies; the screen manager sums them into EarnedMoney when the popup opens.
//
//   model.Continue();           // coins fly once, the tallies go to 0, closeAction 2 s later
//   model.RewardedContinue();   // EarnedMoney multiplied (x2, or the bar's zone) for an ad or ticket
//
// The popup's delays run on real time on the victory view model (the game is paused under it).
// Main thread only.

#include <functional>

#include "game/foundation/Subject.h"

namespace Models {

class VictoryModel {
 public:
  // Seconds between a continue and closeAction.
  static constexpr float DefaultAnimationDelay = 2.0f;

  // CanWatchAd = whether a rewarded video is loaded now.
  void InitializeAdStateTracking();
  void OnRewardedReadyStatusChanged(bool isReady) { CanWatchAd.Value(isReady); }
  // The continue button: ten coins fly to the counter unless the player already continued or
  // multiplied here; CompletedInteraction; the top bar's Money = the balance; the tallies to 0;
  // DefaultAnimationDelay later the top bar's money hides and closeAction runs once and is cleared.
  void Continue();
  // The multiply button: with a rewarded ticket (one is spent) or after a rewarded video,
  // EarnedMoney becomes rewardCount times itself with the multiplier bar shown (the bar stops
  // first), else twice itself; the difference is credited, and 3 s later ten coins fly and
  // Continue runs. A video that can't be shown changes nothing more.
  void RewardedContinue();
  // Every tally back to 0 (TotalKill, EarnedMoney, HeadMoney, ExMoney, OneShotMoney,
  // LevelComplete): a retried level counts from nothing.
  void PointUpdate();
  // Hides the view's large cross-promotion panel.
  void CrossPromoLargeClose();
  // Runs `callback` (when set) after `delay` seconds of real time, on the victory view model;
  // without that screen nothing runs.
  static void DoDelayed(float delay, std::function<void()> callback);

  // Coins earned in the level.
  Utilities::Subject<int> EarnedMoney{0};
  // Coins from head shots, from double shots and the explosion bonus.
  Utilities::Subject<int> HeadMoney{0};
  Utilities::Subject<int> OneShotMoney{0};
  Utilities::Subject<int> ExMoney{0};
  // The level-complete bonus shown.
  Utilities::Subject<int> LevelComplete{0};
  // Bodies killed in the level.
  Utilities::Subject<int> TotalKill{0};
  // The multiply button is usable.
  Utilities::Subject<bool> CanWatchAd{true};
  // The player already continued or multiplied on this visit.
  Utilities::Subject<bool> CompletedInteraction{false};
  // Run when the player leaves the popup.
  std::function<void()> closeAction;

 private:
  void Grant(bool barShown);
};

}  // namespace Models
