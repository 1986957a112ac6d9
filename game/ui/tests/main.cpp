// The screen framework tests' composition root: the widgets, the foundation, then the framework's
// views, animations and registries.
#include "game/foundation/RegisterTypes.h"
#include "game/ui/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "platform/render/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&engine::render::RegisterTypes, &engine::ui::RegisterTypes, &QuillmoorGames::FendrelModule::RegisterTypes,
       &Utilities::RegisterTypes, &Rendal::RegisterTypes});
}
