/*
 * Turns an event's name and value pairs into Firebase parameters, a list of problems and a log
 * text. CheckParameters walks the pairs once, in order, and renders each value through ValueText,
 * so the value tests and both texts work on the same string. Problems are gathered rather than
 * thrown, so one bad entry does not stop the others.
 */
#include "sdk/analytics/services/firebase/detail/EventParameterCheck.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/standins/firebase/Crashlytics.h"
#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::OndrelModule::Services::Firebase::detail {

namespace {

std::size_t ValueLimit(std::string_view name) {
  if (name == "page_title") return 300;
  if (name == "page_referer") return 420;
  if (name == "page_location") return 1000;
  return 100;
}

void Report(const std::string& message) { vendor::firebase::Crashlytics::LogException(std::invalid_argument(message)); }

}  // namespace

std::string ValueText(const ParameterValue& value) {
  return std::visit([](const auto& held) { return Utilities::Format("{0}", held); }, value);
}

// Empty text counts as blank because all_of is true for an empty range. The unsigned char
// parameter keeps bytes above 127 from reaching isspace as negative numbers, which is undefined
// behaviour.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

CheckedParameters CheckParameters(const EventParameters& parameters) {
  CheckedParameters checked;
  // Too many entries add an error line and a report, but the loop below still handles them all.
  if (parameters.size() > kMaxParameters) {
    const std::string message = Utilities::Format("Parameter list cannot exceed {0} items", kMaxParameters);
    checked.errors = message + "\n";
    Report(message);
  }
  checked.parameters.reserve(parameters.size());
  for (const auto& [name, value] : parameters) {
    std::string text = ValueText(value);
    if (IsBlank(name)) {
      const std::string message = Utilities::Format("Parameter [{0}: {1}] is invalid: Name Empty", name, text);
      checked.errors += message + "\n";
      Report(message);
      continue;
    }
    const bool isText = std::holds_alternative<std::string>(value);
    if (isText && IsBlank(text)) {
      checked.errors += Utilities::Format("Parameter [{0}: {1}] is invalid: Value Empty.", name, text) + "\n";
      // The placeholder goes on through the checks below, so a too long name still drops the
      // entry.
      text = "...";
    }
    if (name.size() > kMaxParameterNameLength) {
      const std::string message =
          Utilities::Format("Parameter [{0}: {1}] is invalid: Name Length > {2}", name, text, kMaxParameterNameLength);
      checked.errors += message + "\n";
      Report(message);
      continue;
    }
    // The limit itself passes: 100 bytes are kept, 101 dropped. size() counts bytes, so 51
    // two-byte UTF-8 letters make 102 and fail.
    if (const std::size_t limit = ValueLimit(name); text.size() > limit) {
      const std::string message =
          Utilities::Format("Parameter [{0}: {1}] is invalid: Value Length > {2}", name, text, limit);
      checked.errors += message + "\n";
      Report(message);
      continue;
    }
    const bool supported = std::visit(
        [&](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, std::string>) {
            checked.parameters.emplace_back(name, text);
          } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                               std::is_same_v<T, std::int64_t>) {
            checked.parameters.emplace_back(name, static_cast<std::int64_t>(held));
          } else if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> ||
                               std::is_same_v<T, double>) {
            // A uint64 can exceed the int64 range, so it travels as a double. Above 2^53 that
            // rounds: 9007199254740993 is sent as 9007199254740992, while the log text is made
            // from the unrounded value.
            checked.parameters.emplace_back(name, static_cast<double>(held));
          } else {
            return false;
          }
          return true;
        },
        value);
    if (supported) {
      checked.text += "[" + name + ": " + text + "]\n";
    } else {
      checked.errors += Utilities::Format("Parameter [{0}: {1}] is not of a supported type", name, text) + "\n";
      checked.text += "[" + name + ": ...\n";
    }
  }
  return checked;
}

}  // namespace QuillmoorGames::OndrelModule::Services::Firebase::detail
