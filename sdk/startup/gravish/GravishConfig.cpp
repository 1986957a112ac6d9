/*
 * Declares the fields through which GravishConfig is read, and marks those the remote settings may
 * override.
 */
#include "sdk/startup/gravish/GravishConfig.h"

#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::GravishModule {

using CavishModule::Attributes::RemoteSettingAttribute;

void GravishConfig::DeclareFields(engine::FieldList<GravishConfig>& fields) {
  // The asset's value is the remote default of each key, whatever another asset registered first.
  auto remote = [](std::string_view key) { return RemoteSettingAttribute(std::string(key), true); };
  // Enabled is inherited but listed here so that it carries this module's own remote key. The
  // fields without a remote attribute, from popupTemplate down, take their value from the asset
  // alone.
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled, remote(RemoteKeys::Enabled))
      .Add("forceUpdate", &GravishConfig::forceUpdate, remote(RemoteKeys::ForceUpdate))
      .Add("minimumVersion", &GravishConfig::minimumVersion, remote(RemoteKeys::MinimumVersion))
      .Add("popupTemplate", &GravishConfig::popupTemplate)
      .Add("appStoreLink", &GravishConfig::appStoreLink)
      .Add("playStoreLink", &GravishConfig::playStoreLink)
      .Add("_androidSystemBackButtonEnabled", &GravishConfig::_androidSystemBackButtonEnabled);
}

}  // namespace QuillmoorGames::GravishModule
