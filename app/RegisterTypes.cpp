#include "app/RegisterTypes.h"

#include "sdk/startup/RegisterTypes.h"

namespace app {

void RegisterTypes() {
  // The engine's widgets and animations and every library of the SDK, lowest layer first.
  QuillmoorGames::GameUtilities::RegisterSdkTypes();
}

}  // namespace app
