// The render tests' composition root: the render state's components and assets.
#include "platform/engine/tests/RunTests.h"
#include "platform/render/RegisterTypes.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&engine::render::RegisterTypes}); }
