/*
 * Checks how a module starts: the gates before it, the reported result, the measured time, the log
 * lines and the callbacks that wait for it. Initialize checks settings, enabled flag and network,
 * then runs the module's own start, whose result callback the probe keeps in its report member. A
 * test moves the clock on and calls report to end the start at a known time. A start that fails
 * for lack of a network is taken up again when the network returns. The modules are shared
 * instances, so FreshState::Reset separates cases within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/core/tests/ProbeModules.h"

namespace QuillmoorGames::Toskel::testing {
namespace {

using R = InitializationResult;
using F = FailureReason;

constexpr const char* kOffline = "App is offline, will initialize again after being online.";
// Logged as an error when Initialize is refused: while running, when finished, and while waiting
// for the network.
constexpr const char* kAgain = "Initialization already started or done!";

class ModuleStart : public ProbeFixture {
 protected:
  ModuleStart() { SetOnline(true); }

  // Both references are bound when the fixture is built. After a FreshState::Reset they no longer
  // refer to the current module, so tests that reset fetch the instance again.
  ProbeModule& module = ProbeModule::Instance();
  ProbeConfig& config = *ProbeModule::Config();
};

// The first gate that fails gives the reason: settings, then enabled, then network. A module that
// is both disabled and offline therefore reports Disabled and logs no offline line.
TEST_F(ModuleStart, GatesDecideWhetherTheModulesOwnStartRuns) {
  struct Case {
    const char* name;
    bool settings;  // false: BareModule, which has no settings asset
    bool enabled;
    bool internetRequired;
    bool online;
    R state;
    F reason;
    int starts;
    std::vector<Line> lines;
  };
  // In the row without settings the enabled and network columns have no effect, as there is no
  // settings object to put them in.
  const std::vector<Case> cases = {
      {"settings missing", false, true, false, true, R::FailedToInitialize, F::InvalidConfig, 0,
       {Error("Initialization failed with reason: InvalidConfig. It took 0 seconds.")}},
      {"disabled", true, false, false, true, R::FailedToInitialize, F::Disabled, 0,
       {Error("Initialization failed with reason: Disabled. It took 0 seconds.")}},
      {"disabled and offline: disabled first", true, false, true, false, R::FailedToInitialize, F::Disabled, 0,
       {Error("Initialization failed with reason: Disabled. It took 0 seconds.")}},
      {"offline, network required", true, true, true, false, R::FailedToInitialize, F::NoInternet, 0,
       {Warn(kOffline), Error("Initialization failed with reason: NoInternet. It took 0 seconds.")}},
      {"offline, network not required", true, true, false, false, R::Initializing, F::Unknown, 1,
       {Info("Initializing...")}},
      {"online, network required", true, true, true, true, R::Initializing, F::Unknown, 1, {Info("Initializing...")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    SetOnline(c.online);
    // The two modules are different types; their common base lets the checks below read either
    // one.
    StartupStateMachine* started = nullptr;
    int starts = 0;
    std::string logger;
    if (c.settings) {
      ProbeModule& probe = ProbeModule::Instance();
      // The settings must be changed before Initialize, because the gates are checked during that
      // call.
      ProbeModule::Config()->Enabled = c.enabled;
      ProbeModule::Config()->InternetRequired = c.internetRequired;
      probe.Initialize();
      started = &probe;
      starts = probe.starts;
      logger = "ProbeModule";
    } else {
      BareModule& bare = BareModule::Instance();
      // Guards the case's premise: if an asset for this module turned up, the row would test
      // something else.
      ASSERT_EQ(BareModule::Config(), nullptr);
      bare.Initialize();
      started = &bare;
      starts = bare.starts;
      logger = "BareModule";
    }
    EXPECT_EQ(started->State().Value(), c.state);
    EXPECT_EQ(started->FailureReason(), c.reason);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(LinesOf(capture, logger), c.lines);
  }
}

TEST_F(ModuleStart, TheResultLineCarriesTheReasonAndTheSecondsOfTheStart) {
  EXPECT_EQ(module.InitializationDuration(), 0);
  module.Initialize();
  Advance(1.25);
  EXPECT_EQ(module.InitializationDuration(), 0);  // both times are taken when the start begins
  // The reason has to be set before the report, since the result line with the reason in it is
  // written during that call.
  module.SetFailureReason(F::ThirdParty);
  module.report(R::FailedToInitialize);
  EXPECT_EQ(module.InitializationDuration(), 1.25);
  EXPECT_FALSE(module.Ready());
  EXPECT_EQ(LinesOf(capture, "ProbeModule"),
            (std::vector<Line>{Info("Initializing..."),
                               Error("Initialization failed with reason: ThirdParty. It took 1.25 seconds.")}));

  // A late success from the module itself serves the state, without a second start line.
  capture.Clear();
  // The late success is measured from the same start, so 1.25 and 0.5 seconds add up to 1.75.
  Advance(0.5);
  module.report(R::Initialized);
  EXPECT_TRUE(module.Ready());
  EXPECT_EQ(LinesOf(capture, "ProbeModule"), (std::vector<Line>{Info("Initialization completed in 1.75 seconds.")}));
}

TEST_F(ModuleStart, AnOfflineStartServesWhenReadyOnceAndItsLateRestartServesWhenInitialized) {
  config.InternetRequired = true;
  SetOnline(false);
  std::vector<R> ready;
  int initialized = 0;
  module.WhenReady([&](R result) { ready.push_back(result); });
  module.WhenInitialized([&] { ++initialized; });

  module.Initialize();
  // WhenReady is served by any final result, failure included; WhenInitialized goes on waiting for
  // a success.
  EXPECT_EQ(ready, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(initialized, 0);
  module.Initialize();  // refused while it waits for the network, too
  EXPECT_EQ(module.FailureReason(), F::NoInternet);
  EXPECT_EQ(module.starts, 0);

  // These three seconds offline must not count towards the duration of the restart.
  Advance(3);
  // The restart happens inside this call: the module is Initializing again, the old reason is
  // cleared and its own start has run for the first time.
  SetOnline(true);
  EXPECT_TRUE(module.LateInitialized());
  EXPECT_EQ(module.State().Value(), R::Initializing);
  EXPECT_EQ(module.FailureReason(), F::Unknown);
  EXPECT_EQ(module.starts, 1);

  Advance(0.5);
  module.report(R::Initialized);
  EXPECT_EQ(ready, std::vector<R>{R::FailedToInitialize});  // not served again
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(module.InitializationDuration(), 0.5);  // the last start only

  // The network going away again changes nothing: the listener left with the restart.
  SetOnline(false);
  EXPECT_EQ(module.State().Value(), R::Initialized);
  // Each step leaves its line: the offline failure, the refused second call, and the restart with
  // the "Late" wording that a first start does not have.
  EXPECT_EQ(LinesOf(capture, "ProbeModule"),
            (std::vector<Line>{Warn(kOffline), Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                               Error(kAgain), Info("LateInitializing..."),
                               Info("Late Initialization completed in 0.5 seconds.")}));

  // Waiters that come after the final state are served inside the call.
  bool servedInside = false;
  module.WhenReady([&](R result) { servedInside = result == R::Initialized; });
  EXPECT_TRUE(servedInside);
}

// Fixes the order within a report: reason and duration are stored, then the state changes, then
// the waiters are called. A subscriber can thus read a complete record.
TEST_F(ModuleStart, StateSubscribersSeeTheFinishedRecordBeforeAnyWaiter) {
  std::vector<std::string> order;
  engine::ScopedConnection subscription = module.State().Subscribe([&](bool init, const R& value) {
    // Subscribing calls back at once with the current value; that first call is no change and is
    // left out.
    if (init) return;
    order.push_back("state " + ToString(value) + " " + ToString(module.FailureReason()) + " " +
                    std::to_string(module.InitializationDuration()));
  });
  module.WhenInitialized([&] { order.push_back("initialized"); });
  module.WhenReady([&](R result) { order.push_back("ready " + ToString(result)); });
  module.WhenReady(nullptr);  // never called, and harmless

  module.Initialize();
  Advance(2);
  module.SetFailureReason(F::Timeout);
  module.report(R::FailedToInitialize);
  // A success does not clear the reason, so Timeout is still there, and the clock has not moved,
  // so the duration stays at 2. WhenReady was used up by the failure.
  module.report(R::Initialized);
  EXPECT_EQ(order, (std::vector<std::string>{"state Initializing Unknown 0.000000",
                                             "state FailedToInitialize Timeout 2.000000", "ready FailedToInitialize",
                                             "state Initialized Timeout 2.000000", "initialized"}));
}

// The state tells its subscribers about changes only, so the repeated result is silent there, but
// the result line is written for each report.
TEST_F(ModuleStart, ASecondReportOfTheSameResultLogsAgainButChangesNoState) {
  int changes = 0;
  engine::ScopedConnection subscription = module.State().Subscribe([&](bool init, const R&) { changes += init ? 0 : 1; });
  module.Initialize();
  module.report(R::Initialized);
  module.report(R::Initialized);
  EXPECT_EQ(changes, 2);  // Initializing, Initialized
  EXPECT_EQ(LinesOf(capture, "ProbeModule"),
            (std::vector<Line>{Info("Initializing..."), Info("Initialization completed in 0 seconds."),
                               Info("Initialization completed in 0 seconds.")}));
  module.Initialize();
  // Even after success another Initialize is refused, so the module's own start does not run
  // twice.
  EXPECT_EQ(module.starts, 1);
  EXPECT_EQ(LinesOf(capture, "ProbeModule").back(), Error(kAgain));
}

TEST_F(ModuleStart, AWaiterThatReportsAgainIsNotServedTwice) {
  std::vector<R> ready;
  module.WhenReady([&](R result) {
    ready.push_back(result);
    // Before the outer report has finished, the state moves on to Initialized. The waiter must
    // already be off the list by then, or it would be called again with the new result.
    module.report(R::Initialized);  // a nested report while the first one serves its waiters
  });
  module.Initialize();
  module.SetFailureReason(F::ThirdParty);
  module.report(R::FailedToInitialize);
  EXPECT_EQ(ready, std::vector<R>{R::FailedToInitialize});
  // The nested result stands; the outer failure does not overwrite it when it resumes.
  EXPECT_EQ(module.State().Value(), R::Initialized);
}

TEST_F(ModuleStart, NothingIsServedByAModuleThatNeverStartsOrByOneThatIsGone) {
  bool served = false;
  module.WhenReady([&](R) { served = true; });
  module.WhenInitialized([&] { served = true; });
  // Lets time pass, to show that waiters are not served by a timeout of their own.
  engine.RunFor(1);
  EXPECT_FALSE(served);

  module.Initialize();
  // Copied because the module that holds the original is let go of by the reset below.
  ProbeModule::SetResult late = module.report;
  FreshState::Reset();  // the module is let go of; a vendor callback arrives afterwards
  capture.Clear();
  // Must neither reach the old waiters nor log, since a callback may arrive after its module has
  // gone.
  late(R::Initialized);
  EXPECT_FALSE(served);
  EXPECT_TRUE(capture.entries().empty());
}

// Online is any reachable network: mobile data counts as much as a local one, for a module that
// needs the network and for a bridge.
TEST_F(ModuleStart, AnyReachableNetworkIsOnlineForModulesAndBridges) {
  struct Case {
    const char* name;
    os::NetworkReachability reachability;
    R state;  // of both, once started
  };
  const Case cases[] = {
      {"mobile data", os::NetworkReachability::ReachableViaCarrierDataNetwork, R::Initializing},
      {"local network", os::NetworkReachability::ReachableViaLocalAreaNetwork, R::Initializing},
      {"no network", os::NetworkReachability::NotReachable, R::FailedToInitialize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    // The phone and the connection manager are both told, so that a direct query and the tracked
    // state agree.
    os::Phone::Current().OverrideReachability(c.reachability);
    Managers::InternetConnectionManager::SetNetworkReachability(c.reachability);
    ProbeModule& probe = ProbeModule::Instance();
    ProbeModule::Config()->InternetRequired = true;
    probe.Initialize();
    ProbeBridge& bridge = ProbeBridge::Instance();
    // The bridge gets no network setting here, while the probe has to be told that it needs one;
    // both then end in the same state.
    bridge.Initialize();
    EXPECT_EQ(probe.State().Value(), c.state);
    EXPECT_EQ(bridge.State().Value(), c.state);
    EXPECT_EQ(probe.starts, c.state == R::Initializing ? 1 : 0);
  }
}

// A bridge logs the offline line as an error, where a module with the network setting logs it as a
// warning. The late restart works the same way for both.
TEST_F(ModuleStart, ABridgeAlwaysNeedsTheNetworkAndSaysSoAsAnError) {
  SetOnline(false);
  ProbeBridge& bridge = ProbeBridge::Instance();
  bridge.Initialize();
  EXPECT_EQ(bridge.FailureReason(), F::NoInternet);
  SetOnline(true);
  EXPECT_TRUE(bridge.LateInitialized());
  // The clock has not moved since the restart, so the line gives 0 seconds.
  bridge.report(R::Initialized);
  EXPECT_EQ(LinesOf(capture, "ProbeBridge"),
            (std::vector<Line>{Error(kOffline), Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                               Info("LateInitializing..."), Info("Late Initialization completed in 0 seconds.")}));
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::testing
