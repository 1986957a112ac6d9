#pragma once
// Logging shortcuts: write "as" an object without holding a logger. Each finds its logger through
// LogManager::GetLogger (made on first use, following the global level), asks the level guard and
// writes only when the level is on.
//
//   Extensions::Warn(*this, "no fill");                  // logger named after this class ("AdmostAnalyticsService")
//   Extensions::Info(component, "ready");                // logger named after the scene object, with it as context
//   Extensions::InfoFormat(log, context, "{0} ms", ms);  // a logger in hand, with a context
//   Extensions::Log(exception, "Failed to initialize Firebase SDK.");  // Fatal, with the exception
//
// Receivers:
//   any object (by reference)     the logger named by the simple name of its type, without namespace
//                                 qualifiers ("Holder<Item>"); an optional context may follow
//   an engine object              (SceneObject, Component, Component*) the logger named by the object's
//                                 name, with the object as context unless another is given
//   a logger (ILog*, ILog&, shared_ptr)   that logger, with a context; none writes nothing
//   an exception                  Log at Fatal: the logger named by its source (an exception that
//                                 implements ISourcedException), else by the simple name of its type;
//                                 with a context, the logger named by the context's name

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "sdk/core/logging/LogContext.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::Utilities {

// An exception that knows where it came from (the component that threw it).
class ISourcedException {
 public:
  virtual ~ISourcedException() = default;
  virtual std::string_view Source() const noexcept = 0;
};

// A message for the object shortcuts: a text, or an error object written as its text.
class LogMessage {
 public:
  LogMessage(std::string_view text) : text_(text) {}  // NOLINT: implicit, as are all below
  LogMessage(const char* text) : text_(text ? std::string_view(text) : std::string_view()) {}
  LogMessage(const std::string& text) : text_(text) {}
  LogMessage(const std::exception& error) : text_(error.what()) {}
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// A logger receiver; an absent one writes nothing.
class LogReceiver {
 public:
  LogReceiver(ILog* log) : log_(log) {}  // NOLINT: implicit, as are all below
  LogReceiver(ILog& log) : log_(&log) {}
  template <std::derived_from<ILog> T>
  LogReceiver(const std::shared_ptr<T>& log) : log_(log.get()) {}
  ILog* get() const { return log_; }

 private:
  ILog* log_;
};

namespace detail {

template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

// "Any object": a class that is not an engine object, a logger, a text or a smart pointer.
template <class T>
concept PlainLogSource = std::is_class_v<T> && !std::derived_from<T, engine::Component> &&
                         !std::same_as<T, engine::SceneObject> && !std::derived_from<T, ILog> &&
                         !IsSharedPointer<T>::value && !std::is_convertible_v<const T&, std::string_view>;

void WriteAsType(const std::type_info& type, LogLevel level, std::optional<LogContext> context, std::string_view message);
void WriteFormatAsType(const std::type_info& type, LogLevel level, std::optional<LogContext> context,
                       std::string_view format, FormatArgs args);
void WriteAsObject(LogContext object, LogLevel level, LogContext context, std::string_view message);
void WriteFormatAsObject(LogContext object, LogLevel level, LogContext context, std::string_view format,
                         FormatArgs args);
void WriteWith(ILog* log, LogLevel level, LogContext context, std::string_view message);
void WriteFormatWith(ILog* log, LogLevel level, LogContext context, std::string_view format, FormatArgs args);

}  // namespace detail

namespace Extensions {

// Any object, message only.
template <detail::PlainLogSource T>
void Debug(const T& source, LogMessage message) { detail::WriteAsType(typeid(source), LogLevel::Debug, {}, message.text()); }
template <detail::PlainLogSource T>
void Info(const T& source, LogMessage message) { detail::WriteAsType(typeid(source), LogLevel::Info, {}, message.text()); }
template <detail::PlainLogSource T>
void Warn(const T& source, LogMessage message) { detail::WriteAsType(typeid(source), LogLevel::Warn, {}, message.text()); }
template <detail::PlainLogSource T>
void Error(const T& source, LogMessage message) { detail::WriteAsType(typeid(source), LogLevel::Error, {}, message.text()); }
template <detail::PlainLogSource T>
void Fatal(const T& source, LogMessage message) { detail::WriteAsType(typeid(source), LogLevel::Fatal, {}, message.text()); }

// Any object, with a context (there is no ErrorFormat, Fatal or FatalFormat in this group).
template <detail::PlainLogSource T>
void Debug(const T& source, LogContext context, std::string_view message) {
  detail::WriteAsType(typeid(source), LogLevel::Debug, context, message);
}
template <detail::PlainLogSource T>
void Info(const T& source, LogContext context, std::string_view message) {
  detail::WriteAsType(typeid(source), LogLevel::Info, context, message);
}
template <detail::PlainLogSource T>
void Warn(const T& source, LogContext context, std::string_view message) {
  detail::WriteAsType(typeid(source), LogLevel::Warn, context, message);
}
template <detail::PlainLogSource T>
void Error(const T& source, LogContext context, std::string_view message) {
  detail::WriteAsType(typeid(source), LogLevel::Error, context, message);
}
template <detail::PlainLogSource T, class... Args>
void DebugFormat(const T& source, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsType(typeid(source), LogLevel::Debug, context, format, list); }, args...);
}
template <detail::PlainLogSource T, class... Args>
void InfoFormat(const T& source, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsType(typeid(source), LogLevel::Info, context, format, list); }, args...);
}
template <detail::PlainLogSource T, class... Args>
void WarnFormat(const T& source, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsType(typeid(source), LogLevel::Warn, context, format, list); }, args...);
}

// A logger in hand, with a context.
inline void Debug(LogReceiver log, LogContext context, std::string_view message) { detail::WriteWith(log.get(), LogLevel::Debug, context, message); }
inline void Info(LogReceiver log, LogContext context, std::string_view message) { detail::WriteWith(log.get(), LogLevel::Info, context, message); }
inline void Warn(LogReceiver log, LogContext context, std::string_view message) { detail::WriteWith(log.get(), LogLevel::Warn, context, message); }
inline void Error(LogReceiver log, LogContext context, std::string_view message) { detail::WriteWith(log.get(), LogLevel::Error, context, message); }
inline void Fatal(LogReceiver log, LogContext context, std::string_view message) { detail::WriteWith(log.get(), LogLevel::Fatal, context, message); }
template <class... Args>
void DebugFormat(LogReceiver log, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatWith(log.get(), LogLevel::Debug, context, format, list); }, args...);
}
template <class... Args>
void InfoFormat(LogReceiver log, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatWith(log.get(), LogLevel::Info, context, format, list); }, args...);
}
template <class... Args>
void WarnFormat(LogReceiver log, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatWith(log.get(), LogLevel::Warn, context, format, list); }, args...);
}
template <class... Args>
void ErrorFormat(LogReceiver log, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatWith(log.get(), LogLevel::Error, context, format, list); }, args...);
}
template <class... Args>
void FatalFormat(LogReceiver log, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatWith(log.get(), LogLevel::Fatal, context, format, list); }, args...);
}

// An engine object: its own name names the logger; it is the context unless another is given.
inline void Debug(LogContext object, std::string_view message) { detail::WriteAsObject(object, LogLevel::Debug, object, message); }
inline void Info(LogContext object, std::string_view message) { detail::WriteAsObject(object, LogLevel::Info, object, message); }
inline void Warn(LogContext object, std::string_view message) { detail::WriteAsObject(object, LogLevel::Warn, object, message); }
inline void Error(LogContext object, std::string_view message) { detail::WriteAsObject(object, LogLevel::Error, object, message); }
inline void Fatal(LogContext object, std::string_view message) { detail::WriteAsObject(object, LogLevel::Fatal, object, message); }
inline void Debug(LogContext object, LogContext context, std::string_view message) { detail::WriteAsObject(object, LogLevel::Debug, context, message); }
inline void Info(LogContext object, LogContext context, std::string_view message) { detail::WriteAsObject(object, LogLevel::Info, context, message); }
inline void Warn(LogContext object, LogContext context, std::string_view message) { detail::WriteAsObject(object, LogLevel::Warn, context, message); }
inline void Error(LogContext object, LogContext context, std::string_view message) { detail::WriteAsObject(object, LogLevel::Error, context, message); }
inline void Fatal(LogContext object, LogContext context, std::string_view message) { detail::WriteAsObject(object, LogLevel::Fatal, context, message); }
template <class... Args>
void DebugFormat(LogContext object, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Debug, object, format, list); }, args...);
}
template <class... Args>
void InfoFormat(LogContext object, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Info, object, format, list); }, args...);
}
template <class... Args>
void WarnFormat(LogContext object, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Warn, object, format, list); }, args...);
}
template <class... Args>
void ErrorFormat(LogContext object, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Error, object, format, list); }, args...);
}
template <class... Args>
void FatalFormat(LogContext object, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Fatal, object, format, list); }, args...);
}
template <class... Args>
void DebugFormat(LogContext object, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Debug, context, format, list); }, args...);
}
template <class... Args>
void InfoFormat(LogContext object, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Info, context, format, list); }, args...);
}
template <class... Args>
void WarnFormat(LogContext object, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Warn, context, format, list); }, args...);
}
template <class... Args>
void ErrorFormat(LogContext object, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Error, context, format, list); }, args...);
}
template <class... Args>
void FatalFormat(LogContext object, LogContext context, std::string_view format, const Args&... args) {
  WithFormatArgs([&](FormatArgs list) { detail::WriteFormatAsObject(object, LogLevel::Fatal, context, format, list); }, args...);
}

// An exception, at Fatal: the message line, then the exception as an entry of its own.
void Log(const std::exception& exception, std::string_view message);
void Log(const std::exception& exception, std::string_view message, LogContext context);

}  // namespace Extensions
}  // namespace QuillmoorGames::Utilities
