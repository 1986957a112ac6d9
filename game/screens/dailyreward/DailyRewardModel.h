#pragma once
// Models::DailyRewardModel: the daily reward's cycle: which day of it the player is on.

#include <functional>

namespace Models {

class DailyRewardModel {
 public:
  // The day of the cycle, 1-based; 0 until the cycle is evaluated.
  int _playedDay = 0;
  // Run when the panel has closed; the screen manager leaves it empty.
  std::function<void()> CloseAction;
};

}  // namespace Models
