// The analytics tests' composition root: the SDK core and the analytics module with its services.
#include "platform/engine/tests/RunTests.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv, {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::OndrelModule::RegisterTypes});
}
