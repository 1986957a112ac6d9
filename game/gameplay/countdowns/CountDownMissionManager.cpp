/*
 * Runs the daily reset before drawing, so the text uses the deadline that reset returns, and the
 * reset happens even without a text element.
 */
#include "game/gameplay/countdowns/CountDownMissionManager.h"

#include "game/gameplay/countdowns/DailyMissions.h"
#include "game/gameplay/countdowns/detail/CountdownClock.h"

void CountDownMissionManager::OnUpdate() {
  const countdowns::MissionDay day = countdowns::ResetDailyMissionsWhenDue();
  engine::ui::Text* text = countDownText.get();
  if (text && day.deadline) text->setText(countdowns::SpanText(*day.deadline - countdowns::LocalNowTicks()));
}
