/*
 * Fails the current level when an object carrying a PlayerController enters the trigger; without
 * such an object, a level manager or a current level, nothing happens.
 */
#include "game/gameplay/player/EndOfLine.h"

#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"

namespace Controller {

void EndOfLine::OnEnteredTrigger(const engine::physics::TriggerContact& contact) {
  if (!contact.otherObject || !contact.otherObject.FindComponent<PlayerController>()) return;
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  if (LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr) level->LevelCompleteState(false);
}

}  // namespace Controller
