/*
 * Builds log lines and turns raw text into numbers, names and lists, keeping no state between
 * calls. Print reads the application identifier on each call and gets the component part from
 * detail::DescribeComponent. The parsing helpers report bad input through their results, not by
 * throwing or logging.
 */
#include "game/foundation/Utilities.h"

#include <charconv>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/base/Log.h"

namespace Utilities {

std::string detail::DescribeComponent(const engine::Component* component) {
  if (!component) return "null";
  return component->name() + " (" + component->typeName() + ")";
}

void Print(const engine::Component* behaviour, std::string_view message) {
  const std::string& identifier = engine::Application::identifier();
  // In "com.studio.sniper" the last dot is at 10, so substr(11) gives "sniper"; an identifier with
  // no dot is used whole.
  const std::size_t dot = identifier.rfind('.');
  const std::string app = dot == std::string::npos ? identifier : identifier.substr(dot + 1);
  engine::Log::Info({}, "<" + app + ">" + detail::DescribeComponent(behaviour) + ": " + std::string(message));
}

std::optional<int> ParseWholeNumber(std::string_view text, std::string* problem) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it can't use: "12abc" gives 12 with stop at "a".
  // Success therefore also needs stop == end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (!text.empty() && error == std::errc() && stop == end) return value;
  if (problem) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    *problem = text.empty()                                 ? "the value is missing"
               : error == std::errc::result_out_of_range ? quoted + " is out of range"
                                                         : quoted + " is not a whole number";
  }
  return std::nullopt;
}

std::string MakeSafeForCode(std::string_view text) {
  std::string safe;
  safe.reserve(text.size() + 1);
  for (char c : text) {
    // The ranges are spelled out so that the locale has no say. The test is per byte, so a
    // two-byte UTF-8 letter becomes two underscores.
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    safe += allowed ? c : '_';
  }
  if (!safe.empty() && safe[0] >= '0' && safe[0] <= '9') safe.insert(safe.begin(), '_');
  return safe;
}

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> SplitIds(std::string_view text) {
  std::vector<std::string> ids;
  // Without this return the loop would give one empty part for the empty text.
  if (text.empty()) return ids;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    ids.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return ids;
    start = comma + 1;
  }
}

// A list holding one empty id joins to the empty text, which SplitIds reads back as the empty
// list.
std::string JoinIds(const std::vector<std::string>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += ',';
    text += ids[i];
  }
  return text;
}

}  // namespace Utilities
