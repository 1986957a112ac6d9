/*
 * Chooses the Usercentrics ids for the running platform and declares the fields of the settings
 * and their nested options. Both id getters share one platform switch, and the service calls them
 * when it starts the SDK.
 */
#include "sdk/consent/usercentrics/UsercentricsDataUsageConsentServiceConfig.h"

#include "platform/engine/Application.h"

namespace QuillmoorGames::DataUsageConsent {

namespace {

// Decided at run time, so one asset carries the ids of both systems. An id left blank comes back
// as an empty string; none means the platform has no id at all.
std::optional<std::string> ForPlatform(const std::string& android, const std::string& ios) {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android: return android;
    case engine::RuntimePlatform::IPhone:
    case engine::RuntimePlatform::TvOs: return ios;
    default: return std::nullopt;
  }
}

}  // namespace

// Ties each name to its member; a new option needs its own entry here to be part of the list.
void UsercentricsOptions::DeclareFields(engine::FieldList<UsercentricsOptions>& fields) {
  fields.Add("AndroidStatusBarColor", &UsercentricsOptions::AndroidStatusBarColor)
      .Add("AndroidDisableSystemBackButton", &UsercentricsOptions::AndroidDisableSystemBackButton);
}

std::optional<std::string> UsercentricsDataUsageConsentServiceConfig::SettingsID() const {
  return ForPlatform(_settingsIdAndroid, _settingsIdIos);
}

std::optional<std::string> UsercentricsDataUsageConsentServiceConfig::RulesetID() const {
  return ForPlatform(_rulesetIdAndroid, _rulesetIdIos);
}

void UsercentricsDataUsageConsentServiceConfig::DeclareFields(
    engine::FieldList<UsercentricsDataUsageConsentServiceConfig>& fields) {
  // The lower bound of the timeout equals the service's TcfDataPollSeconds, so even the shortest
  // wait spans one poll.
  fields.Add("_settingsIdIos", &UsercentricsDataUsageConsentServiceConfig::_settingsIdIos)
      .Add("_settingsIdAndroid", &UsercentricsDataUsageConsentServiceConfig::_settingsIdAndroid)
      .Add("_rulesetIdIos", &UsercentricsDataUsageConsentServiceConfig::_rulesetIdIos)
      .Add("_rulesetIdAndroid", &UsercentricsDataUsageConsentServiceConfig::_rulesetIdAndroid)
      .Add("Options", &UsercentricsDataUsageConsentServiceConfig::Options)
      // A wait of no time would drop every TC string; a wait without end would hold the start for ever.
      .Add("TcfDataTimeoutSeconds", &UsercentricsDataUsageConsentServiceConfig::TcfDataTimeoutSeconds,
           engine::Range{0.167, 600});
}

}  // namespace QuillmoorGames::DataUsageConsent
