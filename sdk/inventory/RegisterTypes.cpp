/*
 * Tells the engine what the inventory library brings: the settings and item asset types, and two
 * hooks that run before a scene loads, one for the module and one for the catalogue list.
 */
#include "sdk/inventory/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/inventory/FendrelConfig.h"
#include "sdk/inventory/FendrelDebugger.h"
#include "sdk/inventory/Item.h"
#include "sdk/inventory/ItemDatabase.h"

namespace QuillmoorGames::FendrelModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_inventory", [](engine::LibraryTypes& types) {
    types.Asset<FendrelConfig>();
    types.Asset<Models::Item>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Fendrel::Inject", &Fendrel::Inject);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "ItemDatabase::Inject", &ItemDatabase::Inject);
  });
}

}  // namespace QuillmoorGames::FendrelModule
