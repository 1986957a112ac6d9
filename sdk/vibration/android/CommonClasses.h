#pragma once
// What the vibration module needs of the phone's application framework, each looked up once and
// kept for the run (the lookups are the costly calls): the API level, the current activity, its
// vibrator service, the engine's player view (the first child of the activity's content view) and
// the effect class, with what they tell. Main thread.

#include "platform/os/Bridge.h"
#include "platform/os/Vibration.h"

namespace QuillmoorGames::VibrationModule::Android {

class CommonClasses {
 public:
  // "android.os.Build$VERSION.SDK_INT".
  static int SDKVersion();
  static const os::Activity& CorvaneCurrentActivity();
  // The activity's getSystemService("vibrator").
  static const os::SystemVibrator& VibratorService();
  // The first child of the activity's content view.
  static const os::View& CorvanePlayer();
  // "android.os.VibrationEffect", looked up by name; false below API level 26.
  static bool VibrationEffectClass();
  static bool HasVibrator();
  // API level 26 on, a vibrator, and the service's answer.
  static bool HasAmplitudeControl();

  static bool SupportVibrationEffect() { return SDKVersion() > 25; }
  static bool SupportPredefinedEffect() { return SDKVersion() > 28; }
  static bool SupportVibrationCompositionEffect() { return SDKVersion() >= 30; }
  static bool SupportOverrideGlobalSetting() { return SDKVersion() <= 32; }
};

}  // namespace QuillmoorGames::VibrationModule::Android
