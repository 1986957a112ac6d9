#pragma once
// The levels of the SDK's named loggers. Higher is more severe; Off is only ever a threshold.

#include <cstdint>
#include <string>
#include <string_view>

namespace QuillmoorGames::Utilities {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4, Off = 5 };

std::string_view ToString(LogLevel level);

void AppendFormatted(std::string& out, LogLevel level, std::string_view spec);

}  // namespace QuillmoorGames::Utilities
