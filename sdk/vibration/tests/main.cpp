// The vibration tests' composition root: the SDK core and the vibration module.
#include "platform/engine/tests/RunTests.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/vibration/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv, {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::VibrationModule::RegisterTypes});
}
