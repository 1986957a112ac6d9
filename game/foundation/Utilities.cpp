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
  const std::size_t dot = identifier.rfind('.');
  const std::string app = dot == std::string::npos ? identifier : identifier.substr(dot + 1);
  engine::Log::Info({}, "<" + app + ">" + detail::DescribeComponent(behaviour) + ": " + std::string(message));
}

std::optional<int> ParseWholeNumber(std::string_view text, std::string* problem) {
  int value = 0;
  const char* end = text.data() + text.size();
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
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    safe += allowed ? c : '_';
  }
  if (!safe.empty() && safe[0] >= '0' && safe[0] <= '9') safe.insert(safe.begin(), '_');
  return safe;
}

}  // namespace Utilities
