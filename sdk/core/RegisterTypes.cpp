#include "sdk/core/RegisterTypes.h"

#include <limits>

#include "platform/engine/LibraryTypes.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::Toskel {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_core", [](engine::LibraryTypes& types) {
    types.Asset<QuillmoorGames::Utilities::LoggerConfig>().Asset<Utilities::DateTimeUtilityConfig>();
    // Queueing never makes the dispatcher (a worker must not), so the start-up makes it before
    // anything else can queue: the first load-time hook of the earliest phase.
    types.LoadHook(engine::LoadPhase::SubsystemRegistration, "MakeDispatcher",
                   [] { Utilities::CorvaneMainThreadDispatcher::Instance(); }, std::numeric_limits<int>::min());
    // The logger settings can only be read on the main thread; setting the loggers up as the app
    // starts keeps a first use from a worker thread from reading them there.
    types.LoadHook(engine::LoadPhase::SubsystemRegistration, "SetUpOnMainThread",
                   [] { QuillmoorGames::Utilities::LogManager::SetUp(); });
    types.LoadHook(engine::LoadPhase::SubsystemRegistration, "DateTimeUtility::SyncOnStartUp",
                   &Utilities::DateTimeUtility::SyncOnStartUp);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "GlobalEventsManager::Inject", &Managers::GlobalEventsManager::Inject);
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "InternetConnectionManager::Inject",
                   &Managers::InternetConnectionManager::Inject);
    types.LoadHook(engine::LoadPhase::AfterSceneLoad, "PauseStateManager::Inject", &Managers::PauseStateManager::Inject);
  });
}

}  // namespace QuillmoorGames::Toskel
