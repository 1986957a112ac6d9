/*
 * Turns a log level into its display name, for direct use and for building formatted text.
 */
#include "sdk/core/logging/LogLevel.h"

#include <array>

namespace QuillmoorGames::Utilities {
namespace {
// Indexed by the enum's numeric value, so the order must match LogLevel: 2 gives "Warn".
constexpr std::array<std::string_view, 6> kNames = {"Debug", "Info", "Warn", "Error", "Fatal", "Off"};
}

std::string_view ToString(LogLevel level) {
  auto index = static_cast<std::size_t>(level);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

void AppendFormatted(std::string& out, LogLevel level, std::string_view) { out += ToString(level); }

}  // namespace QuillmoorGames::Utilities
