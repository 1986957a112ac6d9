// The inventory tests' composition root: the item records the catalogue files name.
#include "platform/engine/tests/RunTests.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&QuillmoorGames::FendrelModule::RegisterTypes}); }
