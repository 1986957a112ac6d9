#pragma once
// Models::DailyRewardModel: the daily reward's cycle of seven days, evaluated once when the
// screens are built (the model's construction), in whole 24-hour periods on the device's local
// clock:
//   - the first start begins a cycle; a start 7 days or more after the cycle's start, or 2 days or
//     more after the last day step, begins a new one ("Daily reward reset"), as does a stored date
//     that does not read;
//   - a start 1 day (24 to 48 hours) after the last day step is a day step: the day's reward is
//     available again and the step moves to now;
//   - the day of the cycle counts from the cycle's start, so it can run ahead of the day steps; a
//     clock moved back a day or more gives day 0 or less and no reward.
// TodayItem holds the cell of the played day, none outside 1..7 or without a cell.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>

#include "game/foundation/Subject.h"
#include "game/screens/dailyreward/DailyRewardItemModel.h"

namespace ViewModels {
class DailyRewardViewModel;
}

namespace Models {

class DailyRewardModel {
 public:
  static constexpr int kDaysInCycle = 7;

  // Takes the cells from the panel's view (through the screen registry) and evaluates the cycle.
  DailyRewardModel();

  // The cell of today, or none.
  DailyRewardItemModel* GetTodaysReward() const { return TodayItem.Value().get(); }
  // Opens the panel without a completion action.
  void Open();
  // Closes the panel; CloseAction runs once it has closed.
  void Close();

  // Day number (1-based) to that day's cell.
  std::map<int, engine::Ref<DailyRewardItemModel>> DailyRewardItems;
  ViewModels::DailyRewardViewModel* viewModel = nullptr;
  Utilities::Subject<engine::Ref<DailyRewardItemModel>> TodayItem;
  // Local date ticks: the model's construction and the start of the current cycle.
  std::int64_t _currentPlayDate = 0;
  std::int64_t _firstPlayDate = 0;
  // The day of the cycle, 1-based.
  int _playedDay = 0;
  // Run when the panel has closed; the screen manager leaves it empty.
  std::function<void()> CloseAction;

 private:
  void DailyRewardReset();
};

}  // namespace Models
