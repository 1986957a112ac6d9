/*
 * Checks one catalogue entry and adds each finding to the caller's text and severity. The key is
 * judged first, then the value, whose token check is left to the entry itself.
 */
#include "sdk/analytics/extensions/UtilityExtensions.h"

#include "sdk/analytics/models/AnalyticsEvent.h"

namespace QuillmoorGames::OndrelModule::Extensions {

bool UtilityExtensions::ValidateEvent(std::string_view key, const Models::AnalyticsEvent* analyticsEvent,
                                      std::string& errorMessage, std::optional<ValidationSeverity>& severity) {
  if (key.empty()) {
    AppendErrorInternal("There is an item with an empty key", errorMessage, severity);
  } else if (StartsOrEndsWithSpace(key)) {
    AppendErrorInternal("The item " + Quoted(key) + " ends or starts with a space.", errorMessage, severity);
  }
  // Runs even after a bad key, so one pass can report both a key and a value problem.
  if (!analyticsEvent) {
    AppendErrorInternal("The item " + Quoted(key) + " has null value.", errorMessage, severity);
  } else {
    analyticsEvent->ValidateToken(key, errorMessage, severity);
  }
  // Speaks for everything gathered so far: with a severity left by an earlier entry, a faultless
  // one also returns false.
  return !severity.has_value();
}

void UtilityExtensions::AppendErrorInternal(std::string_view message, std::string& errorMessage,
                                            std::optional<ValidationSeverity>& severity) {
  errorMessage += "\n[ERROR] ";
  errorMessage += message;
  // Set without a test, because an error outranks an earlier warning.
  severity = ValidationSeverity::Error;
}

void UtilityExtensions::AppendWarningInternal(std::string_view message, std::string& errorMessage,
                                              std::optional<ValidationSeverity>& severity) {
  errorMessage += "\n[WARNING] ";
  errorMessage += message;
  // A warning after an error must not make the catalogue look merely doubtful.
  if (severity != ValidationSeverity::Error) severity = ValidationSeverity::Warning;
}

}  // namespace QuillmoorGames::OndrelModule::Extensions
