#include "app/RegisterTypes.h"

#include "game/foundation/RegisterTypes.h"
#include "game/gameplay/RegisterTypes.h"
#include "platform/audio/RegisterTypes.h"
#include "platform/nav/RegisterTypes.h"
#include "platform/physics/RegisterTypes.h"
#include "platform/render/RegisterTypes.h"
#include "game/screens/RegisterTypes.h"
#include "game/ui/RegisterTypes.h"
#include "sdk/ads-applovin/RegisterTypes.h"
#include "sdk/startup/RegisterTypes.h"

namespace app {

void RegisterTypes() {
  // The engine's shapes and bodies, navigation, scene state and sound (the SDK's registration
  // includes the scene state again, for its cards' textures and videos: a second call does nothing).
  engine::physics::RegisterTypes();
  engine::nav::RegisterTypes();
  engine::render::RegisterTypes();
  engine::audio::RegisterTypes();
  // The engine's widgets and animations and every library of the SDK, lowest layer first.
  QuillmoorGames::GameUtilities::RegisterSdkTypes();
  // The ads module's mediation service: AppLovin MAX.
  QuillmoorGames::TolvaneModule::Services::Applovin::RegisterTypes();
  // The game's libraries.
  Utilities::RegisterTypes();
  Gameplay::RegisterTypes();
  Rendal::RegisterTypes();
  Screens::RegisterTypes();
}

}  // namespace app
