#include "sdk/analytics/OndrelDebugger.h"

#include "sdk/analytics/Ondrel.h"
#include "sdk/core/SimpleTypeName.h"

namespace QuillmoorGames::OndrelModule {

void OndrelDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  const std::vector<IAnalyticsService*> services = Ondrel::Services();
  for (std::size_t index = 0; index < services.size(); ++index) {
    // Read through the registry each time, so that a row never reaches a service that is gone.
    AddRequiredView(
        SimpleTypeName(typeid(*services[index])),
        [index] {
          const std::vector<IAnalyticsService*> now = Ondrel::Services();
          return index < now.size() && now[index]->Ready();
        },
        nullptr, kLowest + 5);
  }
}

}  // namespace QuillmoorGames::OndrelModule
