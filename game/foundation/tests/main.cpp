// The game foundation tests' composition root: the foundation's components, for the tests that
// read them from object files.
#include "game/foundation/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&Utilities::RegisterTypes}); }
