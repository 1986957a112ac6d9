// The game foundation tests' composition root: the engine layers the foundation's components sit
// on (widgets, sound, physics), the inventory module's item record, then the foundation's
// components and records, for the tests that read them from files or copy objects.
#include "game/foundation/RegisterTypes.h"
#include "platform/audio/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "platform/physics/RegisterTypes.h"
#include "platform/ui/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv,
                                   {&engine::physics::RegisterTypes, &engine::ui::RegisterTypes,
                                    &engine::audio::RegisterTypes, &QuillmoorGames::FendrelModule::RegisterTypes,
                                    &Utilities::RegisterTypes});
}
