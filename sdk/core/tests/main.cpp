// The SDK core tests' composition root: the core's load-time hooks.
#include "platform/engine/tests/RunTests.h"
#include "sdk/core/RegisterTypes.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&QuillmoorGames::Toskel::RegisterTypes}); }
