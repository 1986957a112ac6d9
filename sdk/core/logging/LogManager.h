#pragma once
// LogManager: the registry of named loggers and the process-wide global level.
//
//   std::shared_ptr<Logger> log = LogManager::GetLogger("Fendrel");   // one logger per name
//   if (auto method = LogManager::Warn(*log)) method->Call("low disk");  // guard, then write
//
// On first use the registry reads the fixed levels (by default from the settings asset
// "Config/LoggerConfig") and makes a fixed-level logger for each listed name before any GetLogger
// answers, so a listed logger always keeps its fixed level. Every other logger follows the global
// level (Debug unless set). Thread-safe: loggers are made and used from worker threads too. As the
// asset is read on the main thread only, a load-time hook sets the registry up as the app starts.
//
// Loggers are shared: holders keep theirs alive, so a Reset never leaves a holder dangling.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/core/logging/LogMethod.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::Utilities {

class LogManager {
 public:
  using FixedLevelSource = std::function<FixedLoggerLevels()>;

  // The logger registered under `name`, or a new one made with `levelFunc` and registered. For a
  // registered name `levelFunc` is ignored.
  static std::shared_ptr<Logger> GetLogger(std::string_view name, Logger::LevelFunction levelFunc = {});
  // Registers a logger fixed at `level`, unless the name is registered already.
  static void CreateLogger(std::string_view name, LogLevel level);

  static LogLevel GlobalLevel() { return detail::globalLogLevel.load(std::memory_order_relaxed); }
  static void SetGlobalLevel(LogLevel level) { detail::globalLogLevel.store(level, std::memory_order_relaxed); }

  // The level guards: a LogMethod of `logger` at that level when the level is enabled, else none.
  static std::optional<LogMethod> Debug(ILog& logger) { return Guard(logger, LogLevel::Debug); }
  static std::optional<LogMethod> Info(ILog& logger) { return Guard(logger, LogLevel::Info); }
  static std::optional<LogMethod> Warn(ILog& logger) { return Guard(logger, LogLevel::Warn); }
  static std::optional<LogMethod> Error(ILog& logger) { return Guard(logger, LogLevel::Error); }
  static std::optional<LogMethod> Fatal(ILog& logger) { return Guard(logger, LogLevel::Fatal); }
  static std::optional<LogMethod> Guard(ILog& logger, LogLevel level);

  // Sets the registry up now, if it was not yet (the first use does it otherwise).
  static void SetUp();

  // The application identifier every logger's lines end with, read from the engine once (again
  // after a Reset).
  static std::string ApplicationIdentifier();

  // Forgets every registered logger and sets the global level back to Debug; the next use sets the
  // registry up again, with the fixed levels from `source` (empty: the settings asset). For the
  // app's shutdown and each test's start. The source must not log through LogManager.
  static void Reset(FixedLevelSource source = {});
};

}  // namespace QuillmoorGames::Utilities
