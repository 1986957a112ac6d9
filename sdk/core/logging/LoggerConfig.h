#pragma once
// LoggerConfig: the settings asset "Config/LoggerConfig", which fixes the level of named loggers.
// LogManager reads it once, when it is first used; a missing or empty asset is valid (every logger
// then follows the global level).
//
// Also here: LoggerSettings and AddToLoggerConfigAttribute, the record an SDK class declares next to
// its logger to list it for the logger settings. Nothing reads it at run time:
//   static constexpr AddToLoggerConfigAttribute kLoggerListing{"Fendrel", LogLevel::Info, LogLevel::Info, LogLevel::Error};

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/core/logging/LogLevel.h"

namespace QuillmoorGames::Utilities {

// Logger names with fixed levels, in the order they are set up.
using FixedLoggerLevels = std::vector<std::pair<std::string, LogLevel>>;

struct LoggerConfig {
  FixedLoggerLevels Loggers;

  // The asset from the built-in resources; none when it is absent or unreadable.
  static std::optional<LoggerConfig> Load();
};

struct LoggerSettings {
  LogLevel ConsoleLogLevel = LogLevel::Info;
  LogLevel FileLogLevel = LogLevel::Info;
  LogLevel ReportLogLevel = LogLevel::Error;
};

struct AddToLoggerConfigAttribute {
  constexpr AddToLoggerConfigAttribute(std::string_view name, LogLevel console, LogLevel file, LogLevel report)
      : Name(name), Settings{console, file, report} {}
  std::string_view Name;
  LoggerSettings Settings;
};

}  // namespace QuillmoorGames::Utilities
