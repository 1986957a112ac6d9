#pragma once
// Vibration effects on Android (API level 26 on), with the calls from before effects where an
// effect cannot play. Each operation answers whether it made the phone vibrate. Main thread.
//
//   Android::VibrationEffect::VibrateOneShot(150, Android::VibrationEffect::DEFAULT_AMPLITUDE);
//   Android::VibrationEffect::VibratePredefined(VibrationEffectConstants::EFFECT_CLICK);

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/Vibration.h"
#include "sdk/vibration/VibrationTypes.h"

namespace QuillmoorGames::VibrationModule::Android {

// An argument outside what the operation takes; paramName() names it.
class ArgumentOutOfRange : public std::out_of_range {
 public:
  ArgumentOutOfRange(std::string paramName, const std::string& message)
      : std::out_of_range(message), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

class VibrationEffect {
 public:
  static constexpr int DEFAULT_AMPLITUDE = -1;

  static bool CanVibrate();
  // API level 29 on: plays the predefined effect and answers true, whatever playing it gave;
  // below, false without playing.
  static bool VibratePredefined(VibrationEffectConstants effectID);
  // Throws ArgumentOutOfRange for an amplitude outside -1..255. Without amplitude control the
  // amplitude is 255; an effect that cannot play falls back to the legacy vibration.
  static bool VibrateOneShot(std::int64_t milliseconds, int amplitude);
  static bool VibrateWaveform(const std::vector<std::int64_t>& timings, int repeat);
  // With amplitude control each amplitude must be in -1..255 and there is no legacy fallback;
  // without it, as the form without amplitudes.
  static bool VibrateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat);
  static void Cancel();

  // Plays the effect that `create` makes: false below API level 26 or without a vibrator. What
  // the framework throws reaches the caller.
  static bool VibrateInternal(const std::function<os::VibrationEffect()>& create);
};

}  // namespace QuillmoorGames::VibrationModule::Android
