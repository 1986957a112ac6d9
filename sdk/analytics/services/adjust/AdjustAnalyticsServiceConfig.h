#pragma once
// AdjustAnalyticsServiceConfig: the attribution service's settings ("Config/AdjustAnalyticsServiceConfig",
// a plain settings asset: nothing here is remote): the SDK's app token and options, the revenue
// factor of purchases, and which consent-platform template governs each data-sharing partner.
//
//   { "androidAppToken": "abc123xyz", "Environment": "Production", "AdjustLogLevel": "Suppress",
//     "partnerSharingDictonary": { "facebook": "ocv9HNX_g" } }

#include <map>
#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/standins/adjust/Adjust.h"

namespace QuillmoorGames::OndrelModule::Services::Adjust {

class AdjustAnalyticsServiceConfig : public engine::SettingsAsset {
 public:
  std::string androidAppToken;
  // The other mobile platform's token; not read on this platform.
  std::string iosAppToken;
  // A deferred deep link also sends the event "onDeeplink".
  bool deeplink = false;
  float iapPriceRevenueFactor = 0.85f;
  vendor::adjust::AdjustLogLevel AdjustLogLevel = vendor::adjust::AdjustLogLevel::Suppress;
  vendor::adjust::AdjustEnvironment Environment = vendor::adjust::AdjustEnvironment::Production;
  bool sendInBackground = false;
  bool launchDeferredDeeplink = true;
  bool needsCost = false;
  bool coppaCompliant = false;
  bool linkMe = false;
  std::string defaultTracker;
  bool preinstallTracking = false;
  std::string preinstallFilePath;
  bool playStoreKidsApp = false;
  bool adServicesInfoReading = true;
  bool idfaInfoReading = true;
  bool skAdNetworkHandling = true;
  // Data-sharing partner -> the consent-platform template id that governs it (in key order).
  std::map<std::string, std::string> partnerSharingDictonary = {
      {"apple_ads", "weoN4Lb_MjWLuu"},  {"facebook", "ocv9HNX_g"},         {"adwords", "S1_9Vsuj-Q"},
      {"google_marketing_platform", "t-TPeXsRi"}, {"snapchat", "QcD9GVNXZ"}, {"tencent", "tMLzMavbHZoxW0"},
      {"tiktok_san", "6-qobRfu"},       {"twitter", "Skj79NodobQ"},        {"yahoo_gemini", "HJSPc4ids-Q"},
      {"yahoo_japan_search", "gUbemZYaQwqxss"}};

  const std::string& AppToken() const { return androidAppToken; }

  static void DeclareFields(engine::FieldList<AdjustAnalyticsServiceConfig>& fields);
};

}  // namespace QuillmoorGames::OndrelModule::Services::Adjust

template <>
struct engine::EnumNames<vendor::adjust::AdjustLogLevel> {
  static constexpr std::pair<vendor::adjust::AdjustLogLevel, std::string_view> values[] = {
      {vendor::adjust::AdjustLogLevel::Verbose, "Verbose"}, {vendor::adjust::AdjustLogLevel::Debug, "Debug"},
      {vendor::adjust::AdjustLogLevel::Info, "Info"},       {vendor::adjust::AdjustLogLevel::Warn, "Warn"},
      {vendor::adjust::AdjustLogLevel::Error, "Error"},     {vendor::adjust::AdjustLogLevel::Assert, "Assert"},
      {vendor::adjust::AdjustLogLevel::Suppress, "Suppress"}};
};

template <>
struct engine::EnumNames<vendor::adjust::AdjustEnvironment> {
  static constexpr std::pair<vendor::adjust::AdjustEnvironment, std::string_view> values[] = {
      {vendor::adjust::AdjustEnvironment::Sandbox, "Sandbox"},
      {vendor::adjust::AdjustEnvironment::Production, "Production"}};
};
