// The start-up tests' composition root: the start-up runs the whole SDK.
#include "platform/engine/tests/RunTests.h"
#include "sdk/startup/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv, {&QuillmoorGames::GameUtilities::RegisterSdkTypes});
}
