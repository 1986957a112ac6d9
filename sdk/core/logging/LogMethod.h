#pragma once
// LogMethod: a logger paired with a level, as LogManager's level guards hand it out once they
// know the level is on. Writes at its level; a level outside Debug..Fatal writes nothing.
//
//   if (auto debug = LogManager::Debug(*log)) debug->CallFormat("{0} items", count);

#include <exception>
#include <string_view>

#include "sdk/core/logging/ILog.h"
#include "sdk/core/logging/LogContext.h"

namespace QuillmoorGames::Utilities {

struct LogMethod {
  ILog* log = nullptr;
  LogLevel logType = LogLevel::Off;

  void Call(std::string_view message) const;
  void Call(std::string_view message, const std::exception& exception) const;
  void CallFormat(std::string_view format, FormatArgs args) const;
  template <class... Args>
  void CallFormat(std::string_view format, const Args&... args) const {
    WithFormatArgs([&](FormatArgs list) { CallFormat(format, list); }, args...);
  }

  // With a context; these write only through a Logger (another ILog has no context overloads).
  void Call(LogContext context, std::string_view message) const;
  void Call(LogContext context, std::string_view message, const std::exception& exception) const;
  void CallFormat(LogContext context, std::string_view format, FormatArgs args) const;
  template <class... Args>
  void CallFormat(LogContext context, std::string_view format, const Args&... args) const {
    WithFormatArgs([&](FormatArgs list) { CallFormat(context, format, list); }, args...);
  }
};

}  // namespace QuillmoorGames::Utilities
