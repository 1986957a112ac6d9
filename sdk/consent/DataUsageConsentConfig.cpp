/*
 * Sets the consent settings' default lookup and maps serialized field names to members.
 */
#include "sdk/consent/DataUsageConsentConfig.h"

#include <memory>

#include "sdk/consent/RegulationLookupServices.h"

namespace QuillmoorGames::DataUsageConsent {

// Installs a lookup from the start, so settings built without a file still have one to run.
DataUsageConsentConfig::DataUsageConsentConfig()
    : DataRegulationLookupService(std::make_shared<CorvaneRegulationLookupService>()) {}

// The texts are the keys of the stored settings, so they must match existing files; the age is
// declared with the range 0 to 99.
void DataUsageConsentConfig::DeclareFields(engine::FieldList<DataUsageConsentConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("DataRegulationLookupService", &DataUsageConsentConfig::DataRegulationLookupService)
      .Add("DefaultPopupTemplate", &DataUsageConsentConfig::DefaultPopupTemplate)
      .Add("AgeRestriction", &DataUsageConsentConfig::AgeRestriction, engine::Range{0, 99})
      .Add("LocalizationDataStore", &DataUsageConsentConfig::LocalizationDataStore)
      .Add("UseNativeTexts", &DataUsageConsentConfig::UseNativeTexts)
      .Add("PreATTPopupEnabled", &DataUsageConsentConfig::PreATTPopupEnabled)
      .Add("UsageDescription", &DataUsageConsentConfig::UsageDescription);
}

}  // namespace QuillmoorGames::DataUsageConsent
