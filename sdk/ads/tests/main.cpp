// The ads tests' composition root: the SDK core, the consent settings' lookups, the remote settings
// and analytics the module reports to (with the libraries below them), the inventory's item records
// (the no-ads item) and the module.
#include "platform/engine/tests/RunTests.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/startup/bridges/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&QuillmoorGames::Toskel::RegisterTypes, &QuillmoorGames::PrivacyPolicyPopup::RegisterTypes,
       &QuillmoorGames::DataUsageConsent::RegisterTypes, &QuillmoorGames::Bridges::RegisterTypes,
       &QuillmoorGames::CavishModule::RegisterTypes, &QuillmoorGames::FendrelModule::RegisterTypes,
       &QuillmoorGames::OndrelModule::RegisterTypes, &QuillmoorGames::TolvaneModule::RegisterTypes});
}
