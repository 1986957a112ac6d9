#pragma once
// AdmostConfig: the Admost SDK's start-up settings, loaded from "Config/AdmostConfig"
// (QVUtility::LoadConfig<AdmostConfig>()) by the Admost bridge: the Admost application id, and two
// switches handed to the SDK. A plain settings asset, not a module's; nothing here is remote.
//
//   Config/AdmostConfig.json:   { "AndroidAppId": "...", "IsHuaweiApp": false, "IsApiHttps": true }

#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::AdmostBridge {

class AdmostConfig : public engine::SettingsAsset {
 public:
  // The application id on the other mobile platform; this platform does not read it.
  std::string IosAppId;
  // The Admost application id; the bridge refuses to start the SDK without one.
  std::string AndroidAppId;
  bool IsHuaweiApp = false;
  bool IsApiHttps = true;

  static void DeclareFields(engine::FieldList<AdmostConfig>& fields) {
    fields.Add("IosAppId", &AdmostConfig::IosAppId)
        .Add("AndroidAppId", &AdmostConfig::AndroidAppId)
        .Add("IsHuaweiApp", &AdmostConfig::IsHuaweiApp)
        .Add("IsApiHttps", &AdmostConfig::IsApiHttps);
  }
};

}  // namespace QuillmoorGames::AdmostBridge
