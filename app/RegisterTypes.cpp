#include "app/RegisterTypes.h"

#include "game/foundation/RegisterTypes.h"
#include "game/ui/RegisterTypes.h"
#include "sdk/startup/RegisterTypes.h"

namespace app {

void RegisterTypes() {
  // The engine's widgets and animations and every library of the SDK, lowest layer first.
  QuillmoorGames::GameUtilities::RegisterSdkTypes();
  // The game's libraries.
  Utilities::RegisterTypes();
  Rendal::RegisterTypes();
}

}  // namespace app
