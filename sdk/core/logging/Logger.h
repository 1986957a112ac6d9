#pragma once
// Logger: the one implementation of ILog. Lines go to the engine log with the logger's name as
// tag, each followed by the application identifier:
//
//   Info  "Initializing..."     ->  engine Info  "Initializing...\n[com.quillmoorgames.sniper]"
//   Fatal "Store lost."         ->  engine Error "[!] Store lost.\n[com.quillmoorgames.sniper]"
//   InfoFormat("{0}", 3)        ->  engine Info  "3\n[com.quillmoorgames.sniper] "   (formatted: "] ")
//
// Debug and Info are engine Info entries, Warn a Warning, Error and Fatal Errors. A level X is
// enabled when LogManager's global level <= X and the logger's own Level() <= X; the global level
// is asked first. Loggers come from LogManager::GetLogger; building one directly is for tests.
// Safe to use from any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/core/logging/ILog.h"
#include "sdk/core/logging/LogContext.h"
#include "sdk/core/logging/detail/GlobalLevel.h"

namespace QuillmoorGames::Utilities {

class Logger final : public ILog {
 public:
  using LevelFunction = std::function<LogLevel()>;

  // An empty level function follows LogManager's global level.
  Logger(std::string name, LevelFunction levelFunc);
  // A logger fixed at `level` (still limited by the global level).
  Logger(std::string name, LogLevel level);

  const std::string& Name() const { return name_; }
  const LevelFunction& LevelFunc() const { return levelFunc_; }
  // The application identifier every line ends with, read once when the logger is made.
  const std::string& ApplicationIdentifier() const { return applicationIdentifier_; }

  LogLevel Level() const override { return levelFunc_(); }
  bool IsDebugEnabled() const override { return IsEnabled(LogLevel::Debug); }
  bool IsInfoEnabled() const override { return IsEnabled(LogLevel::Info); }
  bool IsWarnEnabled() const override { return IsEnabled(LogLevel::Warn); }
  bool IsErrorEnabled() const override { return IsEnabled(LogLevel::Error); }
  bool IsFatalEnabled() const override { return IsEnabled(LogLevel::Fatal); }
  bool IsEnabled(LogLevel level) const {
    // The global level first: when it already says no, the level function is not asked.
    return level <= LogLevel::Fatal && detail::globalLogLevel.load(std::memory_order_relaxed) <= level &&
           levelFunc_() <= level;
  }

  using ILog::Debug;
  using ILog::DebugFormat;
  using ILog::Error;
  using ILog::ErrorFormat;
  using ILog::Fatal;
  using ILog::FatalFormat;
  using ILog::Info;
  using ILog::InfoFormat;
  using ILog::Warn;
  using ILog::WarnFormat;

  void Debug(std::string_view message) override { Write(LogLevel::Debug, message, nullptr, {}); }
  void Debug(std::string_view message, const std::exception& exception) override {
    Write(LogLevel::Debug, message, &exception, {});
  }
  void DebugFormat(std::string_view format, FormatArgs args) override { WriteFormat(LogLevel::Debug, {}, format, args); }
  void Info(std::string_view message) override { Write(LogLevel::Info, message, nullptr, {}); }
  void Info(std::string_view message, const std::exception& exception) override {
    Write(LogLevel::Info, message, &exception, {});
  }
  void InfoFormat(std::string_view format, FormatArgs args) override { WriteFormat(LogLevel::Info, {}, format, args); }
  void Warn(std::string_view message) override { Write(LogLevel::Warn, message, nullptr, {}); }
  void Warn(std::string_view message, const std::exception& exception) override {
    Write(LogLevel::Warn, message, &exception, {});
  }
  void WarnFormat(std::string_view format, FormatArgs args) override { WriteFormat(LogLevel::Warn, {}, format, args); }
  void Error(std::string_view message) override { Write(LogLevel::Error, message, nullptr, {}); }
  void Error(std::string_view message, const std::exception& exception) override {
    Write(LogLevel::Error, message, &exception, {});
  }
  void ErrorFormat(std::string_view format, FormatArgs args) override { WriteFormat(LogLevel::Error, {}, format, args); }
  void Fatal(std::string_view message) override { Write(LogLevel::Fatal, message, nullptr, {}); }
  void Fatal(std::string_view message, const std::exception& exception) override {
    Write(LogLevel::Fatal, message, &exception, {});
  }
  void FatalFormat(std::string_view format, FormatArgs args) override { WriteFormat(LogLevel::Fatal, {}, format, args); }

  // With a context: the engine entry names the scene object the line concerns.
  void Debug(std::string_view message, LogContext context) { Write(LogLevel::Debug, message, nullptr, context); }
  void Debug(std::string_view message, const std::exception& exception, LogContext context) {
    Write(LogLevel::Debug, message, &exception, context);
  }
  void Info(std::string_view message, LogContext context) { Write(LogLevel::Info, message, nullptr, context); }
  void Info(std::string_view message, const std::exception& exception, LogContext context) {
    Write(LogLevel::Info, message, &exception, context);
  }
  void Warn(std::string_view message, LogContext context) { Write(LogLevel::Warn, message, nullptr, context); }
  void Warn(std::string_view message, const std::exception& exception, LogContext context) {
    Write(LogLevel::Warn, message, &exception, context);
  }
  void Error(std::string_view message, LogContext context) { Write(LogLevel::Error, message, nullptr, context); }
  void Error(std::string_view message, const std::exception& exception, LogContext context) {
    Write(LogLevel::Error, message, &exception, context);
  }
  void Fatal(std::string_view message, LogContext context) { Write(LogLevel::Fatal, message, nullptr, context); }
  void Fatal(std::string_view message, const std::exception& exception, LogContext context) {
    Write(LogLevel::Fatal, message, &exception, context);
  }
  template <class... Args>
  void DebugFormat(LogContext context, std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { WriteFormat(LogLevel::Debug, context, format, list); }, args...);
  }
  template <class... Args>
  void InfoFormat(LogContext context, std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { WriteFormat(LogLevel::Info, context, format, list); }, args...);
  }
  template <class... Args>
  void WarnFormat(LogContext context, std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { WriteFormat(LogLevel::Warn, context, format, list); }, args...);
  }
  template <class... Args>
  void ErrorFormat(LogContext context, std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { WriteFormat(LogLevel::Error, context, format, list); }, args...);
  }
  template <class... Args>
  void FatalFormat(LogContext context, std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { WriteFormat(LogLevel::Fatal, context, format, list); }, args...);
  }

  // The level-generic forms the others forward to; a level outside Debug..Fatal writes nothing.
  void Write(LogLevel level, std::string_view message, const std::exception* exception,
             std::optional<LogContext> context) {
    if (IsEnabled(level)) WriteLine(level, message, exception, context);
  }
  void WriteFormat(LogLevel level, std::optional<LogContext> context, std::string_view format, FormatArgs args) {
    if (IsEnabled(level)) WriteFormattedLine(level, context, format, args);
  }

 private:
  void WriteLine(LogLevel level, std::string_view message, const std::exception* exception,
                 const std::optional<LogContext>& context);
  void WriteFormattedLine(LogLevel level, const std::optional<LogContext>& context, std::string_view format,
                          FormatArgs args);
  void Send(LogLevel level, const std::string& text, const std::optional<LogContext>& context) const;

  std::string name_;
  LevelFunction levelFunc_;
  std::string applicationIdentifier_;
};

}  // namespace QuillmoorGames::Utilities
