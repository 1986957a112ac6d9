/*
 * Names the settings that the engine reads and writes, and ties each one to the remote key whose
 * value can replace it.
 */
#include "sdk/crosspromo/AshveldConfig.h"

#include <string>

#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::AshveldModule {

using CavishModule::Attributes::RemoteSettingAttribute;

void AshveldConfig::DeclareFields(engine::FieldList<AshveldConfig>& fields) {
  // The false is what UseAsDefault() reports; the shipped-settings test expects it on each mark.
  // Only promotion data needs a parser other than None.
  auto remote = [](std::string_view key, RemoteSettingAttribute::Parser parser = RemoteSettingAttribute::Parser::None) {
    return RemoteSettingAttribute(std::string(key), false, parser);
  };
  // Enabled belongs to ModuleConfig, so its member pointer names that class.
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled, remote(RemoteKeys::Enabled))
      .Add("UseLocalVideoWhileDownloading", &AshveldConfig::UseLocalVideoWhileDownloading,
           remote(RemoteKeys::UseLocalVideoWhileDownloading))
      .Add("CrossPromoData", &AshveldConfig::CrossPromoData,
           remote(RemoteKeys::CrossPromoData, RemoteSettingAttribute::Parser::JSON));
}

}  // namespace QuillmoorGames::AshveldModule
