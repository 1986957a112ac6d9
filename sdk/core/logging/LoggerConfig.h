#pragma once
// LoggerConfig: the settings asset "Config/LoggerConfig", which fixes the level of named loggers.
// LogManager reads it once, when it is set up; a missing or empty asset is valid (every logger then
// follows the global level).
//
//   content/Resources/Config/LoggerConfig.json:   { "Loggers": { "Fendrel": "Error", "Ulbrin": "Warn" } }
//
// Levels are written by name ("Debug" ... "Off") or by number (0 ... 5).
//
// Also here: LoggerSettings and AddToLoggerConfigAttribute, the record an SDK class declares next to
// its logger to list it for the logger settings. Nothing reads it at run time:
//   static constexpr AddToLoggerConfigAttribute kLoggerListing{"Fendrel", LogLevel::Info, LogLevel::Info, LogLevel::Error};

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/SettingsAsset.h"
#include "sdk/core/logging/LogLevel.h"

template <>
struct engine::EnumNames<QuillmoorGames::Utilities::LogLevel> {
  using LogLevel = QuillmoorGames::Utilities::LogLevel;
  static constexpr std::pair<LogLevel, std::string_view> values[] = {
      {LogLevel::Debug, "Debug"}, {LogLevel::Info, "Info"},   {LogLevel::Warn, "Warn"},
      {LogLevel::Error, "Error"}, {LogLevel::Fatal, "Fatal"}, {LogLevel::Off, "Off"}};
};

namespace QuillmoorGames::Utilities {

// Logger names with fixed levels, in the order they are set up.
using FixedLoggerLevels = std::vector<std::pair<std::string, LogLevel>>;

class LoggerConfig : public engine::SettingsAsset {
 public:
  static constexpr std::string_view kResourcePath = "Config/LoggerConfig";

  std::map<std::string, LogLevel> Loggers;

  static void DeclareFields(engine::FieldList<LoggerConfig>& fields) { fields.Add("Loggers", &LoggerConfig::Loggers); }

  // The asset from the built-in resources; none when it is absent, damaged, or there is no engine
  // to load it from. Main thread, as every resource load.
  static std::shared_ptr<LoggerConfig> Load();

  FixedLoggerLevels FixedLevels() const { return FixedLoggerLevels(Loggers.begin(), Loggers.end()); }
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
