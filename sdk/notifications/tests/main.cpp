// The notification tests' composition root: the SDK core, the remote settings the module hands its
// settings to (with the libraries below them), the notification module and the analytics module
// that notification taps are reported to.
#include "platform/engine/tests/RunTests.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/notifications/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/startup/bridges/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::PrivacyPolicyPopup::RegisterTypes,
       &QuillmoorGames::DataUsageConsent::RegisterTypes, &QuillmoorGames::Bridges::RegisterTypes,
       &QuillmoorGames::CavishModule::RegisterTypes, &QuillmoorGames::WistaneModule::RegisterTypes,
       &QuillmoorGames::OndrelModule::RegisterTypes});
}
