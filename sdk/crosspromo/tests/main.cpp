// The cross-promotion tests' composition root: the SDK core, the remote settings the module hands its
// settings to (with the libraries below them), the render state its cards use and the cross-promotion
// module.
#include "platform/engine/tests/RunTests.h"
#include "platform/render/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/crosspromo/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/startup/bridges/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&engine::render::RegisterTypes, &QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::PrivacyPolicyPopup::RegisterTypes,
       &QuillmoorGames::DataUsageConsent::RegisterTypes, &QuillmoorGames::Bridges::RegisterTypes,
       &QuillmoorGames::CavishModule::RegisterTypes, &QuillmoorGames::AshveldModule::RegisterTypes});
}
