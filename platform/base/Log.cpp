/*
 * Fans each log entry out to the live captures, standard error and an optional file. Write stamps
 * the entry, then holds one process-wide mutex while it hands the entry to the captures and writes
 * the formatted line, so lines from different threads do not mix. Captures enter and leave the
 * list under that same mutex, and each guards its own entries with a second one. Write takes the
 * shared mutex first, then the capture's; code taking them the other way round could deadlock.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool console = true;
  bool debugOnConsole = false;
  std::vector<LogCapture*> captures;
  // Atomic so that SetFrame needs no lock; relaxed order is enough, as the number only labels
  // entries.
  std::atomic<std::uint64_t> frame{0};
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

std::string Log::Format(const LogEntry& entry) {
  using namespace std::chrono;
  const auto since = entry.time.time_since_epoch();
  const std::time_t seconds = static_cast<std::time_t>(duration_cast<std::chrono::seconds>(since).count());
  const auto milliseconds = duration_cast<std::chrono::milliseconds>(since).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[48];
  const std::size_t stampLength = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
  std::snprintf(stamp + stampLength, sizeof stamp - stampLength, ".%03d", static_cast<int>(milliseconds));

  std::string line;
  line.reserve(entry.message.size() + entry.tag.size() + 64);
  line += stamp;
  line += " frame ";
  line += std::to_string(entry.frame);
  line += ' ';
  const std::string_view level = ToString(entry.type);
  line += level;
  // Pads the level to 9 columns: Info gets 5 spaces, Warning 2, and Exception, already 9 long, a
  // single one.
  line.append(level.size() < 9 ? 9 - level.size() : 1, ' ');
  // Further lines of the message start under its first.
  const std::string indent(line.size() + (entry.tag.empty() ? 0 : entry.tag.size() + 2), ' ');
  // The colon and space added here are the + 2 in the indent above, so the two must change
  // together.
  if (!entry.tag.empty()) {
    line += entry.tag;
    line += ": ";
  }
  std::string_view message = entry.message;
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  // Without a newline this is npos: substr then takes the whole message and the loop below does
  // not run.
  const std::size_t firstEnd = message.find('\n');
  line += message.substr(0, firstEnd);
  if (!entry.context.empty()) {
    line += " (";
    line += entry.context;
    line += ')';
  }
  // Each round starts at a newline. With newlines at 1 and 2 in a four-character message, the
  // first round finds an empty line and adds a bare newline without indent; the second adds the
  // indented last character and ends on npos.
  for (std::size_t start = firstEnd; start != std::string_view::npos;) {
    const std::size_t end = message.find('\n', start + 1);
    const std::string_view next =
        message.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
    line += '\n';
    if (!next.empty()) line += indent;
    line += next;
    start = end;
  }
  return line;
}

void Log::SetFrame(std::uint64_t frame) { State().frame.store(frame, std::memory_order_relaxed); }

void Log::Write(LogType type, std::string_view tag, std::string_view message, std::string_view context) {
  LogState& state = State();
  LogEntry entry{type, std::string(tag), std::string(message), std::string(context), std::chrono::system_clock::now(),
                 state.frame.load(std::memory_order_relaxed)};
  std::lock_guard lock(state.mutex);
  bool quiet = false;
  // Captures get Debug lines as well, and one quiet capture is enough to silence the console; an
  // open file is written regardless.
  for (LogCapture* capture : state.captures) {
    capture->Add(entry);
    quiet = quiet || capture->quiet_;
  }
  // With neither output on, the formatting is skipped; the captures already have the entry.
  if (!state.console && !state.file.is_open()) return;
  std::string line = Format(entry);
  line += '\n';
  if (state.console && !quiet && (type != LogType::Debug || state.debugOnConsole)) std::fwrite(line.data(), 1, line.size(), stderr);
  // Flushed line by line, so what was logged before a crash has already left the process.
  if (state.file.is_open()) state.file << line << std::flush;
}

bool Log::OpenFile(const std::string& path) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Opening a stream that is already open fails, so the earlier file is closed first.
  if (state.file.is_open()) state.file.close();
  state.file.open(path, std::ios::trunc);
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

// Waits for a Write in progress, so no thread can be inside Add for this capture once it is off
// the list.
LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

void LogCapture::Add(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

// Returns a copy, so the caller can go through it while other threads go on logging.
std::vector<LogEntry> LogCapture::entries() const {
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

// Leaves the capture registered, so later entries are still collected.
void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
