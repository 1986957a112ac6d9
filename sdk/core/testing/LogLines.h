#pragma once
// One logger's lines from the captured engine log, in a form tests compare whole:
//
//   EXPECT_EQ(LinesOf(capture, "Gravish"), (std::vector<Line>{Info("Initializing..."), Warn("...")}));

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace QuillmoorGames::Toskel::testing {

// One captured line of a logger: its engine entry type and its text without the application
// identifier the logger puts after it.
struct Line {
  engine::LogType type;
  std::string text;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << engine::ToString(line.type) << " \"" << line.text << "\"";
  }
};

inline std::vector<Line> LinesOf(const engine::LogCapture& capture, std::string_view logger) {
  std::vector<Line> lines;
  for (const engine::LogEntry& entry : capture.entries()) {
    if (entry.tag != logger) continue;
    std::string text = entry.message;
    if (std::size_t end = text.rfind("\n["); end != std::string::npos) text.resize(end);
    lines.push_back({entry.type, std::move(text)});
  }
  return lines;
}

inline Line Info(std::string text) { return {engine::LogType::Info, std::move(text)}; }
inline Line Warn(std::string text) { return {engine::LogType::Warning, std::move(text)}; }
inline Line Error(std::string text) { return {engine::LogType::Error, std::move(text)}; }

}  // namespace QuillmoorGames::Toskel::testing
