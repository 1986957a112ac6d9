/*
 * Keeps four daily counts and claimed flags in the player record and starts them over when the
 * stored deadline has passed. One table ties each mission's record getters to its button and
 * counter on the screen, so the refresh is a single loop. The reset clears the record before it
 * refreshes the screen, so the screen reads the zeroed values, and it stores the new deadline
 * last.
 */
#include "game/gameplay/countdowns/DailyMissions.h"

#include <algorithm>
#include <string>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/countdowns/detail/CountdownClock.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/ui/UIModule.h"

namespace countdowns {

namespace {

using Models::PlayerData;

struct Mission {
  int (*count)();
  bool (*claimed)();
  engine::Ref<engine::ui::Button> Views::MissionView::*button;
  engine::Ref<engine::ui::Text> Views::MissionView::*counter;
};
// The row order must match kMissionThresholds, because both are read with the same index:
// explosions sit at index 2 and so need 12.
const std::array<Mission, 4> kMissions{{
    {&PlayerData::DailyDeadCount, &PlayerData::DoesDailyDeadRewardTake, &Views::MissionView::deadButton,
     &Views::MissionView::deadCurrentValue},
    {&PlayerData::DailyHeadShotCount, &PlayerData::DoesDailyHeadRewardTake, &Views::MissionView::headShotButton,
     &Views::MissionView::headShotCurrentValue},
    {&PlayerData::DailyExplosionShotCount, &PlayerData::DoesDailyExplosionRewardTake, &Views::MissionView::explosionButton,
     &Views::MissionView::explosionCurrentValue},
    {&PlayerData::DailyNoMissCount, &PlayerData::DoesDailyNoMissRewardTake, &Views::MissionView::noMissButton,
     &Views::MissionView::noMissCurrentValue},
}};

void ClearDailyMissions() {
  PlayerData::SetDailyDeadCount(0);
  PlayerData::SetDailyHeadShotCount(0);
  PlayerData::SetDailyExplosionShotCount(0);
  PlayerData::SetDailyNoMissCount(0);
  PlayerData::SetDoesDailyDeadRewardTake(false);
  PlayerData::SetDoesDailyHeadRewardTake(false);
  PlayerData::SetDoesDailyExplosionRewardTake(false);
  PlayerData::SetDoesDailyNoMissRewardTake(false);
}

}  // namespace

bool RefreshMissionScreen() {
  UIModule* module = UIModule::Instance();
  auto* screen = module ? module->Get<ViewModels::MissionViewModel>() : nullptr;
  Views::MissionView* view = screen ? screen->View() : nullptr;
  if (!view) return false;
  for (std::size_t mission = 0; mission < kMissions.size(); ++mission) {
    const Mission& m = kMissions[mission];
    const int count = m.count();
    const int threshold = kMissionThresholds[mission];
    // With 15 explosions against a threshold of 12 the button can be pressed until the reward is
    // claimed, and the counter stays at "12".
    if (engine::ui::Button* button = (view->*m.button).get()) button->setInteractable(!m.claimed() && count >= threshold);
    if (engine::ui::Text* counter = (view->*m.counter).get()) counter->setText(std::to_string(std::min(count, threshold)));
  }
  return true;
}

MissionDay ResetDailyMissionsWhenDue() {
  MissionDay day;
  day.deadline = Read(PlayerData::LastDailyMissionDate());
  if (!day.deadline) {
    // The new deadline is read back from the record, so a code that does not decode ends the call
    // with no deadline and no reset.
    PlayerData::SetLastDailyMissionDate(EndOfTodayCode());
    day.deadline = Read(PlayerData::LastDailyMissionDate());
    if (!day.deadline) return day;
  }
  if (LocalNowTicks() <= *day.deadline) return day;
  ClearDailyMissions();
  day.reset = true;
  day.screenRefreshed = RefreshMissionScreen();
  *day.deadline += kTicksPerDay;
  // A deadline passed by three days and an hour takes four calls to get ahead of now, and each of
  // them clears the missions again.
  PlayerData::SetLastDailyMissionDate(CodeOf(*day.deadline));
  return day;
}

}  // namespace countdowns
