/*
 * Tells the engine which assets, components and load hooks the start-up library has, and offers
 * one call that registers the engine and SDK libraries together. RegisterTypes covers only
 * sdk_startup; RegisterSdkTypes calls it last, after the libraries it builds on. The hooks are
 * only recorded here, each with the load phase it belongs to, and their work is left to that
 * phase.
 */
#include "sdk/startup/RegisterTypes.h"

#include "platform/render/RegisterTypes.h"
#include "platform/anim/RegisterTypes.h"
#include "platform/engine/LibraryTypes.h"
#include "platform/localization/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/module/RemoteConfigRegistration.h"
#include "sdk/crosspromo/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"
#include "sdk/localization/RegisterTypes.h"
#include "sdk/notifications/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/startup/GameConfig.h"
#include "sdk/startup/bridges/RegisterTypes.h"
#include "sdk/startup/gravish/Gravish.h"
#include "sdk/startup/gravish/GravishConfig.h"
#include "sdk/startup/gravish/GravishDebugger.h"
#include "sdk/startup/gravish/UpdateRequiredPopup.h"
#include "sdk/startup/levels/LevelBaseSO.h"
#include "sdk/startup/orchestrator/GameInitializeManager.h"
#include "sdk/startup/orchestrator/SplashUIManager.h"
#include "sdk/startup/orchestrator/VersionTextManager.h"
#include "sdk/startup/ulbrin/Ulbrin.h"
#include "sdk/startup/ulbrin/UlbrinConfig.h"
#include "sdk/startup/ulbrin/UlbrinDebugger.h"
#include "sdk/vibration/RegisterTypes.h"

namespace QuillmoorGames::GameUtilities {

void RegisterTypes() {
  // The library name groups everything the callback adds; the callback captures nothing, so it
  // doesn't depend on any state of the caller.
  engine::RegisterLibrary("sdk_startup", [](engine::LibraryTypes& types) {
    types.Asset<GravishModule::GravishConfig>().Asset<UlbrinModule::UlbrinConfig>();
    types.Asset<Models::GameConfig>().Asset<TemplateLevelBaseSO>().Asset<SceneLevelBaseSO>();
    // SplashUIManager is the one component here given an explicit name. That string does not
    // follow a rename of the class, unlike the type arguments around it.
    types.Component<Managers::GameInitializeManager>()
        .Component<Managers::VersionTextManager>()
        .Component<GravishModule::UpdateRequiredPopup>()
        .Component<Managers::SplashUIManager>("GameUtilities.SplashUIManager");
    // The start-up settings are no module's, so nothing else hands them to the remote settings.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "RegisterGameConfig", [] {
      // The asset is loaded inside the hook rather than while types are being registered.
      // Registering it is what lets remote values reach the fields that GameConfig::DeclareFields
      // gave a remote key.
      Toskel::RemoteConfigRegistration::Register(Toskel::QVUtility::LoadConfig<Models::GameConfig>());
    });
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Gravish::Inject", &GravishModule::Gravish::Inject);
    // The phase, not the position in this list, says when a hook belongs: this one is listed after
    // two BeforeSceneLoad hooks but is tied to SubsystemRegistration. Ulbrin takes part in two
    // phases, with Inject held back until AfterSceneLoad.
    types.LoadHook(engine::LoadPhase::SubsystemRegistration, "Ulbrin::PreInitialize", &UlbrinModule::Ulbrin::PreInitialize);
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "Ulbrin::Inject", &UlbrinModule::Ulbrin::Inject);
  });
}

// Runs from the engine libraries through sdk_core and the feature modules to sdk_startup. A new
// library needs its own call here to be registered along with the rest.
void RegisterSdkTypes() {
  engine::render::RegisterTypes();  // textures and the video player of the cross-promotion cards
  engine::ui::RegisterTypes();
  engine::anim::RegisterTypes();
  engine::localization::RegisterTypes();
  Toskel::RegisterTypes();              // sdk_core
  Localization::RegisterTypes();        // sdk_localization
  PrivacyPolicyPopup::RegisterTypes();  // sdk_privacy
  DataUsageConsent::RegisterTypes();    // sdk_consent
  OndrelModule::RegisterTypes();        // sdk_analytics
  CavishModule::RegisterTypes();        // sdk_remoteconfig
  FendrelModule::RegisterTypes();       // sdk_inventory
  VibrationModule::RegisterTypes();     // sdk_vibration
  WistaneModule::RegisterTypes();       // sdk_notifications
  AshveldModule::RegisterTypes();       // sdk_crosspromo
  TolvaneModule::RegisterTypes();       // sdk_ads
  Bridges::RegisterTypes();             // sdk_startup_bridges
  // Without a qualifier this is the function above, in the same namespace; the calls before it
  // name other namespaces' functions of the same name. Calling RegisterTypes alone would register
  // just this last library.
  RegisterTypes();                      // sdk_startup
}

}  // namespace QuillmoorGames::GameUtilities
