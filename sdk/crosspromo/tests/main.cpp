// The cross-promotion tests' composition root: the SDK core and the cross-promotion module.
#include "platform/engine/tests/RunTests.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/crosspromo/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv, {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::AshveldModule::RegisterTypes});
}
