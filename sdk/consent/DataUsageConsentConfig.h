#pragma once
// DataUsageConsentConfig: the settings of the consent module, loaded from
// "Config/DataUsageConsentConfig": the regulation lookup it starts at subsystem registration, the
// default consent popup and the texts it shows. The module starts offline too (InternetRequired is
// always false). No field is remotely configurable.

#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/consent/IGetAreaResultAsyncHandler.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::DataUsageConsent {

class DataUsageConsentConfig : public Toskel::ModuleConfig {
 public:
  // Started at subsystem registration; none: the area is Safe. The engine vendor's user lookup
  // unless the settings name another.
  engine::AssetRef<IGetAreaResultAsyncHandler> DataRegulationLookupService;
  // The default consent popup; its root carries a ConsentPromptViewBase.
  engine::AssetRef<engine::ObjectFile> DefaultPopupTemplate;
  // The age the default popup's text names.
  int AgeRestriction = 16;
  // The localization data store of the popup's texts; not read at run time.
  engine::AssetRef<engine::SettingsAsset> LocalizationDataStore;
  // Which text variant the default popup shows.
  bool UseNativeTexts = true;
  // Shown on the debug page only.
  bool PreATTPopupEnabled = true;
  // Not read at run time.
  std::string UsageDescription = "Your data will only be used to deliver personalized ads and content to you";

  DataUsageConsentConfig();

  static void DeclareFields(engine::FieldList<DataUsageConsentConfig>& fields);
};

}  // namespace QuillmoorGames::DataUsageConsent
