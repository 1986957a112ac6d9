/*
 * Routes a message to the logger at the level stored in the LogMethod. The calls without a context
 * go through the ILog interface and so work with any implementation. Those with a context need the
 * concrete Logger and use its level-generic writers. A Logger checks its level again on each call,
 * so a line is dropped if the level was raised after the guard answered.
 */
#include "sdk/core/logging/LogMethod.h"

#include "sdk/core/logging/Logger.h"

namespace QuillmoorGames::Utilities {

void LogMethod::Call(std::string_view message) const {
  // A default-constructed LogMethod has no logger and writes nothing.
  if (!log) return;
  switch (logType) {
    case LogLevel::Debug: log->Debug(message); break;
    case LogLevel::Info: log->Info(message); break;
    case LogLevel::Warn: log->Warn(message); break;
    case LogLevel::Error: log->Error(message); break;
    case LogLevel::Fatal: log->Fatal(message); break;
    case LogLevel::Off: break;
  }
}

void LogMethod::Call(std::string_view message, const std::exception& exception) const {
  if (!log) return;
  switch (logType) {
    case LogLevel::Debug: log->Debug(message, exception); break;
    case LogLevel::Info: log->Info(message, exception); break;
    case LogLevel::Warn: log->Warn(message, exception); break;
    case LogLevel::Error: log->Error(message, exception); break;
    case LogLevel::Fatal: log->Fatal(message, exception); break;
    case LogLevel::Off: break;
  }
}

// The arguments pass through unformatted; a Logger expands them only once its level check has
// passed.
void LogMethod::CallFormat(std::string_view format, FormatArgs args) const {
  if (!log) return;
  switch (logType) {
    case LogLevel::Debug: log->DebugFormat(format, args); break;
    case LogLevel::Info: log->InfoFormat(format, args); break;
    case LogLevel::Warn: log->WarnFormat(format, args); break;
    case LogLevel::Error: log->ErrorFormat(format, args); break;
    case LogLevel::Fatal: log->FatalFormat(format, args); break;
    case LogLevel::Off: break;
  }
}

// Logger's level-generic writers already write nothing for a level outside Debug..Fatal.
void LogMethod::Call(LogContext context, std::string_view message) const {
  // The cast gives null both for a null log and for another ILog, so this one test covers both.
  if (auto* logger = dynamic_cast<Logger*>(log)) logger->Write(logType, message, nullptr, context);
}

void LogMethod::Call(LogContext context, std::string_view message, const std::exception& exception) const {
  if (auto* logger = dynamic_cast<Logger*>(log)) logger->Write(logType, message, &exception, context);
}

void LogMethod::CallFormat(LogContext context, std::string_view format, FormatArgs args) const {
  // The context comes before the format here, but after the message and exception in Write.
  if (auto* logger = dynamic_cast<Logger*>(log)) logger->WriteFormat(logType, context, format, args);
}

}  // namespace QuillmoorGames::Utilities
