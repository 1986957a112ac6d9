#pragma once
// Vibrator: the SDK module that plays short haptic effects by type, three named presets and timed
// sequences on the phone. The start-up chain starts it beside the inventory module; its start
// reports Initialized at once.
//
//   Vibrator::Vibrate(VibrationType::Medium);
//   Vibrator::VibratePreset(VibrationPreset::Success);          // Light now, Heavy 0.15 s later
//   Vibrator::VibrateSequence({{VibrationType::Light, 0}, {VibrationType::Heavy, 0.5f}});
//   Vibrator::SetEnabled(false);                                // silent for the rest of this run only
//
// On Android a type plays its predefined effect from the settings' table (API level 29 on);
// below that, the haptic feedback the table gives for that effect, and when the view did not
// perform it, a one-shot of DefaultVibrationDuration milliseconds. On iOS nothing plays (the
// placeholders of TapticEngine); on any other platform the Debug lines "Vibrated: <type>" and
// "Vibration preset: <preset>" stand for it. A type, preset or effect missing from an edited
// table logs a Warn and plays nothing.
//
// Enabled is read from the settings once, on its first read, and kept; a write lasts for the run.
// Sequences wait on real-time task delays, which end, and drop the rest, when CoroutineManager is
// destroyed. Main thread.

#include <memory>
#include <optional>
#include <vector>

#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/vibration/VibratorConfig.h"

namespace QuillmoorGames::VibrationModule {

class VibratorDebugger;

class Vibrator : public Toskel::Module<Vibrator, VibratorConfig, VibratorDebugger> {
 public:
  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  // Whether vibrations play: the settings' Enabled on the first read (false without settings),
  // then whatever was last set.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // On Android whether the phone has a vibrator; false elsewhere.
  static bool CanVibrate();
  static void Vibrate(VibrationType type);
  static void VibratePreset(VibrationPreset preset);
  // Element k plays once the delays of elements 0..k have passed since the call; a first element
  // without a delay plays in the call. Nothing when not Enabled at the call.
  static void VibrateSequence(std::vector<VibrationSequence> sequence);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  std::optional<bool> enabled_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Vibrator");
};

// The module's page on the debug options panel: the base's options, "CanVibrate", and buttons
// for every type, preset, predefined effect and haptic feedback.
class VibratorDebugger : public Toskel::ModuleDebugger<VibratorDebugger, Vibrator, VibratorConfig> {
 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::VibrationModule
