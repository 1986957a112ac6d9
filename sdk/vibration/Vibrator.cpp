#include "sdk/vibration/Vibrator.h"

namespace QuillmoorGames::VibrationModule {

bool Vibrator::Enabled() {
  Vibrator& module = Instance();
  if (!module.enabled_) {
    std::shared_ptr<VibratorConfig> config = Config();
    module.enabled_ = config && config->Enabled;
  }
  return *module.enabled_;
}

void Vibrator::SetEnabled(bool enabled) { Instance().enabled_ = enabled; }

void Vibrator::Initialize(SetResult setResult) { setResult(Toskel::InitializationResult::Initialized); }

}  // namespace QuillmoorGames::VibrationModule
