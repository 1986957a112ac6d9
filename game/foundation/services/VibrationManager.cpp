/*
 * Checks the player's vibration setting on each call, before passing on the pattern.
 */
#include "game/foundation/services/VibrationManager.h"

#include "game/foundation/PlayerData.h"

namespace Managers {

void VibrationManager::Vibrate(os::HapticPattern type) {
  if (Models::PlayerData::VibrationEnabled()) os::Haptics::Play(type);
}

}  // namespace Managers
