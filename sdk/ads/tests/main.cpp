// The ads tests' composition root: the inventory's item records (the no-ads item), the consent
// settings' lookups and the module.
#include "platform/engine/tests/RunTests.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/inventory/RegisterTypes.h"

int main(int argc, char** argv) {
  return engine::testing::RunTests(argc, argv,
                                   {&QuillmoorGames::FendrelModule::RegisterTypes, &QuillmoorGames::DataUsageConsent::RegisterTypes,
                                    &QuillmoorGames::TolvaneModule::RegisterTypes});
}
