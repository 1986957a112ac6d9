#include "sdk/remoteconfig/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/remoteconfig/CavishDebugger.h"

namespace QuillmoorGames::CavishModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_remoteconfig", [](engine::LibraryTypes& types) {
    // First of the phase before the first scene, so that the cache is ready before any module's
    // hook registers its settings.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Cavish::PreInitialize", &Cavish::PreInitialize, -1000);
    // After the first scene: the debug page, and the start when the settings say AutoInitialize.
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "Cavish::Inject", &Cavish::Inject);
  });
}

}  // namespace QuillmoorGames::CavishModule
