#pragma once
// Vibrator: the SDK module that plays short haptic effects by type, three named presets and timed
// sequences on the phone. The start-up chain starts it beside the inventory module; its start
// reports Initialized at once.
//
//   Vibrator::Instance().Initialize();
//   if (Vibrator::Enabled()) ...;
//   Vibrator::SetEnabled(false);        // silent for the rest of this run only
//
// Enabled is read from the settings once, on its first read, and kept; a write lasts for the run.
// Main thread.

#include <memory>
#include <optional>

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

 protected:
  void Initialize(SetResult setResult) override;

 private:
  std::optional<bool> enabled_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Vibrator");
};

// The module's page on the debug options panel: the base's options.
class VibratorDebugger : public Toskel::ModuleDebugger<VibratorDebugger, Vibrator, VibratorConfig> {
 protected:
  void InitializeOptionalParameters() override {}
};

}  // namespace QuillmoorGames::VibrationModule
