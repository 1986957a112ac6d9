/*
 * Checks the network clock against a real SNTP exchange over loopback. Each sync test starts a
 * responder, writes a settings asset naming its port into a temporary content folder, and builds
 * an engine on that folder with a device clock moved by hand. Running the start-up then leads to
 * one completion, true or false. After true, the time comes from the server and follows real time;
 * after false, it stays on the device clock. The last test reads the settings and the registered
 * hooks without any exchange.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/LoadHooks.h"
#include "platform/base/Log.h"
#include "platform/async/Task.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/tests/SntpResponder.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

using namespace std::chrono;
using testing::SntpResponder;

// NTP counts from 1900: 3913056000 less the 2208988800 seconds up to 1970 is 1704067200 in Unix
// time.
constexpr std::uint32_t kNewYear2024 = 0xE93C'7F00u;  // 2024-01-01 00:00:00 UTC in NTP seconds
const DateTimeUtility::TimePoint kNewYear2024Utc = sys_days(year(2024) / January / 1);
// Years away from the server's time, so a result shows at once which clock it came from.
const DateTimeUtility::TimePoint kDeviceTime = sys_days(year(2031) / June / 15) + 12h;

// A content folder whose settings asset points the network time at a loopback server.
class ContentFolder {
 public:
  explicit ContentFolder(const std::string& configJson) {
    static int made = 0;  // ctest runs each test in a process of its own, so the pid tells them apart
    // The counter keeps apart the folders made within one process, as in a test that loops over
    // cases.
    path_ = std::filesystem::temp_directory_path() /
            ("sniper-ntp-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(path_ / "Resources" / "Config");
    std::ofstream(path_ / "Resources" / "Config" / "DateTimeUtilityConfig.json") << configJson;
  }
  ~ContentFolder() { std::filesystem::remove_all(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The short default reply wait lets the cases without a usable reply end soon. A test that needs
// the reply passes a longer one, so a slow machine does not turn it into a timeout.
std::string LoopbackConfig(std::uint16_t port, double replyTimeout = 0.3) {
  return R"({"TimeServerHost": "127.0.0.1", "TimeServerPort": )" + std::to_string(port) +
         R"(, "LookupTimeout": 2, "ReplyTimeout": )" + std::to_string(replyTimeout) + "}";
}

engine::ApplicationSettings WithContent(const ContentFolder& content) {
  engine::ApplicationSettings settings;
  settings.contentPath = content.path();
  return settings;
}

// The start-up of one run: the hook at 1 s of real time, then frames until the attempt has ended.
class NetworkTime {
 public:
  explicit NetworkTime(const ContentFolder& content) : engine(WithContent(content)) {
    engine.SetClock(&device);
    // The callback holds this object's address, so the object must stay where it is until the
    // attempt has ended.
    DateTimeUtility::SyncCompleted() = [this](bool synced) { completions.push_back(synced); };
    // Puts the hook at exactly 1.0 s of real time, the value the first test subtracts.
    engine.RunFrame(1.0);
  }
  // Takes the clock back before the device member is destroyed.
  ~NetworkTime() { engine.SetClock(nullptr); }

  void StartAndFinish() {
    DateTimeUtility::SyncOnStartUp();
    // Waiting for the workers first lets their result be ready for the frame that follows. The cap
    // of 1000 frames turns a completion that never comes into a failed check instead of a hang.
    for (int frame = 0; frame < 1000 && completions.empty(); ++frame) {
      engine::Tasks::WaitForWorkers();
      engine.RunFrame(0.25);
    }
  }

  engine::ManualDeviceClock device{kDeviceTime};
  engine::Engine engine;
  std::vector<bool> completions;
};

TEST(DateTimeUtility, AGoodReplyGivesAClockThatFollowsRealTimeAndIgnoresTheDevice) {
  testing::FreshState fresh;
  // The fraction counts in units of 1/2^32 s, so 0x80000000 is half a second, the 500ms expected
  // below.
  SntpResponder server(SntpResponder::Reply::Good, kNewYear2024, 0x8000'0000u);
  ContentFolder content(LoopbackConfig(server.port(), 2.0));
  NetworkTime run(content);
  EXPECT_FALSE(DateTimeUtility::Synced());
  EXPECT_EQ(DateTimeUtility::UtcNow(), kDeviceTime);

  run.StartAndFinish();
  ASSERT_EQ(run.completions, std::vector<bool>{true});
  EXPECT_TRUE(DateTimeUtility::Synced());
  // The server's time is tied to the moment of the hook. If the attempt ends after one frame of
  // 0.25 s, real time is 1.25, sinceHook is 0.25 and the clock must read 00:00:00.750.
  const double sinceHook = engine::Time::realSecondsSinceStart() - 1.0;
  EXPECT_EQ(DateTimeUtility::UtcNow(), kNewYear2024Utc + 500ms + milliseconds(std::llround(sinceHook * 1000)));

  const DateTimeUtility::TimePoint before = DateTimeUtility::UtcNow();
  run.device.Advance(hours(24 * 365));
  EXPECT_EQ(DateTimeUtility::UtcNow(), before);
  engine::Time::setTimeScale(0);  // real time goes on while the game is paused
  run.engine.RunFrame(1.5);
  EXPECT_EQ(DateTimeUtility::UtcNow(), before + 1500ms);
  EXPECT_EQ(server.requestCount(), 1);
}

TEST(DateTimeUtility, ARefusedOrMissingReplyKeepsTheDeviceClockForTheRun) {
  struct Case {
    const char* name;
    SntpResponder::Reply reply;
    const char* reason;
  };
  // Each reason is a fragment looked for in the logged exception. An answer from another port
  // counts as no answer, so the last two cases share their reason and both end by the reply
  // timeout.
  const std::vector<Case> cases = {
      {"a short reply", SntpResponder::Reply::Short, "fewer than 48"},
      {"a zero timestamp", SntpResponder::Reply::ZeroTimestamp, "no transmit timestamp"},
      {"a client-mode reply", SntpResponder::Reply::WrongMode, "not server mode"},
      {"a reply from another port", SntpResponder::Reply::FromOtherPort, "no reply from 127.0.0.1"},
      {"no reply at all", SntpResponder::Reply::None, "no reply from 127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FreshState fresh;
    // Each object needs those above it, and they are destroyed in reverse: the engine goes before
    // its content folder and the server.
    SntpResponder server(c.reply);
    ContentFolder content(LoopbackConfig(server.port()));
    NetworkTime run(content);
    engine::LogCapture log;
    run.StartAndFinish();
    EXPECT_EQ(run.completions, std::vector<bool>{false});
    EXPECT_FALSE(DateTimeUtility::Synced());
    EXPECT_EQ(DateTimeUtility::UtcNow(), kDeviceTime);
    const std::string line = "Failed to get NTP time.\n[" + engine::Application::identifier() + "]";
    EXPECT_EQ(log.messages(engine::LogType::Error), std::vector<std::string>{line});
    const std::vector<std::string> exceptions = log.messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find(c.reason), std::string::npos) << exceptions[0];
  }
}

TEST(DateTimeUtility, OneAttemptPerRunEvenWhenTheNetworkReturns) {
  testing::FreshState fresh;
  std::uint16_t closedPort;
  {
    // The responder closes its sockets at the end of this block, leaving a port number that was
    // just free and where nothing answers.
    SntpResponder gone;
    closedPort = gone.port();
  }
  ContentFolder content(LoopbackConfig(closedPort));
  NetworkTime run(content);
  engine::LogCapture log;
  run.StartAndFinish();
  EXPECT_EQ(run.completions, std::vector<bool>{false});
  // Another 30 s of frames must bring neither a second error nor a second completion.
  run.engine.RunFor(30, 0.5);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_EQ(run.completions.size(), 1u);
  EXPECT_FALSE(DateTimeUtility::Synced());
}

TEST(DateTimeUtility, TheServerComesFromTheSettingsAndTheHookRunsFirstThing) {
  testing::FreshState fresh;
  {
    // The block ends this engine before the one with settings is made.
    engine::Engine engine;  // no content: the defaults
    const detail::TimeServer server = DateTimeUtility::TimeServer();
    EXPECT_EQ(server.host, "pool.ntp.org");
    EXPECT_EQ(server.port, 123);
    EXPECT_DOUBLE_EQ(server.lookupTimeoutSeconds, 3.0);
    EXPECT_DOUBLE_EQ(server.replyTimeoutSeconds, 3.0);
  }
  ContentFolder content(R"({"TimeServerHost": "time.example.org", "TimeServerPort": 1123, "ReplyTimeout": 1.5})");
  engine::Engine engine(WithContent(content));
  const detail::TimeServer server = DateTimeUtility::TimeServer();
  EXPECT_EQ(server.host, "time.example.org");
  EXPECT_EQ(server.port, 1123);
  EXPECT_DOUBLE_EQ(server.replyTimeoutSeconds, 1.5);

  bool registered = false;
  // This looks only at the registration, by the hook's name within its phase; the hook itself is
  // not run here.
  for (const engine::LoadHook& hook : engine::LoadHooks::InPhase(engine::LoadPhase::SubsystemRegistration)) {
    registered = registered || hook.name == "DateTimeUtility::SyncOnStartUp";
  }
  EXPECT_TRUE(registered);
  EXPECT_EQ(DateTimeUtility::SwapEndianness(0x1234'5678u), 0x7856'3412u);
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Utilities
