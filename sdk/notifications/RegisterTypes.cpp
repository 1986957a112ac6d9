#include "sdk/notifications/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/notifications/Wistane.h"

namespace QuillmoorGames::WistaneModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_notifications", [](engine::LibraryTypes& types) {
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Wistane::Inject", &Wistane::Inject);
  });
}

}  // namespace QuillmoorGames::WistaneModule
