#pragma once
// Models::VictoryModel: the tallies of a won level and the victory popup's state. The level's
// play adds to the tallies; the screen manager sums them into EarnedMoney when the popup opens.

#include <functional>

#include "game/foundation/Subject.h"

namespace Models {

class VictoryModel {
 public:
  // CanWatchAd = whether a rewarded video is loaded now.
  void InitializeAdStateTracking();
  // Every tally back to 0 (TotalKill, EarnedMoney, HeadMoney, ExMoney, OneShotMoney,
  // LevelComplete): a retried level counts from nothing.
  void PointUpdate();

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
  Utilities::Subject<bool> CompletedInteraction{false};
  Utilities::Subject<bool> CanWatchAd{false};
  // Run when the player leaves the popup.
  std::function<void()> closeAction;
};

}  // namespace Models
