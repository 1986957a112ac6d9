#include "sdk/ads/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/TolvaneConfig.h"
#include "sdk/ads/TolvaneDebugger.h"
#include "sdk/ads/services/dummy/DummyMediationServiceConfig.h"

namespace QuillmoorGames::TolvaneModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_ads", [](engine::LibraryTypes& types) {
    types.Asset<TolvaneConfig>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Tolvane::Inject", &Tolvane::Inject);
    // The placeholder mediation service has no hook: whoever wants it registers it.
    types.Asset<Services::Dummy::DummyMediationServiceConfig>();
  });
}

}  // namespace QuillmoorGames::TolvaneModule
