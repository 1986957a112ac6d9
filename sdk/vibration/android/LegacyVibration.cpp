/*
 * Plays a single duration or an off/on pattern through the vibrator service, after checking that
 * the phone has a vibrator. VibrationEffect comes here when it cannot play an effect, so false
 * from here means that no road was left.
 */
#include "sdk/vibration/android/LegacyVibration.h"

#include "sdk/vibration/android/CommonClasses.h"

namespace QuillmoorGames::VibrationModule::Android {

bool LegacyVibration::VibrateInternal(std::int64_t milliseconds) {
  if (!CommonClasses::HasVibrator()) return false;
  CommonClasses::VibratorService().vibrate(milliseconds);
  return true;
}

bool LegacyVibration::VibrateInternal(const std::vector<std::int64_t>& pattern, int repeat) {
  if (!CommonClasses::HasVibrator()) return false;
  CommonClasses::VibratorService().vibrate(pattern, repeat);
  return true;
}

}  // namespace QuillmoorGames::VibrationModule::Android
