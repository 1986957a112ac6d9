#pragma once
// The fixture of the SDK module tests that read the settings the game ships (content/Resources):
// fresh singletons, a device clock the test moves by hand, an engine over the shipped content, the
// engine log captured, the main-thread dispatcher running (as the app's first load-time hook makes
// it), the phone's network set by the test, frames stepped on real time.
//
//   class ConsentStart : public ShippedContentFixture {};
//   TEST_F(ConsentStart, ...) { SetOnline(false); module.Initialize(); RunSeconds(7); ... }

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Toskel::testing {

// Debug lines reach the engine log as Info lines.
inline Line Debug(std::string text) { return Info(std::move(text)); }

inline engine::ApplicationSettings ShippedApplication() {
  engine::ApplicationSettings settings;
  settings.identifier = "com.test.app";
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

class ShippedContentFixture : public ::testing::Test {
 protected:
  ShippedContentFixture() {
    engine.SetClock(&clock);
    Utilities::CorvaneMainThreadDispatcher::Instance();
    SetOnline(true);
  }
  ~ShippedContentFixture() override { engine.SetClock(nullptr); }

  // The phone's network, as the reachability manager and its poll see it.
  static void SetOnline(bool online) {
    const auto reachability =
        online ? os::NetworkReachability::ReachableViaLocalAreaNetwork : os::NetworkReachability::NotReachable;
    os::Phone::Current().OverrideReachability(reachability);
    Managers::InternetConnectionManager::SetNetworkReachability(reachability);
  }

  // Frames of `step` seconds of real time, the device clock moving alike.
  void RunSeconds(double seconds, double step = 0.1) {
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(step)));
      engine.RunFrame(step);
    }
  }
  void RunFrame() { RunSeconds(0.01, 0.01); }

  FreshState fresh;
  engine::ManualDeviceClock clock{engine::ManualDeviceClock::TimePoint{std::chrono::hours(24 * 365 * 50)}};
  engine::Engine engine{ShippedApplication()};
  engine::LogCapture capture;
};

}  // namespace QuillmoorGames::Toskel::testing
