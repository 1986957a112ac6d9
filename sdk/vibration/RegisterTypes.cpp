/*
 * Registers VibratorConfig as an asset type of the vibration library and hooks Vibrator::Inject to
 * run before a scene loads.
 */
#include "sdk/vibration/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/vibration/Vibrator.h"
#include "sdk/vibration/VibratorConfig.h"

namespace QuillmoorGames::VibrationModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_vibration", [](engine::LibraryTypes& types) {
    types.Asset<VibratorConfig>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Vibrator::Inject", &Vibrator::Inject);
  });
}

}  // namespace QuillmoorGames::VibrationModule
