/*
 * Drives a probe service through its start and checks the state, the failure reason and the exact
 * log lines it leaves. Tests call Initialize(), optionally listen on a named time-out context,
 * move time forward with Advance() or RunSeconds(), and then report a result by hand. The time-out
 * cases depend on TimeoutManager, whose contexts run out as time passes and call back into the
 * service listening on them. Expected lines are compared as whole lists, so an extra, missing or
 * reordered line fails a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/tests/ProbeModules.h"

namespace QuillmoorGames::Toskel::testing {
namespace {

using Managers::TimeoutManager;
using R = InitializationResult;
using F = FailureReason;

// The reference is taken once, when the fixture is built. A test that calls FreshState::Reset()
// has to read Instance() again instead of going on with this member.
class ServiceStart : public ProbeFixture {
 protected:
  ProbeService& service = ProbeService::Instance();
};

TEST_F(ServiceStart, HasNoGatesAndStartsOnlyOnce) {
  // No settings, enabled or network gates: the module's settings do not matter to the service.
  ProbeModule::Config()->Enabled = false;
  service.Initialize();
  // The second call leaves the state at Initializing and adds just the error line, so the start
  // already under way goes on.
  service.Initialize();
  EXPECT_EQ(service.State().Value(), R::Initializing);
  EXPECT_EQ(&ProbeService::Module(), &ProbeModule::Instance());
  EXPECT_EQ(ProbeService::ModuleConfig(), ProbeModule::Config());
  // Time moves between the start and the report, which gives the completion line its 0.75 seconds.
  Advance(0.75);
  service.report(R::Initialized);
  EXPECT_EQ(LinesOf(capture, "ProbeService"),
            (std::vector<Line>{Info("Initializing..."), Error("Initialization already started or done!"),
                               Info("Initialization completed in 0.75 seconds.")}));
}

// Two things decide a row: whether the service still listens when the context runs out at 10 s,
// and whether it asked to abort. A success at 2 s does not end the listening, so with abort the
// state still turns from Initialized to FailedToInitialize. Without abort the reason becomes
// Timeout but the state stays as it was.
TEST_F(ServiceStart, ATimeoutFailsTheStartOnlyWithAbortAndAlsoAfterASuccessThatKeptListening) {
  struct Case {
    const char* name;
    bool abort;
    bool reportsAt2s;
    bool stopsOnReport;
    R state;  // after 10 s
    F reason;
    std::vector<Line> lines;
  };
  const Line starting = Info("Initializing...");
  const Line succeeded = Info("Initialization completed in 2 seconds.");
  const Line timedOut = Error("Initialization failed with reason: Timeout. It took 10 seconds.");
  const std::vector<Case> cases = {
      {"abort, no report", true, false, false, R::FailedToInitialize, F::Timeout, {starting, timedOut}},
      {"no abort, no report: the service goes on", false, false, false, R::Initializing, F::Timeout,
       {starting, Warn("No answer before the time-out; still waiting for it.")}},
      {"succeeded, never stopped, abort", true, true, false, R::FailedToInitialize, F::Timeout,
       {starting, succeeded, timedOut}},
      {"succeeded, never stopped, no abort", false, true, false, R::Initialized, F::Timeout, {starting, succeeded}},
      {"succeeded and stopped", true, true, true, R::Initialized, F::Unknown, {starting, succeeded}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    const std::string context = c.name;  // a context of its own: contexts live as long as the engine
    // Read again after the reset, because the fixture's reference belongs to the time before it.
    ProbeService& probe = ProbeService::Instance();
    probe.Initialize();
    probe.StartTimeout(context, c.abort);
    EXPECT_EQ(probe.abortOnTimeout(), c.abort);
    RunSeconds(2);
    if (c.reportsAt2s) {
      // The stop comes before the report, so the context later runs out unheard and the reason
      // stays Unknown.
      if (c.stopsOnReport) probe.StopTimeout(context);
      probe.report(R::Initialized);
    }
    // 2 s and 8 s add up to the 10 s at which the context runs out, which is why the failure line
    // says 10 seconds even after an earlier success.
    RunSeconds(8);
    EXPECT_EQ(probe.State().Value(), c.state);
    EXPECT_EQ(probe.FailureReason(), c.reason);
    EXPECT_EQ(LinesOf(capture, "ProbeService"), c.lines);
  }
}

TEST_F(ServiceStart, ListeningOnAContextThatRanOutFailsInsideTheCall) {
  TimeoutManager::Instance()->CreateContext(TimeoutManager::InitializationContext, TimeoutManager::DefaultTimeout);
  RunSeconds(10);
  ASSERT_TRUE(TimeoutManager::Instance()->HasTimedOut(TimeoutManager::InitializationContext));

  service.Initialize();
  // No time passes after this call, so the failure checked next must have been set before
  // StartTimeout() returned.
  service.StartTimeout(TimeoutManager::InitializationContext);
  EXPECT_EQ(service.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(service.FailureReason(), F::Timeout);

  // Stopping where nothing listens, or on a context nobody made, is nothing.
  service.StopTimeout(TimeoutManager::InitializationContext);
  service.StopTimeout("unknown");
  EXPECT_EQ(TimeoutManager::Instance()->ListenerCount("unknown"), 0u);
}

TEST_F(ServiceStart, AServiceThatIsGoneStopsListening) {
  service.Initialize();
  service.StartTimeout("Vendor");
  EXPECT_EQ(TimeoutManager::Instance()->ListenerCount("Vendor"), 1u);
  FreshState::Reset();
  // Looks in the engine's scene for the manager that lived through the reset, so the count comes
  // from the object the service had registered with.
  TimeoutManager* manager = engine.FindFirstOfType<TimeoutManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->ListenerCount("Vendor"), 0u);
  RunSeconds(10);  // the context runs out with nobody to call
}

TEST_F(ServiceStart, WhenInitializedWithAMethodNameSaysThatItWaitsAndWhenItRan) {
  std::vector<std::string> calls;
  service.WhenInitialized([&] { calls.push_back("fetch"); }, "FetchConfig");
  service.WhenInitialized([&] { calls.push_back("quiet"); }, "");
  service.Initialize();
  service.SetFailureReason(F::ThirdParty);
  service.report(R::FailedToInitialize);  // failures pass the waiters by
  EXPECT_TRUE(calls.empty());
  service.report(R::Initialized);
  service.WhenInitialized([&] { calls.push_back("ready"); }, "SendEvent");  // at once, no lines
  EXPECT_EQ(calls, (std::vector<std::string>{"fetch", "quiet", "ready"}));
  // The order shows when each line is written: the waiting notice precedes the start, and the
  // completion line precedes the notice that the waiter was invoked. The clock is not moved, hence
  // 0 seconds. The waiters "quiet" and "ready" ran too but appear in none of the lines.
  EXPECT_EQ(LinesOf(capture, "ProbeService"),
            (std::vector<Line>{Warn("FetchConfig will be invoked after successful initialization"),
                               Info("Initializing..."),
                               Error("Initialization failed with reason: ThirdParty. It took 0 seconds."),
                               Info("Initialization completed in 0 seconds."),
                               Info("FetchConfig invoked after successful initialization")}));
}

TEST_F(ServiceStart, ItsLoadHookRegistersItWithItsModule) {
  ProbeService::Inject();
  // The count is exact, so registering twice in one Inject() call would fail as well.
  EXPECT_EQ(service.registrations, 1);
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::testing
