/*
 * Builds the text of a log line and hands it to the engine log. Write and WriteFormat check the
 * level first, then WriteLine or WriteFormattedLine assembles prefix, message and identifier, and
 * Send passes the result on. The text is built in a local string, so calls share no buffer.
 */
#include "sdk/core/logging/Logger.h"

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::Utilities {
namespace {

engine::LogType EngineTypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warn: return engine::LogType::Warning;
    case LogLevel::Error:
    case LogLevel::Fatal: return engine::LogType::Error;
    default: return engine::LogType::Info;
  }
}

void AppendLinePrefix(std::string& text, LogLevel level) {
  // Fatal and Error share one engine type, so this prefix is what tells them apart in the output.
  if (level == LogLevel::Fatal) text += "[!] ";
}

}  // namespace

Logger::Logger(std::string name, LevelFunction levelFunc)
    : name_(std::move(name)),
      levelFunc_(levelFunc ? std::move(levelFunc) : LevelFunction([] { return LogManager::GlobalLevel(); })),
      applicationIdentifier_(LogManager::ApplicationIdentifier()) {}

// The level is captured by value and returned on every call, so later global changes do not alter
// Level().
Logger::Logger(std::string name, LogLevel level)
    : Logger(std::move(name), LevelFunction([level] { return level; })) {}

void Logger::WriteLine(LogLevel level, std::string_view message, const std::exception* exception,
                       const std::optional<LogContext>& context) {
  std::string text;
  // The 8 covers the fixed parts: 4 for "[!] ", 2 for the line break and "[", 1 for "]", which
  // makes 7.
  text.reserve(message.size() + applicationIdentifier_.size() + 8);
  AppendLinePrefix(text, level);
  text += message;
  text += "\n[";
  text += applicationIdentifier_;
  text += ']';
  Send(level, text, context);
  if (exception) {
    // The exception is an entry of its own and carries no context.
    engine::Log::Write(engine::LogType::Exception, name_,
                       engine::TypeName(typeid(*exception)) + ": " + exception->what());
  }
}

void Logger::WriteFormattedLine(LogLevel level, const std::optional<LogContext>& context, std::string_view format,
                                FormatArgs args) {
  std::string text;
  // The final length depends on the arguments, so this is only an estimate; longer text makes the
  // string grow.
  text.reserve(format.size() + applicationIdentifier_.size() + 16);
  AppendLinePrefix(text, level);
  AppendFormat(text, format, args);
  text += "\n[";
  text += applicationIdentifier_;
  text += "] ";
  Send(level, text, context);
}

void Logger::Send(LogLevel level, const std::string& text, const std::optional<LogContext>& context) const {
  // Without a context the engine gets an empty name.
  engine::Log::Write(EngineTypeOf(level), name_, text, context ? context->name() : std::string_view());
}

}  // namespace QuillmoorGames::Utilities
