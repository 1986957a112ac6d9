/*
 * Passes a haptic constant to the engine's player view and reports the view's answer. A thrown
 * std::exception becomes false, so a caller can treat a failed call like a feedback that wasn't
 * performed and play something else.
 */
#include "sdk/vibration/android/HapticFeedback.h"

#include <exception>

#include "sdk/core/logging/LogManager.h"
#include "sdk/vibration/android/CommonClasses.h"

namespace QuillmoorGames::VibrationModule::Android {
namespace {
constexpr int kIgnoreGlobalSetting = 2;
}

bool HapticFeedback::Feedback(HapticFeedbackConstants key) {
  try {
    // Looked up inside the try, so a failure to reach the view also ends in false instead of
    // escaping to the caller.
    const os::View& player = CommonClasses::CorvanePlayer();
    if (!CommonClasses::SupportOverrideGlobalSetting()) return player.performHapticFeedback(static_cast<int>(key));
    return player.performHapticFeedback(static_cast<int>(key), kIgnoreGlobalSetting);
  } catch (const std::exception& error) {
    // The framework's failures come through the phone's bridge, which names the logger.
    Utilities::LogManager::GetLogger("AndroidBridge")->Fatal("Error occurred while calling \"performHapticFeedback\"", error);
    return false;
  }
}

}  // namespace QuillmoorGames::VibrationModule::Android
