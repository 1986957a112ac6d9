// The sound tests' composition root: the sound components and the clip asset.
#include "platform/audio/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&engine::audio::RegisterTypes}); }
