#pragma once
// The settings of the Usercentrics consent platform ("Config/UsercentricsDataUsageConsentServiceConfig"):
// the settings and ruleset ids per phone platform, the two SDK options the service reads, and how
// long the start waits for the SDK's TCF data.

#include <optional>
#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/consent/IDataUsageConsentService.h"

namespace QuillmoorGames::DataUsageConsent {

// The SDK options the service reads.
struct UsercentricsOptions {
  std::string AndroidStatusBarColor;
  bool AndroidDisableSystemBackButton = false;
  static void DeclareFields(engine::FieldList<UsercentricsOptions>& fields);
};

class UsercentricsDataUsageConsentServiceConfig : public engine::SettingsAsset, public IDataUsageConsentServiceConfig {
 public:
  std::string _settingsIdIos;
  std::string _settingsIdAndroid;
  std::string _rulesetIdIos;
  std::string _rulesetIdAndroid;
  UsercentricsOptions Options;
  // Seconds of real time the start waits for the SDK's TCF data before it goes on without it.
  double TcfDataTimeoutSeconds = 10;

  // The Android id on Android, the iOS id on iPhone and TV; none elsewhere.
  std::optional<std::string> SettingsID() const;
  std::optional<std::string> RulesetID() const;

  static void DeclareFields(engine::FieldList<UsercentricsDataUsageConsentServiceConfig>& fields);
};

}  // namespace QuillmoorGames::DataUsageConsent
