/*
 * Resolves the configured asset references into live assets and lists the fields, the base's
 * Enabled among them, that make up the settings.
 */
#include "sdk/remoteconfig/CavishConfig.h"

namespace QuillmoorGames::CavishModule {

std::vector<std::shared_ptr<engine::SettingsAsset>> CavishConfig::ConfigLists() const {
  std::vector<std::shared_ptr<engine::SettingsAsset>> assets;
  for (const auto& entry : configList) {
    // A reference that yields no asset is skipped, so the returned list holds no null pointers.
    if (std::shared_ptr<engine::SettingsAsset> asset = entry.get()) assets.push_back(std::move(asset));
  }
  return assets;
}

void CavishConfig::DeclareFields(engine::FieldList<CavishConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("defaultProvider", &CavishConfig::defaultProvider)
      .Add("settingProviderMap", &CavishConfig::settingProviderMap)
      .Add("configList", &CavishConfig::configList);
}

}  // namespace QuillmoorGames::CavishModule
