/*
 * Registers the AppLovin library with the engine under one name; the callback declares the
 * settings asset type and hooks the service's Inject to run before the scene loads.
 */
#include "sdk/ads-applovin/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_ads_applovin", [](engine::LibraryTypes& types) {
    types.Asset<ApplovinMediationServiceConfig>();
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "ApplovinMediationService::Inject",
                   &ApplovinMediationService::Inject);
  });
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
