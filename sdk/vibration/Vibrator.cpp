#include "sdk/vibration/Vibrator.h"

#include "platform/engine/LoadHooks.h"

namespace QuillmoorGames::VibrationModule {

bool Vibrator::Enabled() {
  Vibrator& module = Instance();
  if (!module.enabled_) {
    std::shared_ptr<VibratorConfig> config = Config();
    module.enabled_ = config && config->Enabled();
  }
  return *module.enabled_;
}

void Vibrator::SetEnabled(bool enabled) { Instance().enabled_ = enabled; }

void Vibrator::Initialize(SetResult setResult) { setResult(Toskel::InitializationResult::Initialized); }

ENGINE_LOAD_HOOK(BeforeSceneLoad, Vibrator::Inject);

}  // namespace QuillmoorGames::VibrationModule
