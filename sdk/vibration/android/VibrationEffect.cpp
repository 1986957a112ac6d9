/*
 * Builds vibration effects and plays them through VibrateInternal, which checks the phone before
 * anything of the effect class is touched. One-shots and waveforms without amplitudes go on to
 * LegacyVibration when it answers false. Amplitudes are checked here, before an effect is made.
 */
#include "sdk/vibration/android/VibrationEffect.h"

#include "sdk/vibration/android/CommonClasses.h"
#include "sdk/vibration/android/LegacyVibration.h"

namespace QuillmoorGames::VibrationModule::Android {
namespace {

void CheckAmplitude(int amplitude) {
  if (amplitude < -1 || amplitude > 255) throw ArgumentOutOfRange("amplitude", "amplitude must be between -1 and 255");
}

}  // namespace

bool VibrationEffect::CanVibrate() { return CommonClasses::HasVibrator(); }

// The effect comes as a function so that it is made only after both checks pass; below API level
// 26 there is no class to make it from.
bool VibrationEffect::VibrateInternal(const std::function<os::VibrationEffect()>& create) {
  if (!CommonClasses::SupportVibrationEffect() || !CommonClasses::HasVibrator()) return false;
  // Called for its lookup alone; the level check above already settled the answer.
  CommonClasses::VibrationEffectClass();
  const os::VibrationEffect effect = create();
  CommonClasses::VibratorService().vibrate(effect);
  return true;
}

bool VibrationEffect::VibratePredefined(VibrationEffectConstants effectID) {
  if (!CommonClasses::SupportPredefinedEffect()) return false;
  // The result is dropped on purpose of the contract: at level 33 without a vibrator nothing
  // plays, yet the answer is true and a caller won't try a fallback.
  VibrateInternal([effectID] { return os::VibrationEffect::createPredefined(static_cast<int>(effectID)); });
  return true;
}

bool VibrationEffect::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
  CheckAmplitude(amplitude);
  // Without amplitude control even the default is replaced: -1 becomes 255. The check above comes
  // first, so -2 throws on either kind of phone.
  const int played = CommonClasses::HasAmplitudeControl() ? amplitude : 255;
  if (VibrateInternal([milliseconds, played] { return os::VibrationEffect::createOneShot(milliseconds, played); })) {
    return true;
  }
  // The legacy call has no amplitude, so only the duration survives the fallback.
  return LegacyVibration::VibrateInternal(milliseconds);
}

bool VibrationEffect::VibrateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
  if (VibrateInternal([&timings, repeat] { return os::VibrationEffect::createWaveform(timings, repeat); })) return true;
  return LegacyVibration::VibrateInternal(timings, repeat);
}

bool VibrationEffect::VibrateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                      int repeat) {
  // Amplitudes are dropped here before they are checked, so {0, 300, 0} is accepted on a phone
  // without amplitude control and throws on one with it.
  if (!CommonClasses::HasAmplitudeControl()) return VibrateWaveform(timings, repeat);
  for (int amplitude : amplitudes) CheckAmplitude(amplitude);
  // Amplitude control implies level 26 and a vibrator, the two things VibrateInternal checks, so a
  // legacy fallback would have nothing to do.
  return VibrateInternal(
      [&timings, &amplitudes, repeat] { return os::VibrationEffect::createWaveform(timings, amplitudes, repeat); });
}

void VibrationEffect::Cancel() { CommonClasses::VibratorService().cancel(); }

}  // namespace QuillmoorGames::VibrationModule::Android
