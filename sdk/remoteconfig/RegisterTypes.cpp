#include "sdk/remoteconfig/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/remoteconfig/CavishConfig.h"
#include "sdk/remoteconfig/CavishDebugger.h"
#include "sdk/remoteconfig/services/admost/AdmostRemoteConfigService.h"
#include "sdk/remoteconfig/services/firebase/FirebaseRemoteConfigService.h"

namespace QuillmoorGames::CavishModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_remoteconfig", [](engine::LibraryTypes& types) {
    types.Asset<CavishConfig>();
    // First of the phase before the first scene, so that the cache is ready before any module's
    // hook registers its settings.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Cavish::PreInitialize", &Cavish::PreInitialize, -1000);
    // After the first scene: the debug page, and the start when the settings say AutoInitialize.
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "Cavish::Inject", &Cavish::Inject);
    // The providers register with the module before the first scene; the module starts them.
    types.Asset<Services::Firebase::FirebaseRemoteConfigServiceConfig>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Firebase::FirebaseRemoteConfigService::Inject",
                   &Services::Firebase::FirebaseRemoteConfigService::Inject);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Admost::AdmostRemoteConfigService::Inject",
                   &Services::Admost::AdmostRemoteConfigService::Inject);
  });
}

}  // namespace QuillmoorGames::CavishModule
