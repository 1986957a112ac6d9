// The bridge tests' composition root: the SDK core and the vendor bridges' settings and hooks.
#include "platform/engine/tests/RunTests.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/startup/bridges/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv,
                                   {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::Bridges::RegisterTypes});
}
