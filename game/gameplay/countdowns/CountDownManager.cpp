/*
 * Derives the remaining span afresh each frame from the stored day start, keeping no state of its
 * own; a start 20 hours ago leaves "04:00:00".
 */
#include "game/gameplay/countdowns/CountDownManager.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/countdowns/detail/CountdownClock.h"

namespace Managers {

void CountDownManager::OnUpdate() {
  engine::ui::Text* text = countDownText.get();
  if (!text) return;
  std::optional<std::int64_t> dayStart = countdowns::Read(Models::PlayerData::LastPlayDate());
  text->setText(dayStart ? countdowns::SpanText(*dayStart + countdowns::kTicksPerDay - countdowns::LocalNowTicks()) : kNoCountdown);
}

}  // namespace Managers
