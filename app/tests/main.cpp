// The end-to-end tests run the game as it ships: the game's own composition root.
#include "app/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&app::RegisterTypes}); }
