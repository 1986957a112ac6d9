#include "sdk/vibration/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/vibration/Vibrator.h"

namespace QuillmoorGames::VibrationModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_vibration", [](engine::LibraryTypes& types) {
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Vibrator::Inject", &Vibrator::Inject);
  });
}

}  // namespace QuillmoorGames::VibrationModule
