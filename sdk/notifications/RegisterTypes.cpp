/*
 * Registers the module with the engine: its config as an asset type, and Wistane::Inject as a hook
 * that runs before a scene loads.
 */
#include "sdk/notifications/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/notifications/WistaneConfig.h"

namespace QuillmoorGames::WistaneModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_notifications", [](engine::LibraryTypes& types) {
    types.Asset<WistaneConfig>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Wistane::Inject", &Wistane::Inject);
  });
}

}  // namespace QuillmoorGames::WistaneModule
