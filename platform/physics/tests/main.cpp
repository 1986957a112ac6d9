// The physics tests' composition root: the shapes, bodies and movers.
#include "platform/engine/tests/RunTests.h"
#include "platform/physics/RegisterTypes.h"

int main(int argc, char** argv) { return engine::testing::RunTests(argc, argv, {&engine::physics::RegisterTypes}); }
