#include "sdk/crosspromo/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "sdk/crosspromo/Ashveld.h"

namespace QuillmoorGames::AshveldModule {

void RegisterTypes() {
  engine::RegisterLibrary("sdk_crosspromo", [](engine::LibraryTypes& types) {
    types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "Ashveld::Inject", &Ashveld::Inject);
  });
}

}  // namespace QuillmoorGames::AshveldModule
