/*
 * Gives the engine one callback that declares this library's settings types and load hooks. All
 * the hooks belong to the same phase, before the first scene. The vendor hooks put their services
 * into the hub's registry, and the hub starts services in the order they were registered.
 */
#include "sdk/analytics/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/OndrelConfig.h"
#include "sdk/analytics/OndrelDebugger.h"
#include "sdk/analytics/services/adjust/AdjustAnalyticsService.h"
#include "sdk/analytics/services/adjust/AdjustAnalyticsServiceConfig.h"
#include "sdk/analytics/services/admost/AdmostAnalyticsService.h"
#include "sdk/analytics/services/corvane/CorvaneAnalyticsService.h"
#include "sdk/analytics/services/facebook/NullFacebookAnalyticsService.h"
#include "sdk/analytics/services/firebase/FirebaseAnalyticsService.h"
#include "sdk/analytics/services/gameanalytics/NullGameAnalyticsService.h"
#include "sdk/analytics/services/zebrin/NullZebrinAnalyticsService.h"

namespace QuillmoorGames::OndrelModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_analytics", [](engine::LibraryTypes& types) {
    types.Asset<OndrelConfig>();
    // Of the services below, only the Adjust one has a settings type of its own declared here.
    types.Asset<Services::Adjust::AdjustAnalyticsServiceConfig>();
    // Before the first scene: the debug page, and the start when the settings say AutoInitialize.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Ondrel::Inject", &Ondrel::Inject);
    // The text name and the function pointer are written separately and the compiler does not
    // compare them, so a renamed class needs both changed.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "GameAnalytics::NullGameAnalyticsService::Inject",
                   &Services::GameAnalytics::NullGameAnalyticsService::Inject);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "ZebrinOndrel::NullZebrinAnalyticsService::Inject",
                   &Services::ZebrinOndrel::NullZebrinAnalyticsService::Inject);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Facebook::NullFacebookAnalyticsService::Inject",
                   &Services::Facebook::NullFacebookAnalyticsService::Inject);
    // The vendor services register with the hub, which starts them.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Firebase::FirebaseAnalyticsService::Inject",
                   &Services::Firebase::FirebaseAnalyticsService::Inject);
    // The hub keeps this service under its concrete type; callers find it by interface through
    // Ondrel::Service<T>(), which takes the first match in registration order.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Adjust::AdjustAnalyticsService::Inject",
                   &Services::Adjust::AdjustAnalyticsService::Inject);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Corvane::CorvaneAnalyticsService::Inject",
                   &Services::Corvane::CorvaneAnalyticsService::Inject);
    // A vendor left out of this list is not registered by it; Service<T>() then finds none, and
    // callers skip their sends.
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Admost::AdmostAnalyticsService::Inject",
                   &Services::Admost::AdmostAnalyticsService::Inject);
  });
}

}  // namespace QuillmoorGames::OndrelModule
