/*
 * Checks what the logging code writes to the engine's log and when it stays silent. The LoggerTest
 * fixture builds an engine with a known identifier, starts a LogCapture and resets the static
 * LogManager registry with a chosen set of fixed levels. The tests then fetch loggers by name,
 * write through them, through guards or through the Extensions shortcuts, and compare the captured
 * type, tag, message and context. Because the registry is shared by the whole process, it is reset
 * both before and after a test. The last test builds its own engine per case and takes the levels
 * from a file on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::Utilities {
namespace {

using engine::LogType;

// The identifier reappears as "[com.test.app]" under each expected message, so changing it here
// breaks the literal strings in the tests below.
engine::ApplicationSettings TestApplication() {
  engine::ApplicationSettings settings;
  settings.identifier = "com.test.app";
  return settings;
}

// A fresh engine and registry per test, with the fixed levels the test hands in.
class LoggerTest : public ::testing::Test {
 protected:
  // Replaces the registry's level source. Loggers registered earlier under the same name are no
  // longer handed out, so fetch a logger again after calling this. The levels are captured by
  // value and stay valid once this call has returned.
  void UseFixedLevels(FixedLoggerLevels levels) {
    LogManager::Reset([levels] { return levels; });
  }
  // An empty set fixes no name, so a logger follows its own level function or, without one, the
  // global level.
  void SetUp() override { UseFixedLevels({}); }
  // Runs before the fixture's members are destroyed, so the registry is cleared while the engine
  // is still there.
  void TearDown() override { LogManager::Reset(); }

  engine::Engine engine{TestApplication()};
  engine::LogCapture capture;
};

// Five levels map to three entry types: Debug shares Info's type, and Fatal shares Error's but is
// told apart by the "[!] " put before the message.
TEST_F(LoggerTest, EachLevelWritesItsLineAsItsEngineEntryType) {
  struct Case {
    LogLevel level;
    LogType type;
    const char* message;
  };
  const Case cases[] = {
      {LogLevel::Debug, LogType::Info, "note\n[com.test.app]"},
      {LogLevel::Info, LogType::Info, "note\n[com.test.app]"},
      {LogLevel::Warn, LogType::Warning, "note\n[com.test.app]"},
      {LogLevel::Error, LogType::Error, "note\n[com.test.app]"},
      {LogLevel::Fatal, LogType::Error, "[!] note\n[com.test.app]"},
  };
  auto log = LogManager::GetLogger("Fendrel");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.level)));
    capture.Clear();
    // The optional is dereferenced unchecked because the logger's level here is Debug, which lets
    // all five cases through.
    LogManager::Guard(*log, c.level)->Call("note");
    auto entries = capture.entries();
    // Stops the test on a wrong count, since the checks below read the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, c.type);
    EXPECT_EQ(entries[0].tag, "Fendrel");
    EXPECT_EQ(entries[0].message, c.message);
    EXPECT_EQ(entries[0].context, "");
  }
}

// Only the Format variants leave a blank after the closing bracket; the plain calls in the test
// above end at the bracket itself.
TEST_F(LoggerTest, FormattedLinesEndWithABlankAfterTheBracket) {
  auto log = LogManager::GetLogger("Tolvane");
  log->InfoFormat("{0}", 3);
  // The "[!] " goes in front of the finished text, not of the template: with "Late " for {0} the
  // line begins "[!] Late Initialization".
  log->FatalFormat("{0}Initialization failed with reason: {1}. It took {2} seconds.", "Late ", "Timeout", 2.5);
  EXPECT_EQ(capture.messages(), (std::vector<std::string>{
                                    "3\n[com.test.app] ",
                                    "[!] Late Initialization failed with reason: Timeout. It took 2.5 seconds.\n[com.test.app] ",
                                }));
}

// A line is written when it reaches both the global level and the logger's own. With global Debug
// and fixed Error, a Warn line fails the fixed level; with global Fatal and fixed Debug, an Error
// line fails the global one. Off on either side stops even Fatal.
TEST_F(LoggerTest, GlobalAndFixedLevelsTogetherDecideWhatIsWritten) {
  struct Case {
    LogLevel global;
    std::optional<LogLevel> fixed;  // none: the logger follows the global level
    LogLevel line;
    bool written;
  };
  const Case cases[] = {
      {LogLevel::Debug, std::nullopt, LogLevel::Debug, true},
      {LogLevel::Info, std::nullopt, LogLevel::Debug, false},
      {LogLevel::Info, std::nullopt, LogLevel::Info, true},
      {LogLevel::Debug, LogLevel::Error, LogLevel::Warn, false},
      {LogLevel::Debug, LogLevel::Error, LogLevel::Error, true},
      {LogLevel::Debug, LogLevel::Error, LogLevel::Fatal, true},
      {LogLevel::Fatal, LogLevel::Debug, LogLevel::Error, false},
      {LogLevel::Off, LogLevel::Debug, LogLevel::Fatal, false},
      {LogLevel::Off, std::nullopt, LogLevel::Fatal, false},
      {LogLevel::Debug, LogLevel::Off, LogLevel::Fatal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "global " << ToString(c.global) << ", fixed "
                                      << (c.fixed ? ToString(*c.fixed) : "none") << ", line " << ToString(c.line));
    // A new registry per case is needed because the name stays the same: without it GetLogger
    // would return the logger of the case before, with the old level.
    UseFixedLevels(c.fixed ? FixedLoggerLevels{{"Gravish", *c.fixed}} : FixedLoggerLevels{});
    // Set after the reset, so the case's global level is the one in force when the lines are
    // written.
    LogManager::SetGlobalLevel(c.global);
    // A level function passed for a name the set-up fixed is ignored.
    auto log = LogManager::GetLogger("Gravish", [] { return LogLevel::Debug; });
    capture.Clear();
    // Guard gives an empty optional for a disabled level, so the message call is skipped
    // altogether.
    if (auto method = LogManager::Guard(*log, c.line)) method->Call("line");
    // These two routes do not go through Guard, so the level check has to happen further down.
    log->Write(c.line, "line", nullptr, std::nullopt);
    LogMethod{log.get(), c.line}.CallFormat("{0}", 1);
    // Three routes, so a permitted line shows up three times and a refused one not at all.
    EXPECT_EQ(capture.entries().size(), c.written ? 3u : 0u);
    EXPECT_EQ(log->IsEnabled(c.line), c.written);
  }
}

// The level tests and the guards must agree: at Error, Warn is off and its guard is empty, while
// Error itself still counts as enabled.
TEST_F(LoggerTest, FixedLoggerReportsItsLevelAndItsEnabledTests) {
  UseFixedLevels({{"Ulbrin", LogLevel::Error}});
  auto log = LogManager::GetLogger("Ulbrin");
  EXPECT_EQ(log->Level(), LogLevel::Error);
  EXPECT_FALSE(log->IsWarnEnabled());
  EXPECT_TRUE(log->IsErrorEnabled());
  EXPECT_TRUE(log->IsFatalEnabled());
  EXPECT_FALSE(LogManager::Warn(*log).has_value());
  EXPECT_TRUE(LogManager::Error(*log).has_value());
}

// The first registration wins: the second call gets the same object, and its function, which would
// give Debug, is not used. The counter then shows the order of the two level checks.
TEST_F(LoggerTest, GetLoggerGivesTheRegisteredLoggerAndAsksTheLevelFunctionOnlyAfterTheGlobalLevel) {
  int asked = 0;
  auto first = LogManager::GetLogger("Cavish", [&asked] {
    ++asked;
    return LogLevel::Warn;
  });
  auto again = LogManager::GetLogger("Cavish", [] { return LogLevel::Debug; });
  EXPECT_EQ(first, again);
  EXPECT_EQ(again->Level(), LogLevel::Warn);

  // The Level() call above may already have asked the function, so counting starts again here.
  asked = 0;
  LogManager::SetGlobalLevel(LogLevel::Error);
  first->Warn("dropped");
  EXPECT_EQ(asked, 0);  // the global level said no first
  LogManager::SetGlobalLevel(LogLevel::Debug);
  // Global Debug lets this Info line pass, so the function is asked once; it answers Warn and the
  // line is dropped.
  first->Info("dropped");
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(capture.entries().empty());

  auto plain = LogManager::GetLogger("Ashveld");
  LogManager::SetGlobalLevel(LogLevel::Warn);
  EXPECT_EQ(plain->Level(), LogLevel::Warn);  // the default level function follows the global level
}

// Creating a logger under a name already in use changes neither the object nor its level, so Fatal
// has no effect and the level stays Debug.
TEST_F(LoggerTest, CreateLoggerKeepsAnExistingLogger) {
  auto existing = LogManager::GetLogger("Wistane");
  LogManager::CreateLogger("Wistane", LogLevel::Fatal);
  EXPECT_EQ(LogManager::GetLogger("Wistane"), existing);
  EXPECT_EQ(existing->Level(), LogLevel::Debug);
}

TEST_F(LoggerTest, ExceptionAndContextOverloads) {
  auto log = LogManager::GetLogger("Ondrel");
  engine::SceneObject object = engine::SceneObject::Create("Loader");
  // One call makes two entries: the message with its context, then the exception. Together with
  // the formatted line below that gives three.
  log->Error("save failed", std::runtime_error("disk full"), object);
  log->DebugFormat(object, "{0} of {1}", 2, 5);

  auto entries = capture.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, LogType::Error);
  EXPECT_EQ(entries[0].message, "save failed\n[com.test.app]");
  EXPECT_EQ(entries[0].context, "Loader");
  EXPECT_EQ(entries[1].type, LogType::Exception);
  EXPECT_EQ(entries[1].message, "std::runtime_error: disk full");
  EXPECT_EQ(entries[1].context, "");  // the exception entry goes without the context
  EXPECT_EQ(entries[2].message, "2 of 5\n[com.test.app] ");
  EXPECT_EQ(entries[2].context, "Loader");
}

// An ILog that is not a Logger: it has no context overloads.
class CountingLog final : public ILog {
 public:
  // One counter serves all the write overloads, so it tells how many lines arrived but not at
  // which level.
  int writes = 0;
  LogLevel Level() const override { return LogLevel::Debug; }
  void Debug(std::string_view) override { ++writes; }
  void Debug(std::string_view, const std::exception&) override { ++writes; }
  void DebugFormat(std::string_view, FormatArgs) override { ++writes; }
  void Info(std::string_view) override { ++writes; }
  void Info(std::string_view, const std::exception&) override { ++writes; }
  void InfoFormat(std::string_view, FormatArgs) override { ++writes; }
  void Warn(std::string_view) override { ++writes; }
  void Warn(std::string_view, const std::exception&) override { ++writes; }
  void WarnFormat(std::string_view, FormatArgs) override { ++writes; }
  void Error(std::string_view) override { ++writes; }
  void Error(std::string_view, const std::exception&) override { ++writes; }
  void ErrorFormat(std::string_view, FormatArgs) override { ++writes; }
  void Fatal(std::string_view) override { ++writes; }
  void Fatal(std::string_view, const std::exception&) override { ++writes; }
  void FatalFormat(std::string_view, FormatArgs) override { ++writes; }
  bool IsDebugEnabled() const override { return true; }
  bool IsInfoEnabled() const override { return true; }
  bool IsWarnEnabled() const override { return true; }
  bool IsErrorEnabled() const override { return true; }
  bool IsFatalEnabled() const override { return true; }
};

// A context line needs a real Logger behind the LogMethod. For another ILog it is dropped rather
// than written without its context, while plain calls still go through.
TEST_F(LoggerTest, LogMethodWritesContextLinesOnlyThroughALoggerAndNothingAtOff) {
  CountingLog other;
  engine::SceneObject object = engine::SceneObject::Create("Panel");
  // Holds a plain pointer to the log, which therefore has to outlive it.
  LogMethod method{&other, LogLevel::Info};
  method.Call(object, "with context");
  method.CallFormat(object, "{0}", 1);
  EXPECT_EQ(other.writes, 0);
  method.Call("plain");
  method.CallFormat("{0}", 1);
  EXPECT_EQ(other.writes, 2);

  auto log = LogManager::GetLogger("Vibrator");
  // Off is meant as a threshold, so a method bound to it writes nothing even though the logger
  // itself is open at Debug.
  LogMethod off{log.get(), LogLevel::Off};
  off.Call("nothing");
  off.Call(object, "nothing");
  off.CallFormat("{0}", 1);
  EXPECT_TRUE(capture.entries().empty());
}

namespace shortcuts {
// These types are empty because their names are what counts: the shortcuts turn the type into the
// logger's tag without namespaces, so Holder of Item in this namespace becomes "Holder<Item>".
struct AdmostAnalyticsService {};
struct Item {};
template <class T>
struct Holder {};
// Derives publicly from both bases, so code that receives it as a standard exception can still
// find its Source, which then names the logger in place of the type.
struct FirebaseError : std::runtime_error, ISourcedException {
  FirebaseError() : std::runtime_error("no app") {}
  std::string_view Source() const noexcept override { return "Firebase Bridge"; }
};
}  // namespace shortcuts

TEST_F(LoggerTest, ShortcutsPickTheirLoggerByTypeObjectOrExceptionSource) {
  shortcuts::AdmostAnalyticsService service;
  shortcuts::Holder<shortcuts::Item> holder;
  engine::SceneObject object = engine::SceneObject::Create("[TimeoutManager]");
  engine::SceneObject other = engine::SceneObject::Create("Other");
  // Declared as ILog on purpose: the shortcut given this pointer writes to the logger it holds,
  // "Tolvane", and still delivers the context because that object is a Logger.
  std::shared_ptr<ILog> log = LogManager::GetLogger("Tolvane");

  Extensions::Warn(service, "no fill");
  // With an exception and no message, the exception's text becomes the message and no separate
  // Exception entry follows.
  Extensions::Error(holder, std::runtime_error("broken"));
  Extensions::Info(object, "ready");
  // The first object names the logger and the second becomes the context; with a single object, as
  // in the call above, it serves as both.
  Extensions::InfoFormat(object, other, "{0} ms", 12);
  Extensions::WarnFormat(log, object, "{0}", "x");
  Extensions::Debug(service, object, "with context");
  // Log writes two entries, a Fatal line and the exception, so the eight calls here give ten.
  Extensions::Log(shortcuts::FirebaseError(), "Failed to initialize Firebase SDK.");
  Extensions::Log(std::logic_error("bad"), "unsourced");

  struct Expected {
    LogType type;
    const char* tag;
    const char* message;
    const char* context;
  };
  const Expected expected[] = {
      {LogType::Warning, "AdmostAnalyticsService", "no fill\n[com.test.app]", ""},
      {LogType::Error, "Holder<Item>", "broken\n[com.test.app]", ""},
      {LogType::Info, "[TimeoutManager]", "ready\n[com.test.app]", "[TimeoutManager]"},
      {LogType::Info, "[TimeoutManager]", "12 ms\n[com.test.app] ", "Other"},
      {LogType::Warning, "Tolvane", "x\n[com.test.app] ", "[TimeoutManager]"},
      {LogType::Info, "AdmostAnalyticsService", "with context\n[com.test.app]", "[TimeoutManager]"},
      {LogType::Error, "Firebase Bridge", "[!] Failed to initialize Firebase SDK.\n[com.test.app]", ""},
      {LogType::Exception, "Firebase Bridge", "", ""},
      {LogType::Error, "logic_error", "[!] unsourced\n[com.test.app]", ""},
      {LogType::Exception, "logic_error", "std::logic_error: bad", ""},
  };
  auto entries = capture.entries();
  // The loop indexes both sequences with one counter, so unequal lengths have to stop the test
  // first.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].type, expected[i].type);
    EXPECT_EQ(entries[i].tag, expected[i].tag);
    // A row without message text skips this comparison, but its type, tag and context are still
    // checked.
    if (*expected[i].message) {
      EXPECT_EQ(entries[i].message, expected[i].message);
    }
    EXPECT_EQ(entries[i].context, expected[i].context);
  }

  // Off must silence the exception entry too, not just the Fatal line that comes with it.
  LogManager::SetGlobalLevel(LogLevel::Off);
  capture.Clear();
  Extensions::Fatal(service, "nothing");
  Extensions::Log(std::logic_error("bad"), "nothing");
  EXPECT_TRUE(capture.entries().empty());
}

// Eight threads ask for two names at once; even indexes take one name and odd indexes the other,
// so four threads compete for each.
TEST_F(LoggerTest, ConcurrentFirstUseOfOneNameGivesOneLogger) {
  UseFixedLevels({{"DateTimeUtility", LogLevel::Warn}});
  constexpr int kThreads = 8;
  // Sized in advance so that each thread writes its own element and the vector does not move
  // meanwhile.
  std::vector<std::shared_ptr<Logger>> seen(kThreads);
  // Holds the threads back until they have been created, which makes their first lookups more
  // likely to collide.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing its own copy while the
    // threads run.
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = LogManager::GetLogger(i % 2 ? "DateTimeUtility" : "AdIdUtility");
      seen[i]->Warn("from a worker");
      seen[i]->Info("below the fixed level for half of them");
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  // Compares each later result with the first for its name: index 6 with 0, index 7 with 1.
  for (int i = 2; i < kThreads; ++i) EXPECT_EQ(seen[i], seen[i % 2]);
  EXPECT_EQ(seen[1]->Level(), LogLevel::Warn);
  // All eight Warn lines pass, but the name fixed at Warn drops its four Info lines, leaving four.
  EXPECT_EQ(capture.Count(LogType::Warning), static_cast<std::size_t>(kThreads));
  EXPECT_EQ(capture.Count(LogType::Info), static_cast<std::size_t>(kThreads / 2));
}

// The fixed levels come from the settings asset when no source is handed in.
TEST(LoggerConfigAsset, FixesTheLevelsItListsAndIsOptional) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path content = fs::temp_directory_path() / ("logger_config_test_" + std::to_string(::getpid()));
  fs::create_directories(content / "Resources" / "Config");
  auto writeAsset = [&](const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an engine looks for it.
    std::ofstream(content / "Resources" / "Config" / "LoggerConfig.json") << text;
  };
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no asset at all
    LogLevel fendrel;
    LogLevel ulbrin;  // asked for with a level function that gives Fatal
    std::size_t errors;
  };
  // The number 2 is read as Warn. In the damaged case a list stands where a level belongs: one
  // error is logged, and both loggers fall back as if there were no asset.
  const Case cases[] = {
      {"levels by name and number", R"({"Loggers": {"Fendrel": "Error", "Ulbrin": 2}})", LogLevel::Error, LogLevel::Warn, 0},
      {"no asset", std::nullopt, LogLevel::Debug, LogLevel::Fatal, 0},
      {"damaged asset", R"({"Loggers": {"Fendrel": [1]}})", LogLevel::Debug, LogLevel::Fatal, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's file, so that "no asset" really finds none; removing a file that
    // is not there is no error.
    fs::remove(content / "Resources" / "Config" / "LoggerConfig.json");
    if (c.file) writeAsset(*c.file);
    engine::ApplicationSettings settings;
    settings.contentPath = content.string();
    engine::Engine engine(settings);
    engine::LogCapture capture;
    // Called without a source, after the engine has its content path and the capture is running,
    // so the asset is used and its error is counted.
    LogManager::Reset();
    EXPECT_EQ(LogManager::GetLogger("Fendrel")->Level(), c.fendrel);
    EXPECT_EQ(LogManager::GetLogger("Ulbrin", [] { return LogLevel::Fatal; })->Level(), c.ulbrin);
    EXPECT_EQ(capture.Count(engine::LogType::Error), c.errors);
  }
  LogManager::Reset();
  fs::remove_all(content);
}

}  // namespace
}  // namespace QuillmoorGames::Utilities
