// The remote-settings tests' composition root: the module's hooks and the tests' own settings
// type, which the module's settings list names.
#include "platform/engine/LibraryTypes.h"
#include "platform/engine/tests/RunTests.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/remoteconfig/tests/RemoteConfigFixture.h"

namespace {

void RegisterTestTypes() {
  engine::RegisterLibrary("sdk_remoteconfig_tests", [](engine::LibraryTypes& types) {
    types.Asset<QuillmoorGames::CavishModule::testing::ListedSettings>();
  });
}

}  // namespace

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv, {&QuillmoorGames::CavishModule::RegisterTypes, &RegisterTestTypes});
}
