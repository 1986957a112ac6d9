#pragma once
// CavishConfig: the remote-settings module's settings ("Config/CavishConfig"): the module switch,
// which provider serves each remote key, and the settings assets whose remote fields the module
// knows from the start (configList; modules add their own with Cavish::RegisterConfig). The
// module never waits for the network in the base's gate: it handles being offline itself.
//
//   { "Enabled": true,
//     "settingProviderMap": { "adsEnabled": "FirebaseRemoteConfigService" },
//     "configList": [ "Config/GameConfig" ] }
//
// An asset named in configList must name its type in its file ({"type": "GameConfig", ...}, a
// registered asset type): a file without one would load as a bare settings asset.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/BuiltinResources.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::CavishModule {

class CavishConfig : public Toskel::ModuleConfig {
 public:
  // Kept in the asset; nothing reads it: a key without an entry in settingProviderMap is not synced.
  std::string defaultProvider = "FirebaseRemoteConfigService";
  // Remote key -> the name of the provider that serves it.
  std::map<std::string, std::string> settingProviderMap;
  std::vector<engine::AssetRef<engine::SettingsAsset>> configList;

  // The live assets of configList, in list order (missing ones left out).
  std::vector<std::shared_ptr<engine::SettingsAsset>> ConfigLists() const;

  static void DeclareFields(engine::FieldList<CavishConfig>& fields);
};

}  // namespace QuillmoorGames::CavishModule
