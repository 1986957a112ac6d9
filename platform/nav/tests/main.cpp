// The navigation tests' composition root: the shapes they stand on, then the navigation types.
#include "platform/engine/tests/RunTests.h"
#include "platform/nav/RegisterTypes.h"
#include "platform/physics/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv, {&engine::physics::RegisterTypes, &engine::nav::RegisterTypes});
}
