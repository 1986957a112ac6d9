/*
 * Evaluates the reward cycle once, in the constructor. It gathers the day cells, reads or creates
 * the two stored dates, resets the cycle or steps it by one day, and puts the resulting day's
 * cell, or none, into TodayItem. In memory the dates are ticks; PlayerData keeps them as text,
 * written through CodeOf and parsed by Read.
 */
#include "game/screens/dailyreward/DailyRewardModel.h"

#include <optional>
#include <string>

#include "game/foundation/DateCode.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/dailyreward/DailyRewardViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"

namespace Models {
namespace {

constexpr std::int64_t kTicksPerDay = 24LL * 3600 * DateCode::kTicksPerSecond;

std::int64_t LocalNowTicks() { return DateCode::TicksOf(engine::DeviceTime::LocalNow()); }

// The local wall-clock time, kept as a time without zone so it reads back as the same local time.
std::string CodeOf(std::int64_t ticks) { return DateCode::Unspecified(DateCode::CivilOf(ticks)).value_or(std::string()); }

std::optional<std::int64_t> Read(const std::string& code) {
  std::optional<DateValue> date = DateCode::Decode(code);
  if (!date) return std::nullopt;
  return date->ticks;
}

// Whole days, the part after the last whole one dropped (toward zero).
std::int64_t Days(std::int64_t spanTicks) { return spanTicks / kTicksPerDay; }

}  // namespace

DailyRewardModel::DailyRewardModel() {
  UIModule* module = UIModule::Instance();
  viewModel = module ? module->Get<ViewModels::DailyRewardViewModel>() : nullptr;
  if (const Views::DailyRewardView* view = viewModel ? viewModel->View() : nullptr) {
    for (std::size_t index = 0; index < view->dailyRewardItemsDataList.size(); ++index) {
      DailyRewardItems.emplace(int(index) + 1, view->dailyRewardItemsDataList[index]);
    }
  }
  // Set before any reset, because DailyRewardReset starts the new cycle from this value; the one
  // reading of the clock serves all the comparisons below.
  _currentPlayDate = LocalNowTicks();
  const std::int64_t now = _currentPlayDate;
  std::optional<std::int64_t> lastPlayDate;
  if (PlayerData::IsFirstDay()) {
    _firstPlayDate = now;
    PlayerData::SetFirstPlayDate(CodeOf(now));
    PlayerData::SetLastPlayDate(PlayerData::FirstPlayDate());
    PlayerData::SetIsFirstDay(false);
    lastPlayDate = now;
  } else {
    std::optional<std::int64_t> firstPlayDate = Read(PlayerData::FirstPlayDate());
    lastPlayDate = Read(PlayerData::LastPlayDate());
    if (firstPlayDate && lastPlayDate) {
      _firstPlayDate = *firstPlayDate;
    } else {
      // A date that reads as never set: the cycle starts again rather than counting from nothing.
      DailyRewardReset();
      // The reset changes only members and stored data, so the local date is moved here as well,
      // which makes both spans below 0.
      lastPlayDate = now;
    }
  }
  // Both spans are taken before the resets that follow. With 7 days since the start and 1 since
  // the last step, the cycle resets, then the step below stores the same date and cleared mark
  // once more, and the day becomes 1.
  const std::int64_t sinceLast = Days(now - *lastPlayDate);
  const std::int64_t sinceFirst = Days(now - _firstPlayDate);
  if (sinceFirst >= kDaysInCycle) DailyRewardReset();
  if (sinceLast >= 2) {
    DailyRewardReset();
  } else if (sinceLast == 1) {
    PlayerData::SetIsTodayRewardTaken(false);
    PlayerData::SetLastPlayDate(CodeOf(now));
  }
  // A start 50 hours into the cycle is 2 whole days, so day 3; a clock reading 30 hours before the
  // cycle's start gives -1, so day 0.
  _playedDay = int(Days(now - _firstPlayDate) + 1);
  engine::Ref<DailyRewardItemModel> today;
  if (_playedDay >= 1 && _playedDay <= kDaysInCycle) {
    if (const auto found = DailyRewardItems.find(_playedDay); found != DailyRewardItems.end()) today = found->second;
  }
  TodayItem.Value(today);
}

void DailyRewardModel::DailyRewardReset() {
  engine::Log::Info({}, "Daily reward reset");
  _firstPlayDate = _currentPlayDate;
  PlayerData::SetFirstPlayDate(CodeOf(_firstPlayDate));
  PlayerData::SetLastPlayDate(PlayerData::FirstPlayDate());
  PlayerData::SetIsFirstDay(false);
  PlayerData::SetIsTodayRewardTaken(false);
}

void DailyRewardModel::Open() {
  if (viewModel) viewModel->Open({});
}

void DailyRewardModel::Close() {
  if (viewModel) viewModel->Close(CloseAction);
}

}  // namespace Models
