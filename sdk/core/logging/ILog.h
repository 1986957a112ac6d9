#pragma once
// The named-logger contract every SDK class writes its diagnostics through.
//
//   std::shared_ptr<ILog> log = LogManager::GetLogger("Fendrel");
//   log->Info("Initializing...");
//   log->InfoFormat("{0}Initialization completed in {1} seconds.", prefix, seconds);
//   log->Fatal("Failed to read the store.", exception);
//
// A line is written only when its level is enabled (IsInfoEnabled ...). The enabled test comes
// before any text is built: a call below the active level formats nothing and allocates nothing.
// The exception overloads write the line and then the exception as a separate entry.

#include <exception>
#include <string_view>

#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogLevel.h"

namespace QuillmoorGames::Utilities {

class ILog {
 public:
  virtual ~ILog() = default;

  virtual LogLevel Level() const = 0;

  virtual void Debug(std::string_view message) = 0;
  virtual void Debug(std::string_view message, const std::exception& exception) = 0;
  virtual void DebugFormat(std::string_view format, FormatArgs args) = 0;
  virtual void Info(std::string_view message) = 0;
  virtual void Info(std::string_view message, const std::exception& exception) = 0;
  virtual void InfoFormat(std::string_view format, FormatArgs args) = 0;
  virtual void Warn(std::string_view message) = 0;
  virtual void Warn(std::string_view message, const std::exception& exception) = 0;
  virtual void WarnFormat(std::string_view format, FormatArgs args) = 0;
  virtual void Error(std::string_view message) = 0;
  virtual void Error(std::string_view message, const std::exception& exception) = 0;
  virtual void ErrorFormat(std::string_view format, FormatArgs args) = 0;
  virtual void Fatal(std::string_view message) = 0;
  virtual void Fatal(std::string_view message, const std::exception& exception) = 0;
  virtual void FatalFormat(std::string_view format, FormatArgs args) = 0;

  virtual bool IsDebugEnabled() const = 0;
  virtual bool IsInfoEnabled() const = 0;
  virtual bool IsWarnEnabled() const = 0;
  virtual bool IsErrorEnabled() const = 0;
  virtual bool IsFatalEnabled() const = 0;

  // The same with the arguments listed in place: DebugFormat("{0} of {1}", done, total).
  template <class... Args>
  void DebugFormat(std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { DebugFormat(format, list); }, args...);
  }
  template <class... Args>
  void InfoFormat(std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { InfoFormat(format, list); }, args...);
  }
  template <class... Args>
  void WarnFormat(std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { WarnFormat(format, list); }, args...);
  }
  template <class... Args>
  void ErrorFormat(std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { ErrorFormat(format, list); }, args...);
  }
  template <class... Args>
  void FatalFormat(std::string_view format, const Args&... args) {
    WithFormatArgs([&](FormatArgs list) { FatalFormat(format, list); }, args...);
  }
};

}  // namespace QuillmoorGames::Utilities
