/*
 * Checks how the manager watches the phone's network state. Inject makes the first poll at once,
 * and further polls follow every 2 s of real time. Listeners hear a poll only when its value
 * differs from the kept one. The tests change the phone's faked state between polls and compare
 * the list of values heard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/testing/FreshState.h"

namespace QuillmoorGames::Toskel::Managers {
namespace {

using os::NetworkReachability;

class Reachability : public ::testing::Test {
 protected:
  Reachability() {
    // The faked state and the listener are both in place before a test calls Inject, so the first
    // poll finds a known value and its report is not missed.
    phone.OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    listening = InternetConnectionManager::NetworkReachabilityChanged().Connect(
        [this](NetworkReachability now) { heard.push_back(now); });
  }
  // Steps in quarter seconds up to the given real time, counted from the engine's start and not
  // from the call. The small slack keeps rounding from adding a frame.
  void RunUntil(double seconds) {
    while (engine::Time::realSecondsSinceStart() + 1e-9 < seconds) engine.RunFrame(0.25);
  }

  testing::FreshState fresh;
  engine::Engine engine;
  os::Phone& phone = os::Phone::Current();
  engine::ScopedConnection listening;
  std::vector<NetworkReachability> heard;
};

TEST_F(Reachability, TheFirstPollReportsTheDeviceAndLaterPollsOnlyChanges) {
  engine::LogCapture log;
  InternetConnectionManager::Inject();
  EXPECT_EQ(heard, std::vector<NetworkReachability>{NetworkReachability::ReachableViaLocalAreaNetwork});
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Internet Reachability changed to: ReachableViaLocalAreaNetwork\n[" +
                                                      engine::Application::identifier() + "] "));

  RunUntil(0.5);
  // Polls fall at 0, 2, 4, 6 and 8 s. This change at 0.5 s is unseen at 1.75 s, so the manager
  // still gives the old value, and it is heard at 2 s.
  phone.OverrideReachability(NetworkReachability::NotReachable);
  RunUntil(1.75);
  EXPECT_EQ(heard.size(), 1u);  // the next poll is 2 s after the first
  EXPECT_EQ(InternetConnectionManager::NetworkReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  RunUntil(2);
  EXPECT_EQ(heard.back(), NetworkReachability::NotReachable);
  // The polls at 4 and 6 s find the same value and report nothing.
  RunUntil(6);
  EXPECT_EQ(heard.size(), 2u);

  phone.OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  RunUntil(8);
  EXPECT_EQ(heard, (std::vector<NetworkReachability>{NetworkReachability::ReachableViaLocalAreaNetwork,
                                                     NetworkReachability::NotReachable,
                                                     NetworkReachability::ReachableViaCarrierDataNetwork}));
}

// The poll runs on real time: a paused game (time scale 0) still hears the network change.
TEST_F(Reachability, ThePollGoesOnWhileTheGameIsPaused) {
  InternetConnectionManager::Inject();
  engine::Time::setTimeScale(0);
  phone.OverrideReachability(NetworkReachability::NotReachable);
  RunUntil(2.25);
  EXPECT_EQ(heard, (std::vector<NetworkReachability>{NetworkReachability::ReachableViaLocalAreaNetwork,
                                                     NetworkReachability::NotReachable}));
}

TEST_F(Reachability, AReadBeforeThePollKeepsTheValueQuietly) {
  // This read already keeps the device's value, so the first poll finds no difference and, unlike
  // in the first test, reports nothing.
  EXPECT_EQ(InternetConnectionManager::NetworkReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  InternetConnectionManager::Inject();
  RunUntil(4);
  EXPECT_TRUE(heard.empty());
  // A write of the kept value is no change either.
  InternetConnectionManager::SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Managers
