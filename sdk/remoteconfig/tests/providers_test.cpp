// The Firebase and Admost remote-configuration providers over their vendor stand-ins and bridges.
#include <gtest/gtest.h>

// First: its helpers name QuillmoorGames::Utilities before the dispatcher's namespace exists.
#include "sdk/remoteconfig/tests/RemoteConfigFixture.h"

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/standins/admost/Admost.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/remoteconfig/services/admost/AdmostRemoteConfigService.h"
#include "sdk/remoteconfig/services/firebase/FirebaseRemoteConfigService.h"
#include "sdk/startup/bridges/QVAdmostBridge.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"

namespace QuillmoorGames::CavishModule::testing {
namespace {

using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Kind = engine::FieldKind;
using nlohmann::json;
using Services::Admost::AdmostRemoteConfigService;
using Services::Firebase::FirebaseRemoteConfigService;
using Toskel::Managers::TimeoutManager;

// What both vendors' servers hold; "convPrecise" and "convLabel" are not among them.
const json kServerValues = {{"convFlag", true},      {"convCount", 9},      {"convBig", std::int64_t{1} << 40},
                            {"convRatio", 0.25},     {"convSide", 2},       {"convDevices", "[\"x\"]"},
                            {"convHuge", 5000000000}, {"convWord", "yes-ish"}};

// Joins the steps both vendors' tests share: registering the fields, running time forward,
// starting a bridge and recording states. Vendor behaviour is written before the bridge or
// provider starts, and time moves only through RunSeconds(), so a test decides exactly how far a
// start has come when it looks.
class Providers : public RemoteConfigFixture {
 protected:
  // The remote fields registered with the module, which makes the providers' default map.
  void RegisterSettings() {
    // The hook runs first, then the probe asset joins the default map that the providers fall back
    // on.
    Cavish::PreInitialize();
    Cavish::RegisterConfig(engine::BuiltinResources::Load<ConversionProbeSettings>("Config/ConversionProbeSettings"));
  }

  // Each step runs one frame and then waits for the vendor's callbacks, so the outcome doesn't
  // depend on how the threads happen to be scheduled.
  void RunSeconds(double seconds, double step = 0.1) {
    // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1, and
    // without it one second would run an eleventh frame.
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      engine().RunFrame(step);
      vendor::WaitForCallbacks();
    }
  }

  // Starts the Firebase bridge and waits until it has reported.
  void StartFirebaseBridge() {
    // Five frames of 0.1 seconds are enough unless the test scripts a slower bridge. The assertion
    // leaves only this helper, not the calling test.
    FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
    RunSeconds(0.5);
    ASSERT_TRUE(FirebaseBridge::QVFirebaseBridge::Instance().Ready());
  }
  // Consent final, the main thread's dispatcher there for the SDK's answer, and the bridge started.
  static void StartAdmost() {
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    FinishConsent();
    AdmostBridge::QVAdmostBridge::Instance().Initialize();
  }
  // Starts the Admost bridge and waits until it has reported.
  void StartAdmostBridge() {
    StartAdmost();
    AdmostBridge::QVAdmostBridge::Instance().Initialize();
    RunSeconds(0.5);
    ASSERT_TRUE(AdmostBridge::QVAdmostBridge::Instance().Ready());
  }

  // Every final state the provider went through, in order.
  template <class Provider>
  std::shared_ptr<std::vector<R>> FollowStates(Provider& provider) {
    // The list is shared with the callback, so it stays valid for whichever of the test and the
    // subscription lasts longer.
    auto states = std::make_shared<std::vector<R>>();
    // The first call on subscribing only tells the current state and is skipped; what remains are
    // real changes to a final state.
    following_.push_back(provider.State().Subscribe([states](bool init, const R& state) {
      if (!init && (state == R::Initialized || state == R::FailedToInitialize)) states->push_back(state);
    }));
    return states;
  }

  // Holds the subscriptions open, since a scoped connection ends with its object. Tests that loop
  // over several runs clear it before NextRun(), so that no callback stays tied to the provider of
  // the run that ends.
  std::vector<engine::ScopedConnection> following_;

  // The Fatal lines a step's failure writes (its exception follows each as an entry of its own).
  std::vector<Line> FatalLines() const {
    std::vector<Line> lines;
    for (const Line& line : LinesOf(capture, "FirebaseException")) {
      if (line.type == engine::LogType::Error) lines.push_back(line);
    }
    return lines;
  }
};

// One read and its outcome. No expected value means the read must throw, which differs from an
// expected StoredValue(), where the read succeeds and returns nothing.
struct ValueCase {
  Kind kind;
  const char* typeName;
  const char* key;
  std::optional<StoredValue> expected;  // none: the read throws
};

// Takes the common interface, so both vendors go through the same checks. The cases run in order,
// which matters to a test that looks at the last log line afterwards.
void ExpectValues(IRemoteSettingsService& provider, const std::vector<ValueCase>& cases) {
  for (const ValueCase& test : cases) {
    SCOPED_TRACE(test.key);
    if (!test.expected) {
      EXPECT_ANY_THROW(provider.GetValue({test.kind, test.typeName}, test.key));
      // There is no expected value to compare with, and dereferencing it below would be undefined.
      continue;
    }
    EXPECT_EQ(provider.GetValue({test.kind, test.typeName}, test.key), *test.expected);
  }
}

TEST_F(Providers, FirebaseSetsItsSettingsAndDefaultsFetchesActivatesAndServesEveryForm) {
  // The fetch takes 0.3 seconds, long enough to see the state between the call and the answer.
  vendor::WriteBehaviour(vendor::kFirebase, {{"remoteConfig", {{"values", kServerValues}, {"fetch", {{"delaySeconds", 0.3}}}}}});
  // The bridge is ready before the provider starts; that is why no time-out listener is expected
  // below.
  StartFirebaseBridge();
  RegisterSettings();
  FirebaseRemoteConfigService& provider = FirebaseRemoteConfigService::Instance();
  capture.Clear();

  provider.Initialize();
  EXPECT_EQ(provider.State().Value(), R::Initializing) << "the fetch answers later, from the vendor's thread";
  EXPECT_EQ(TimeoutManager::Instance()->ListenerCount(TimeoutManager::InitializationContext), 0u)
      << "no timeout while the bridge is ready";
  RunSeconds(1);

  EXPECT_EQ(provider.State().Value(), R::Initialized);
  const vendor::firebase::ConfigSettings settings = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().configSettings();
  EXPECT_EQ(settings.FetchTimeoutInMilliseconds, 5000u);
  EXPECT_EQ(settings.MinimumFetchIntervalInMilliseconds, 42u);
  // The complete log fixes the order of the steps: the settings and defaults are set before the
  // fetch, and activation follows it. The 0.3 seconds of delay show as 0.
  EXPECT_EQ(LinesOf(capture, "Cavish-Firebase"),
            (std::vector<Line>{Info("Initializing..."), Info("Set config settings"), Info("Set defaults"),
                               Info("Fetch configurations"), Info("Activate configurations"),
                               Info("Initialization completed in 0 seconds.")}));
  // Values come from the server where it has the key and otherwise from the registered defaults,
  // as for convPrecise and convLabel. convHuge is 5000000000, above the 32-bit limit of
  // 2147483647, so the read throws instead of wrapping.
  ExpectValues(provider, {
                             {Kind::Bool, "bool", "convFlag", true},
                             {Kind::Int, "int", "convCount", std::int32_t{9}},
                             {Kind::Int64, "int64", "convBig", std::int64_t{1} << 40},
                             {Kind::Float, "float", "convRatio", 0.25f},
                             {Kind::Double, "double", "convPrecise", 0.25},  // the default handed to the vendor
                             {Kind::String, "string", "convLabel", std::string("shipped")},
                             {Kind::Enum, "Side", "convSide", std::int64_t{2}},
                             {Kind::List, "list<string>", "convDevices", std::string("[\"x\"]")},
                             {Kind::Int, "int", "convHuge", std::nullopt},    // beyond 32 bits
                             {Kind::Bool, "bool", "convWord", std::nullopt},  // not a flag
                         });
}

// Where and how long the start is timed, by its settings, with the bridge ready before the start.
TEST_F(Providers, FirebaseTimesItsStartAsItsSettingsSay) {
  // The three flags are the settings under test, and the last member is what they must lead to
  // while the fetch is still running.
  struct Case {
    const char* name;
    bool startBeforeSdkReady, stopAfterFetching, ownContext;
    std::size_t whileFetching;  // listeners on the start's context while the fetch runs
  };
  // With the bridge already ready, a time-out that is to end at that point has no listener left by
  // the time of the check, even if it was started at once. Only the setting that keeps it until
  // the fetch is over leaves one listener.
  for (const Case& test : {Case{"as shipped", false, false, false, 0}, Case{"started at once", true, false, false, 0},
                           Case{"until the fetch is over", true, true, false, 1},
                           Case{"on its own context", true, true, true, 1}}) {
    SCOPED_TRACE(test.name);
    NextRun();
    // Half a second of delay puts the check at 0.2 seconds inside the fetch and the one at 1.2
    // seconds after it.
    vendor::WriteBehaviour(vendor::kFirebase, {{"remoteConfig", {{"fetch", {{"delaySeconds", 0.5}}}}}});
    StartFirebaseBridge();
    RegisterSettings();
    // The settings are changed before Initialize(), which is when the provider decides whether and
    // where to time itself.
    std::shared_ptr<Services::Firebase::FirebaseRemoteConfigServiceConfig> config = FirebaseRemoteConfigService::Config();
    config->StartTimeoutBeforeFirebaseSdkReady = test.startBeforeSdkReady;
    config->StopTimeoutAfterFetchingComplete = test.stopAfterFetching;
    config->CustomInitializationTimeoutContext = test.ownContext;
    const std::string_view context = test.ownContext ? "FirebaseRemoteConfigService" : "InitializationContext";
    EXPECT_EQ(FirebaseRemoteConfigService::InitializationContext(), context);
    FirebaseRemoteConfigService& provider = FirebaseRemoteConfigService::Instance();

    provider.Initialize();
    RunSeconds(0.2);
    TimeoutManager& timeouts = *TimeoutManager::Instance();
    EXPECT_EQ(timeouts.ListenerCount(context), test.whileFetching);
    // With a context of its own the provider must not also be listening on the shared one. In the
    // other cases both names are the same, so this check would contradict the one above.
    if (test.ownContext) {
      EXPECT_EQ(timeouts.ListenerCount(TimeoutManager::InitializationContext), 0u);
    }
    RunSeconds(1);
    EXPECT_EQ(provider.State().Value(), R::Initialized);
    // However the timing was set up, a finished start leaves no listener behind.
    EXPECT_EQ(timeouts.ListenerCount(context), 0u);
  }
}

// A step that fails aborts the start: the provider stays failed with ThirdParty and serves the
// module's defaults (never the vendor's false, 0 or "" for a key it lacks).
TEST_F(Providers, FirebaseStepsThatFailLeaveItFailedServingTheDefaults) {
  // The step is the name used in the error line, and the entry is the key that makes the vendor
  // fail at that step.
  struct Case {
    const char* step;
    const char* entry;
  };
  for (const Case& test : {Case{"SetConfigSettings", "setConfigSettings"}, Case{"SetDefaults", "setDefaults"},
                           Case{"Fetch", "fetch"}, Case{"ActivateFirebase", "activate"}}) {
    SCOPED_TRACE(test.step);
    following_.clear();
    NextRun();
    capture.Clear();
    // The server values are present in each case, so a default served below shows that they were
    // withheld, not that there were none.
    vendor::WriteBehaviour(vendor::kFirebase,
                           {{"remoteConfig",
                             {{"values", kServerValues},
                              {test.entry, {{"result", "fail"}, {"message", "server said no"}, {"errorCode", 7}}}}}});
    StartFirebaseBridge();
    RegisterSettings();
    FirebaseRemoteConfigService& provider = FirebaseRemoteConfigService::Instance();
    auto states = FollowStates(provider);

    provider.Initialize();
    RunSeconds(1);

    // Exactly one final state was recorded, so no later step revived the start.
    EXPECT_EQ(*states, std::vector<R>{R::FailedToInitialize}) << "and never Initialized";
    EXPECT_EQ(provider.FailureReason(), F::ThirdParty);
    EXPECT_EQ(FatalLines(), std::vector<Line>{Error(std::string("[!] Error occured while ") + test.step +
                                                    ". Error code: 7 server said no")});
    // Only the last step gets as far as logging activation; a failure in the three before it ends
    // the start earlier.
    const bool activated = std::string_view(test.step) == "ActivateFirebase";
    EXPECT_EQ(std::ranges::count(LinesOf(capture, "Cavish-Firebase"), Info("Activate configurations")), activated ? 1 : 0);
    // convCount gives the default 3 although the server holds 9. The enum default comes as the
    // 32-bit number the field was registered with, while a value from the vendor comes in 64 bits.
    ExpectValues(provider, {{Kind::Int, "int", "convCount", std::int32_t{3}},
                            {Kind::String, "string", "convLabel", std::string("shipped")},
                            {Kind::Enum, "Side", "convSide", std::int32_t{1}}});
  }
}

// Only a start that ran past its time-out goes on to Initialized once the bridge and the steps are
// done; meanwhile it serves the defaults.
TEST_F(Providers, FirebasePastItsTimeoutFailsWithTimeoutThenEndsInitialized) {
  // The bridge needs 12 seconds, longer than the start is allowed, so the time-out comes first and
  // the bridge's answer second.
  vendor::WriteBehaviour(vendor::kFirebase,
                         {{"checkDependencies", {{"delaySeconds", 12}}}, {"remoteConfig", {{"values", kServerValues}}}});
  RegisterSettings();
  FirebaseRemoteConfigService& provider = FirebaseRemoteConfigService::Instance();
  auto states = FollowStates(provider);
  FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
  provider.Initialize();
  // The bridge isn't ready yet, so this start is timed, unlike those where it was ready
  // beforehand.
  EXPECT_EQ(TimeoutManager::Instance()->ListenerCount(TimeoutManager::InitializationContext), 1u);

  // At 10.5 seconds the time-out has passed and the bridge is still 1.5 seconds away.
  RunSeconds(10.5);
  EXPECT_EQ(*states, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(provider.FailureReason(), F::Timeout);
  EXPECT_EQ(provider.GetValue({Kind::Int, "int"}, "convCount"), StoredValue(std::int32_t{3}));

  // This brings the total to 13 seconds, past the bridge's 12, with time left for the remaining
  // steps.
  RunSeconds(2.5);
  EXPECT_EQ(*states, (std::vector<R>{R::FailedToInitialize, R::Initialized}));
  // The same read that gave the default 3 now gives the server's 9.
  EXPECT_EQ(provider.GetValue({Kind::Int, "int"}, "convCount"), StoredValue(std::int32_t{9}));
}

TEST_F(Providers, FirebaseWithAFailedBridgeFailsWithThirdParty) {
  // The dependency check itself reports a problem, so the bridge fails and the provider never
  // reaches its own steps.
  vendor::WriteBehaviour(vendor::kFirebase, {{"checkDependencies", {{"status", "UnavailableMissing"}}}});
  RegisterSettings();
  FirebaseRemoteConfigService& provider = FirebaseRemoteConfigService::Instance();
  FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
  provider.Initialize();
  RunSeconds(0.5);

  EXPECT_EQ(provider.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(provider.FailureReason(), F::ThirdParty);
  EXPECT_TRUE(std::ranges::count(LinesOf(capture, "Cavish-Firebase"), Error("Firebase is failed to initialize")) == 1);
  // A failure must end the timing too, or the time-out could still fire for a start that is
  // already over.
  EXPECT_EQ(TimeoutManager::Instance()->ListenerCount(TimeoutManager::InitializationContext), 0u);
}

TEST_F(Providers, AdmostReadyAtOnceServesEveryFormWithTheDefaultsAsFallback) {
  vendor::WriteBehaviour(vendor::kAdmost, {{"remoteConfig", {{"values", kServerValues}}}});
  // With the bridge ready there is nothing left to wait for, so the provider finishes without a
  // frame being run.
  StartAdmostBridge();
  RegisterSettings();
  AdmostRemoteConfigService& provider = AdmostRemoteConfigService::Instance();
  capture.Clear();

  provider.Initialize();
  EXPECT_EQ(provider.State().Value(), R::Initialized) << "inside the call";
  // Three answers differ from Firebase's: the enum comes as an EnumValue around the 32-bit number
  // 2, convWord gives the default false instead of throwing, and an unknown key gives an empty
  // value. convHuge throws with both.
  ExpectValues(provider, {
                             {Kind::Enum, "Side", "convSide",
                              KordinModule::EnumValue{"Side", "", KordinModule::PrimitiveType::Int32, 2}},
                             {Kind::Bool, "bool", "convFlag", true},
                             {Kind::Int, "int", "convCount", std::int32_t{9}},
                             {Kind::Int64, "int64", "convBig", std::int64_t{1} << 40},
                             {Kind::Float, "float", "convRatio", 0.25f},
                             {Kind::Double, "double", "convPrecise", 0.25},
                             {Kind::String, "string", "convLabel", std::string("shipped")},
                             {Kind::List, "list<string>", "convDevices", std::string("[\"x\"]")},
                             {Kind::Int, "int", "convHuge", std::nullopt},  // beyond 32 bits: fails, no wrap
                             {Kind::Bool, "bool", "convWord", false},       // the SDK falls back on the default
                             {Kind::String, "string", "notAKey", StoredValue()},
                         });
  // notAKey has to stay the last case, because its message is looked for at the end of the log.
  EXPECT_EQ(LinesOf(capture, "Cavish-Admost").back(), Error("notAKey isn't in defaultValues dictionary. Returning\"default\"..."));
}

TEST_F(Providers, AdmostPassesOnTheBridgesResultAfterATimeoutToo) {
  // The run time of each case is longer than the bridge's delay, so its result is in before the
  // checks.
  struct Case {
    const char* name;
    json start;
    double seconds;  // until the bridge reports
    std::vector<R> states;
    F reason;
  };
  // A delay of 2 seconds ends in time. A delay of 13 seconds outlasts the time-out, so a failure
  // is recorded first and Initialized follows when the bridge reports.
  const std::vector<Case> cases = {
      {"later", {{"delaySeconds", 2}}, 3, {R::Initialized}, F::Unknown},
      {"fails", {{"result", "fail"}, {"message", "no fill"}}, 1, {R::FailedToInitialize}, F::ThirdParty},
      {"after the timeout", {{"delaySeconds", 13}}, 14, {R::FailedToInitialize, R::Initialized}, F::Timeout},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    following_.clear();
    NextRun();
    vendor::WriteBehaviour(vendor::kAdmost, {{"start", test.start}});
    RegisterSettings();
    AdmostRemoteConfigService& provider = AdmostRemoteConfigService::Instance();
    auto states = FollowStates(provider);
    // The bridge is started without waiting for it, so that the provider begins while the result
    // is still open.
    StartAdmost();
    provider.Initialize();
    RunSeconds(test.seconds);

    EXPECT_EQ(*states, test.states);
    // The reason isn't cleared by a late success: the third case ends Initialized and still says
    // Timeout.
    EXPECT_EQ(provider.FailureReason(), test.reason);
    EXPECT_EQ(TimeoutManager::Instance()->ListenerCount(TimeoutManager::InitializationContext), 0u);
  }
}

}  // namespace
}  // namespace QuillmoorGames::CavishModule::testing
