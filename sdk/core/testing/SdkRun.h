#pragma once
// The set-up the SDK's test suites share: a fresh SDK (singletons, class-level state, loggers), a
// device clock the test moves by hand, an engine over the test's content on that clock, the engine
// log captured, the phone's network as the test sets it, and frames stepped on real time.
//
//   class PrivacyStart : public Toskel::testing::SdkFixture {
//    protected:
//     PrivacyStart() : SdkFixture(Toskel::testing::TestApplication("content")) { SetOnline(true); }
//   };
//   TEST_F(PrivacyStart, ...) { module.Initialize(); RunSeconds(3, 0.1); EXPECT_EQ(LinesOf(capture, ...), ...); }
//
// SdkRun is the same set-up for a helper that is not a gtest fixture itself (a run each table case
// makes); its static SetOnline serves fixtures that make their engines themselves.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/os/Phone.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/testing/LogLines.h"

namespace QuillmoorGames::Toskel::testing {

// Where the device clock of every test run starts: fifty years into the epoch.
inline const engine::ManualDeviceClock::TimePoint kTestClockStart{std::chrono::hours(24 * 365 * 50)};

// The application a test's engine runs as: "com.test.app", reading `content` (a folder below the
// source tree, "content" for what the game ships, or an absolute path), of version `version` when
// it is given, keeping its data in `dataPath` when it is given.
inline engine::ApplicationSettings TestApplication(std::string_view content, std::string version = {},
                                                   std::string dataPath = {}) {
  engine::ApplicationSettings settings;
  settings.identifier = "com.test.app";
  settings.contentPath =
      content.starts_with('/') ? std::string(content) : std::string(SNIPER_SOURCE_DIR) + "/" + std::string(content);
  if (!version.empty()) settings.version = std::move(version);
  if (!dataPath.empty()) settings.dataPath = std::move(dataPath);
  return settings;
}

class SdkRun {
 public:
  explicit SdkRun(engine::ApplicationSettings application) : engine(std::move(application)) {
    engine.SetClock(&clock);
  }
  ~SdkRun() { engine.SetClock(nullptr); }
  SdkRun(const SdkRun&) = delete;
  SdkRun& operator=(const SdkRun&) = delete;

  // The phone's network, as the reachability manager and its poll see it.
  static void SetOnline(bool online) {
    const auto reachability =
        online ? os::NetworkReachability::ReachableViaLocalAreaNetwork : os::NetworkReachability::NotReachable;
    os::Phone::Current().OverrideReachability(reachability);
    Managers::InternetConnectionManager::SetNetworkReachability(reachability);
  }

  // Moves the device clock on.
  void Advance(double seconds) {
    clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
  }
  // Frames of `step` seconds of real time, the device clock moving alike.
  void RunSeconds(double seconds, double step) {
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      Advance(step);
      engine.RunFrame(step);
    }
  }

  FreshState fresh;  // first: outlives the engine
  engine::ManualDeviceClock clock{kTestClockStart};
  engine::Engine engine;
  engine::LogCapture capture;
};

class SdkFixture : public ::testing::Test, protected SdkRun {
 protected:
  explicit SdkFixture(engine::ApplicationSettings application) : SdkRun(std::move(application)) {}
};

}  // namespace QuillmoorGames::Toskel::testing
