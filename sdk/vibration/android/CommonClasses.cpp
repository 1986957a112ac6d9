/*
 * Answers questions about the phone from one kept Framework, filling in a field the first time it
 * is asked for. The answers build on one another: the vibrator and the player view are reached
 * through the activity, and the effect class and amplitude control depend on the API level. The
 * references handed out point into the kept state, so a caller should use them at once rather than
 * store them past a reset of that state.
 */
#include "sdk/vibration/android/CommonClasses.h"

#include <optional>

#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::VibrationModule::Android {
namespace {

// An empty optional means "not asked yet", which is different from a kept false: a phone without a
// vibrator is asked once, not before every vibration.
struct Framework {
  std::optional<int> sdkVersion;
  std::optional<os::Activity> activity;
  std::optional<os::SystemVibrator> vibrator;
  std::optional<os::View> player;
  std::optional<bool> effectClass;
  std::optional<bool> hasVibrator;
  std::optional<bool> hasAmplitudeControl;
};

Framework& Kept() { return Toskel::ClassState<Framework>::Get(); }

}  // namespace

int CommonClasses::SDKVersion() {
  Framework& kept = Kept();
  if (!kept.sdkVersion) kept.sdkVersion = os::BuildVersion::SDK_INT();
  return *kept.sdkVersion;
}

const os::Activity& CommonClasses::CorvaneCurrentActivity() {
  Framework& kept = Kept();
  if (!kept.activity) kept.activity = os::Activity::current();
  return *kept.activity;
}

const os::SystemVibrator& CommonClasses::VibratorService() {
  Framework& kept = Kept();
  if (!kept.vibrator) kept.vibrator = CorvaneCurrentActivity().getSystemService("vibrator");
  return *kept.vibrator;
}

const os::View& CommonClasses::CorvanePlayer() {
  Framework& kept = Kept();
  if (!kept.player) kept.player = CorvaneCurrentActivity().findViewById(os::kContentViewId).getChildAt(0);
  return *kept.player;
}

bool CommonClasses::VibrationEffectClass() {
  Framework& kept = Kept();
  if (!kept.effectClass) {
    // The effect class exists from API level 26 on, so at level 25 false is kept and the class is
    // never looked up.
    kept.effectClass = SDKVersion() >= 26;
    if (*kept.effectClass) os::VibrationEffect::lookUpClass();
  }
  return *kept.effectClass;
}

bool CommonClasses::HasVibrator() {
  Framework& kept = Kept();
  if (!kept.hasVibrator) kept.hasVibrator = VibratorService().hasVibrator();
  return *kept.hasVibrator;
}

bool CommonClasses::HasAmplitudeControl() {
  Framework& kept = Kept();
  if (!kept.hasAmplitudeControl) {
    // The order matters: at level 25 the chain stops before the service is asked for a method it
    // doesn't have, and without a vibrator the amplitude question isn't asked.
    kept.hasAmplitudeControl = SDKVersion() >= 26 && HasVibrator() && VibratorService().hasAmplitudeControl();
  }
  return *kept.hasAmplitudeControl;
}

}  // namespace QuillmoorGames::VibrationModule::Android
