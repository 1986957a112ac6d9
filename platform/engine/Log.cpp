/*
 * Sends each log entry to the live captures, the console and an optional file. Log's static
 * functions and the captures share one LogState behind one mutex; Write gives the entry to the
 * captures first, then formats it once for the other two outputs. A LogCapture adds itself to that
 * state when built and removes itself when destroyed, and guards its entries with a second mutex,
 * which Write takes while holding the first.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool console = true;
  bool debugOnConsole = false;
  // Not owned: a capture is listed here from its constructor to its destructor.
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState* state = new LogState;  // never destroyed: logging from static destructors stays safe
  return *state;
}

}  // namespace

std::string_view ToString(LogType type) {
  switch (type) {
    case LogType::Info: return "Info";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
    case LogType::Debug: return "Debug";
  }
  return "?";
}

// A Warning tagged Input with context Gate reads "[Warning] Input: text (Gate)"; an empty tag or
// context leaves out its punctuation too.
std::string Log::Format(const LogEntry& entry) {
  std::string line;
  // The 24 spare characters cover the type, the punctuation and Write's newline; a context may
  // still make the string grow.
  line.reserve(entry.message.size() + entry.tag.size() + 24);
  line += '[';
  line += ToString(entry.type);
  line += "] ";
  if (!entry.tag.empty()) {
    line += entry.tag;
    line += ": ";
  }
  line += entry.message;
  if (!entry.context.empty()) {
    line += " (";
    line += entry.context;
    line += ')';
  }
  return line;
}

void Log::Write(LogType type, std::string_view tag, std::string_view message, std::string_view context) {
  LogEntry entry{type, std::string(tag), std::string(message), std::string(context)};
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  bool quiet = false;
  for (LogCapture* capture : state.captures) {
    capture->Add(entry);
    // One quiet capture is enough to silence the console for this entry; the file still gets it.
    quiet = quiet || capture->quiet_;
  }
  // With neither output in use the formatting is saved; the captures already have the entry.
  if (!state.console && !state.file.is_open()) return;
  std::string line = Format(entry);
  line += '\n';
  // Debug entries need debugOnConsole to show here, but reach the file and the captures
  // regardless.
  if (state.console && !quiet && (type != LogType::Debug || state.debugOnConsole)) std::fwrite(line.data(), 1, line.size(), stderr);
  // Flushed line by line, so what was logged before a crash is in the file.
  if (state.file.is_open()) state.file << line << std::flush;
}

bool Log::OpenFile(const std::string& path) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Opening a stream that is already open fails, so the old file is closed first; if the new one
  // can't be opened, file logging stays off.
  if (state.file.is_open()) state.file.close();
  state.file.open(path, std::ios::app);
  return state.file.is_open();
}

void Log::CloseFile() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.file.close();
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.console = enabled;
}

void Log::SetDebugOnConsole(bool shown) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.debugOnConsole = shown;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  // Taking the state's mutex waits for a Write in progress, so no entry is added to a capture that
  // is already gone.
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

void LogCapture::Add(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> LogCapture::entries() const {
  // Returns a copy made under the lock, so the caller can walk it while other threads log.
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const auto& entry : entries_) result.push_back(entry.message);
  return result;
}

std::vector<std::string> LogCapture::messages(LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const auto& entry : entries_) {
    if (entry.type == type) result.push_back(entry.message);
  }
  return result;
}

bool LogCapture::Contains(std::string_view message) const {
  std::lock_guard lock(mutex_);
  // The whole message must match; ContainsFragment takes a part of one.
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; });
}

bool LogCapture::Contains(LogType type, std::string_view message) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.type == type && e.message == message; });
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

std::size_t LogCapture::Count(LogType type) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.type == type; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
