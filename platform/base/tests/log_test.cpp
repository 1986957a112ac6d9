/*
 * Checks the text layout of a log entry and what a logged entry records. The layout cases build
 * entries by hand with a fixed time, so the expected lines are exact; the other test logs for real
 * and reads the entry back from a capture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/base/Log.h"

namespace engine {
namespace {

// 2026-12-27 19:20:11.123 UTC
constexpr std::chrono::system_clock::time_point kWritten{std::chrono::milliseconds(1798399211123)};

TEST(LogFormat, AnEntryCarriesItsTimeFrameAndLevelWithFurtherLinesUnderItsFirst) {
  struct Case {
    const char* name;
    LogEntry entry;
    std::string line;
  };
  // Further lines are indented to where the message starts. In the frame 42 case that is 23 for
  // the time, 10 for " frame 42 ", 9 for the padded level and 8 for "Ulbrin: ", together 50.
  auto under = [](int column) { return "\n" + std::string(column, ' '); };
  const Case cases[] = {
      {"one line", {LogType::Info, "App", "Starting", {}, kWritten, 0},
       "2026-12-27 19:20:11.123 frame 0 Info     App: Starting"},
      {"an SDK message and its application line",
       {LogType::Error, "Ulbrin", "Initialization failed.\n[com.test.app]", {}, kWritten, 42},
       "2026-12-27 19:20:11.123 frame 42 Error    Ulbrin: Initialization failed." + under(50) + "[com.test.app]"},
      {"no tag, a context and a trailing newline", {LogType::Warning, {}, "first\nsecond\n", "Popup", kWritten, 7},
       "2026-12-27 19:20:11.123 frame 7 Warning  first (Popup)" + under(41) + "second"},
      {"an empty line inside", {LogType::Exception, "T", "a\n\nb", {}, kWritten, 1},
       "2026-12-27 19:20:11.123 frame 1 Exception T: a\n" + under(45) + "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::Format(c.entry), c.line);
  }
}

TEST(LogFormat, EntriesTakeTheFrameTheHostSetAndTheirWallTime) {
  LogCapture capture;
  Log::SetFrame(12);
  const auto before = std::chrono::system_clock::now();
  Log::Info("T", "during frame 12");
  // The frame is static state, so it is put back for later tests.
  Log::SetFrame(0);
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].frame, 12u);
  EXPECT_GE(capture.entries()[0].time, before);
}

}  // namespace
}  // namespace engine
