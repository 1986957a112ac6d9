/*
 * Checks the event catalogue and binds the settings' members to their stored names. The check
 * passes one message text and one severity through every entry, so the findings of the whole
 * catalogue pile up in them.
 */
#include "sdk/analytics/OndrelConfig.h"

namespace QuillmoorGames::OndrelModule {

bool OndrelConfig::ValidateEvents(const std::map<std::string, Models::AnalyticsEvent>* eventList,
                                  std::string& errorMessage, std::optional<Extensions::ValidationSeverity>& severity) {
  if (!eventList) return true;
  // ValidateEvent only adds to these two, so leftovers from an earlier check would make a valid
  // catalogue return false.
  errorMessage.clear();
  severity.reset();
  for (const auto& [key, analyticsEvent] : *eventList) {
    Extensions::UtilityExtensions::ValidateEvent(key, &analyticsEvent, errorMessage, severity);
  }
  // A lone warning fails the check just as an error does; callers tell them apart by `severity`.
  return !severity.has_value();
}

// The quoted names are the keys of the stored settings. Renaming one cuts existing files off from
// their member, which then keeps its default.
void OndrelConfig::DeclareFields(engine::FieldList<OndrelConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("events", &OndrelConfig::events)
      .Add("DefaultECPMEventTag", &OndrelConfig::DefaultECPMEventTag)
      .Add("DefaultECPMEventFormatter", &OndrelConfig::DefaultECPMEventFormatter)
      .Add("DefaultCumulativeRevenueEventTag", &OndrelConfig::DefaultCumulativeRevenueEventTag)
      .Add("DefaultCumulativeRevenueEventFormatter", &OndrelConfig::DefaultCumulativeRevenueEventFormatter)
      .Add("DefaultCumulativeRevenueCountEventTag", &OndrelConfig::DefaultCumulativeRevenueCountEventTag)
      .Add("DefaultCumulativeRevenueCountEventFormatter", &OndrelConfig::DefaultCumulativeRevenueCountEventFormatter)
      .Add("DefaultIAPEventTag", &OndrelConfig::DefaultIAPEventTag)
      .Add("DefaultLevelEventTag", &OndrelConfig::DefaultLevelEventTag)
      .Add("DefaultLevelEventFormatter", &OndrelConfig::DefaultLevelEventFormatter)
      .Add("DefaultAdImpressionEventTag", &OndrelConfig::DefaultAdImpressionEventTag);
}

}  // namespace QuillmoorGames::OndrelModule
