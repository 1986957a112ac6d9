#include "game/foundation/RegisterTypes.h"

#include "game/foundation/CrashlyticsInit.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/WaitUtils.h"
#include "platform/engine/LibraryTypes.h"

namespace Utilities {

void RegisterTypes() {
  engine::RegisterLibrary("game_foundation", [](engine::LibraryTypes& types) {
    types.Component<ObjectPool>().Component<WaitUtils>().Component<CrashlyticsInit>();
  });
}

}  // namespace Utilities
