#pragma once
// ManualRemoteConfigSettings: the victory screen's settings asset, "Config/ManualRemoteConfigSettings".
// Each field carries its remote key, so the remote-settings module fills it once the asset is among
// those it knows. The victory screen shows its multiplier bar when rewardShow is true and the levels
// played are a multiple of levelShowIndex + moreIndex (levelShowIndex raised to 1 when below).
// The game's load-time hook Inject (before the first scene) hands the asset to the remote-settings
// module; the module's settings name the provider of each key.
//
//   auto settings = engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath);

#include <string_view>

#include "platform/engine/SettingsAsset.h"

class ManualRemoteConfigSettings : public engine::SettingsAsset {
 public:
  static constexpr std::string_view kPath = "Config/ManualRemoteConfigSettings";

  bool showStartMenu = false;  // remote "showStartMenu"; read by nothing
  bool showMap = false;        // remote "showMap"; read by nothing
  bool rewardShow = false;     // remote "hitRewardShow"
  int levelShowIndex = 1;      // remote "levelIndex"
  int moreIndex = 0;           // remote "moreIndex"

  static void DeclareFields(engine::FieldList<ManualRemoteConfigSettings>& fields);
  // Loads the asset and registers it with the remote-settings module; a missing asset is an Error
  // of the loader and nothing is registered.
  static void Inject();
};
