/*
 * Checks the offline behaviour the three vendor bridges share: a start without a network fails at
 * once with NoInternet, and the bridge starts by itself when the network returns. One table-driven
 * test runs the same steps on each bridge through their common StartupStateMachine base,
 * restarting the fixture in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sdk/startup/bridges/QVAdmostBridge.h"
#include "sdk/startup/bridges/QVCorvaneBridge.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"
#include "sdk/startup/bridges/tests/BridgeFixture.h"

namespace QuillmoorGames::Bridges {
namespace {

using namespace testing;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;

using OfflineBridges = BridgeFixture;

TEST_F(OfflineBridges, EachFailsWithNoInternetAndStartsLateWhenTheNetworkReturns) {
  struct Case {
    const char* logger;
    // A function rather than a reference, so that the instance is fetched after Restart in each
    // pass.
    std::function<Toskel::StartupStateMachine&()> bridge;
  };
  const std::vector<Case> cases = {
      {"Firebase Bridge", []() -> Toskel::StartupStateMachine& { return FirebaseBridge::QVFirebaseBridge::Instance(); }},
      {"Admost Bridge", []() -> Toskel::StartupStateMachine& { return AdmostBridge::QVAdmostBridge::Instance(); }},
      {"CorvaneBridge", []() -> Toskel::StartupStateMachine& { return CorvaneBridge::QVCorvaneBridge::Instance(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logger);
    Restart();
    vendor::WriteBehaviour(vendor::kAdmost, {{"start", {{"thread", "vendor"}}}});
    FinishConsent();
    SetOnline(false);
    Toskel::StartupStateMachine& bridge = c.bridge();
    std::vector<R> results;
    bridge.WhenReady([&](R result) { results.push_back(result); });
    bridge.Initialize();
    // No time has been run since Initialize, so the failure has to be reported within that call.
    EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
    EXPECT_EQ(bridge.FailureReason(), F::NoInternet);

    SetOnline(true);
    RunSeconds(1.0);  // past the shipped vendors' delays
    EXPECT_EQ(bridge.State().Value(), R::Initialized);
    // The late start changes the state but does not call the WhenReady callback again; it keeps
    // the one result it was given.
    EXPECT_EQ(results.size(), 1u);
    const std::vector<Line> lines = LinesOf(capture, c.logger);
    // Guards the begin() + 3 below and leaves room for the completion line, which makes the
    // fourth.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<Line>(lines.begin(), lines.begin() + 3),
              (std::vector<Line>{Error("App is offline, will initialize again after being online."),
                                 Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                                 Info("LateInitializing...")}));
    // Searched for rather than compared by position, because the lines after the third differ from
    // bridge to bridge.
    EXPECT_NE(std::find(lines.begin(), lines.end(), Info("Late Initialization completed in 0 seconds.")), lines.end());
  }
}

}  // namespace
}  // namespace QuillmoorGames::Bridges
