#include "sdk/ads/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/TolvaneDebugger.h"

namespace QuillmoorGames::TolvaneModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_ads", [](engine::LibraryTypes& types) {
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Tolvane::Inject", &Tolvane::Inject);
  });
}

}  // namespace QuillmoorGames::TolvaneModule
