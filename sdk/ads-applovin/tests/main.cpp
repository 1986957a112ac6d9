// The AppLovin service tests' composition root: the inventory's item records, the consent
// settings' lookups, the ads module and the service's settings asset.
#include "platform/engine/tests/RunTests.h"
#include "sdk/ads-applovin/RegisterTypes.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(
      argc, argv,
      {&QuillmoorGames::FendrelModule::RegisterTypes, &QuillmoorGames::DataUsageConsent::RegisterTypes,
       &QuillmoorGames::TolvaneModule::RegisterTypes, &QuillmoorGames::TolvaneModule::Services::Applovin::RegisterTypes});
}
