#pragma once
// The haptic feedback of the engine's player view on Android. Main thread.

#include "sdk/vibration/VibrationTypes.h"

namespace QuillmoorGames::VibrationModule::Android {

class HapticFeedback {
 public:
  // The view's answer: whether it performed the feedback. Up to API level 32 the phone's global
  // haptic setting is overridden. A failing call answers false with a Fatal line.
  static bool Feedback(HapticFeedbackConstants key);
};

}  // namespace QuillmoorGames::VibrationModule::Android
