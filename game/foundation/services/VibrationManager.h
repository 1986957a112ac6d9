#pragma once
// Managers::VibrationManager: the haptics gate of the game. A pattern plays only while the player
// record's VibrationEnabled is true.
//
//   Managers::VibrationManager::Vibrate(os::HapticPattern::Success);   // a landing coin

#include "platform/os/Haptics.h"

namespace Managers {

struct VibrationManager {
  static void Vibrate(os::HapticPattern type);
};

}  // namespace Managers
