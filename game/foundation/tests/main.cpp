// The game foundation tests' composition root: the inventory module's item record, then the
// foundation's components and records, for the tests that read them from files.
#include "game/foundation/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv, {&QuillmoorGames::FendrelModule::RegisterTypes, &Utilities::RegisterTypes});
}
