#pragma once
// The engine log: every line the engine, the SDK and the game write goes through here.
//
//   engine::Log::Warning("Prefs", "value kept in memory");
//   engine::LogCapture capture;   // in tests: collects entries (and keeps them off stderr)
//
// Safe to call from any thread. Lines go to standard error and, once OpenFile() was called, to a
// file; every entry also goes to each live LogCapture. A written entry reads
//   2026-12-27 19:20:11.123 frame 42 Info    Ulbrin: Initializing...
//                                                [com.quillmoorgames.sniper]
// with the wall-clock time (UTC), the frame the host last set and the level; a message's further
// lines are indented under its first.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are detail for developers: captures and the log file get them, the console only when
// asked (SetDebugOnConsole).
enum class LogType { Info, Warning, Error, Exception, Debug };

std::string_view ToString(LogType type);

struct LogEntry {
  LogType type = LogType::Info;
  std::string tag;      // who wrote it: a logger name, a vendor, an engine part; may be empty
  std::string message;
  std::string context;  // name of the scene object it concerns, if any
  std::chrono::system_clock::time_point time{};  // when it was written (wall clock)
  std::uint64_t frame = 0;                       // the frame set by SetFrame when it was written
};

class Log {
 public:
  static void Write(LogType type, std::string_view tag, std::string_view message, std::string_view context = {});
  static void Info(std::string_view tag, std::string_view message) { Write(LogType::Info, tag, message); }
  static void Warning(std::string_view tag, std::string_view message) { Write(LogType::Warning, tag, message); }
  static void Error(std::string_view tag, std::string_view message) { Write(LogType::Error, tag, message); }
  static void Exception(std::string_view tag, std::string_view message) { Write(LogType::Exception, tag, message); }
  static void Debug(std::string_view tag, std::string_view message) { Write(LogType::Debug, tag, message); }

  // Also writes every entry to `path`, which starts empty. Closing happens at CloseFile() or exit.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Standard error on or off (on by default).
  static void SetConsoleEnabled(bool enabled);
  // Debug lines on standard error too (off by default).
  static void SetDebugOnConsole(bool shown);
  // The frame number later entries carry (the host sets it as it runs frames; 0 before the first).
  static void SetFrame(std::uint64_t frame);
  // The form written to the console and the file, without the final newline.
  static std::string Format(const LogEntry& entry);
};

// Collects every entry written while it lives. With `quiet` the console stays silent meanwhile.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // Messages only, optionally of one type.
  std::vector<std::string> messages() const;
  std::vector<std::string> messages(LogType type) const;
  // True when some entry's message equals `message` (of `type`, when given).
  bool Contains(std::string_view message) const;
  bool Contains(LogType type, std::string_view message) const;
  // True when some entry's message contains `fragment`.
  bool ContainsFragment(std::string_view fragment) const;
  std::size_t Count(LogType type) const;
  void Clear();

 private:
  friend class Log;
  void Add(const LogEntry& entry);

  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  bool quiet_;
};

}  // namespace engine
