/*
 * Carries the logging shortcuts from the header's templates to a logger. The paths that start from
 * a type, an object or an exception first compare the global level, then look a logger up by name;
 * the paths with a logger in hand go straight to the guard. CallGuarded and CallFormatGuarded then
 * write only if LogManager::Guard yields a method, with the context when there is one.
 */
#include "sdk/core/logging/LogExtensions.h"

#include "sdk/core/SimpleTypeName.h"

namespace QuillmoorGames::Utilities {
namespace detail {
namespace {

// When the global level already rules the line out, no logger could write it: skip the lookup.
bool GlobalAllows(LogLevel level) { return LogManager::GlobalLevel() <= level; }

void CallGuarded(ILog& log, LogLevel level, const std::optional<LogContext>& context, std::string_view message) {
  auto method = LogManager::Guard(log, level);
  if (!method) return;
  if (context) {
    method->Call(*context, message);
  } else {
    method->Call(message);
  }
}

// The format and its arguments travel unformatted up to this point, so a level the guard refuses
// builds no text.
void CallFormatGuarded(ILog& log, LogLevel level, const std::optional<LogContext>& context, std::string_view format,
                       FormatArgs args) {
  auto method = LogManager::Guard(log, level);
  if (!method) return;
  if (context) {
    method->CallFormat(*context, format, args);
  } else {
    method->CallFormat(format, args);
  }
}

// The cast goes sideways from std::exception to an interface unrelated to it, which works on the
// object's real type. The typeid fallback also names the thrown type, not std::exception, because
// the reference is polymorphic.
std::string ExceptionSource(const std::exception& exception) {
  if (auto* sourced = dynamic_cast<const ISourcedException*>(&exception)) return std::string(sourced->Source());
  return SimpleTypeName(typeid(exception));
}

}  // namespace

// The level test comes before SimpleTypeName and GetLogger, so a line that is ruled out neither
// builds a name nor makes a logger.
void WriteAsType(const std::type_info& type, LogLevel level, std::optional<LogContext> context, std::string_view message) {
  if (!GlobalAllows(level)) return;
  CallGuarded(*LogManager::GetLogger(SimpleTypeName(type)), level, context, message);
}

void WriteFormatAsType(const std::type_info& type, LogLevel level, std::optional<LogContext> context,
                       std::string_view format, FormatArgs args) {
  if (!GlobalAllows(level)) return;
  CallFormatGuarded(*LogManager::GetLogger(SimpleTypeName(type)), level, context, format, args);
}

// `object` only names the logger; `context` is what goes with the entry, and the two may differ.
void WriteAsObject(LogContext object, LogLevel level, LogContext context, std::string_view message) {
  if (!GlobalAllows(level)) return;
  CallGuarded(*LogManager::GetLogger(object.name()), level, context, message);
}

void WriteFormatAsObject(LogContext object, LogLevel level, LogContext context, std::string_view format,
                         FormatArgs args) {
  if (!GlobalAllows(level)) return;
  CallFormatGuarded(*LogManager::GetLogger(object.name()), level, context, format, args);
}

// A null logger writes nothing.
void WriteWith(ILog* log, LogLevel level, LogContext context, std::string_view message) {
  if (log) CallGuarded(*log, level, context, message);
}

void WriteFormatWith(ILog* log, LogLevel level, LogContext context, std::string_view format, FormatArgs args) {
  if (log) CallFormatGuarded(*log, level, context, format, args);
}

}  // namespace detail

namespace Extensions {

void Log(const std::exception& exception, std::string_view message) {
  if (LogManager::GlobalLevel() > LogLevel::Fatal) return;
  if (auto method = LogManager::Fatal(*LogManager::GetLogger(detail::ExceptionSource(exception)))) {
    method->Call(message, exception);
  }
}

// Here the context's name picks the logger, and the exception's source is not consulted.
void Log(const std::exception& exception, std::string_view message, LogContext context) {
  if (LogManager::GlobalLevel() > LogLevel::Fatal) return;
  if (auto method = LogManager::Fatal(*LogManager::GetLogger(context.name()))) method->Call(context, message, exception);
}

}  // namespace Extensions
}  // namespace QuillmoorGames::Utilities
