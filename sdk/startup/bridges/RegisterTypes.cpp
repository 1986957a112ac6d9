/*
 * Registers the bridges as one library, with one settings asset and a load hook for each of the
 * three bridges, all in the phase after the scene has loaded.
 */
#include "sdk/startup/bridges/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/startup/bridges/AdmostConfig.h"
#include "sdk/startup/bridges/QVAdmostBridge.h"
#include "sdk/startup/bridges/QVCorvaneBridge.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"

namespace QuillmoorGames::Bridges {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_startup_bridges", [](engine::LibraryTypes& types) {
    types.Asset<AdmostBridge::AdmostConfig>();
    // Inject is not declared in the bridge itself; it comes from its base class.
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVAdmostBridge::Inject", &AdmostBridge::QVAdmostBridge::Inject);
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVCorvaneBridge::Init", &CorvaneBridge::QVCorvaneBridge::Init);
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVFirebaseBridge::Init", &FirebaseBridge::QVFirebaseBridge::Init);
  });
}

}  // namespace QuillmoorGames::Bridges
