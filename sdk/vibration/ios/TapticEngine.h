#pragma once
// The iPhone's haptics, as placeholders: nothing plays and CanVibrate is false.

#include "sdk/vibration/VibrationTypes.h"

namespace QuillmoorGames::VibrationModule::iOS {

class TapticEngine {
 public:
  static bool CanVibrate() { return false; }
  static void Impact(ImpactFeedback) {}
  static void Notify(NotificationFeedback) {}
};

}  // namespace QuillmoorGames::VibrationModule::iOS
