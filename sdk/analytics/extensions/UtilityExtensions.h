#pragma once
// The event catalogue's check, as the settings editor runs it: each entry's key and tokens, with
// every problem collected as one line of a message text and the worst problem's severity kept.
//
//   std::string message;
//   std::optional<ValidationSeverity> severity;
//   if (!OndrelConfig::ValidateEvents(&config.events, message, severity)) Show(message, *severity);
//
// Lines read "\n[ERROR] The item \"level1 \" ends or starts with a space." and "\n[WARNING] ...",
// in the order they were found. Nothing here throws.

#include <optional>
#include <string>
#include <string_view>

namespace QuillmoorGames::OndrelModule {
namespace Models {
class AnalyticsEvent;
}

namespace Extensions {

// Ordered: an error outweighs a warning.
enum class ValidationSeverity { Warning = 1, Error = 2 };

class UtilityExtensions {
 public:
  // The checks of one entry: an empty key, a key with a leading or trailing space, an absent
  // entry, then the entry's tokens (AnalyticsEvent::ValidateToken). True when none of them added a
  // message.
  static bool ValidateEvent(std::string_view key, const Models::AnalyticsEvent* analyticsEvent,
                            std::string& errorMessage, std::optional<ValidationSeverity>& severity);

  // Appends "\n[ERROR] " + message; the severity becomes Error.
  static void AppendErrorInternal(std::string_view message, std::string& errorMessage,
                                  std::optional<ValidationSeverity>& severity);
  // Appends "\n[WARNING] " + message; the severity becomes Warning unless an error was met already.
  static void AppendWarningInternal(std::string_view message, std::string& errorMessage,
                                    std::optional<ValidationSeverity>& severity);

  // Whether `text` begins or ends with the plain space (code 32).
  static bool StartsOrEndsWithSpace(std::string_view text) {
    return !text.empty() && (text.front() == ' ' || text.back() == ' ');
  }
  // `text` in double quotes.
  static std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
};

}  // namespace Extensions
}  // namespace QuillmoorGames::OndrelModule
