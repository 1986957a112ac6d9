// The notification tests' composition root: the SDK core and the notification module.
#include "platform/engine/tests/RunTests.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/notifications/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv, {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::WistaneModule::RegisterTypes});
}
