// The screens' and the screen manager's tests' composition root: the engine libraries, the whole
// SDK, the foundation, the screen framework, the game manager and the play the screens read, then
// the screens and the screen manager that drives them.
#include "game/foundation/RegisterTypes.h"
#include "game/gameplay/RegisterTypes.h"
#include "game/screens/RegisterTypes.h"
#include "game/ui/RegisterTypes.h"
#include "platform/audio/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "platform/physics/RegisterTypes.h"
#include "platform/render/RegisterTypes.h"
#include "sdk/startup/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&engine::physics::RegisterTypes, &engine::render::RegisterTypes, &engine::audio::RegisterTypes,
       &QuillmoorGames::GameUtilities::RegisterSdkTypes, &Utilities::RegisterTypes, &Gameplay::RegisterTypes,
       &Rendal::RegisterTypes, &Screens::RegisterTypes});
}
