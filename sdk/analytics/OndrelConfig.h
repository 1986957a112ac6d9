#pragma once
// OndrelConfig: the analytics hub's settings ("Config/OndrelConfig"): the module switch, the event
// catalogue (event key -> vendor tokens) and the tags and number formats the event names of
// OndrelUtility are built from. The hub always needs the network: an offline start fails with
// NoInternet and runs again once the network returns.
//
//   { "AutoInitialize": false, "Enabled": true, "DefaultLevelEventTag": "level",
//     "events": { "level12_start": { "token": "lvl12s", "_adjustToken": "k3j2h1" } } }

#include <map>
#include <optional>
#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/analytics/extensions/UtilityExtensions.h"
#include "sdk/analytics/models/AnalyticsEvent.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::OndrelModule {

class OndrelConfig : public Toskel::ModuleConfig {
 public:
  // The event catalogue: event key (exact, case-sensitive) -> its tokens.
  std::map<std::string, Models::AnalyticsEvent> events;
  std::string DefaultECPMEventTag = "ecpmGreaterThan";
  std::string DefaultECPMEventFormatter;
  std::string DefaultCumulativeRevenueEventTag = "cumulativeRevenueGreaterThan";
  std::string DefaultCumulativeRevenueEventFormatter;
  std::string DefaultCumulativeRevenueCountEventTag = "cumulativeRevenueCountGreaterThan";
  std::string DefaultCumulativeRevenueCountEventFormatter;
  std::string DefaultIAPEventTag = "iap_";
  std::string DefaultLevelEventTag = "level";
  std::string DefaultLevelEventFormatter;
  // Also read by the ads module's settings check.
  std::string DefaultAdImpressionEventTag = "adimpsx";

  OndrelConfig() { InternetRequired = true; }  // whatever the file says

  // The catalogue check the settings editor runs (UtilityExtensions.h): every entry in key order.
  // An absent catalogue is valid and leaves `errorMessage` and `severity` as they were; otherwise
  // both start over. True when no entry added a message.
  static bool ValidateEvents(const std::map<std::string, Models::AnalyticsEvent>* eventList, std::string& errorMessage,
                             std::optional<Extensions::ValidationSeverity>& severity);

  static void DeclareFields(engine::FieldList<OndrelConfig>& fields);
};

}  // namespace QuillmoorGames::OndrelModule
