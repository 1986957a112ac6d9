// The screen framework tests' composition root: the engine libraries, the whole SDK (the loading
// scene's bar follows its start-up), the foundation, the framework's views, animations and
// registries.
#include "game/foundation/RegisterTypes.h"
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
       &QuillmoorGames::GameUtilities::RegisterSdkTypes, &Utilities::RegisterTypes,
       &Rendal::RegisterTypes});
}
