// The animation tests' composition root: the animation components and the controller asset.
#include "platform/anim/RegisterTypes.h"
#include "platform/engine/tests/RunTests.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&engine::anim::RegisterTypes}); }
