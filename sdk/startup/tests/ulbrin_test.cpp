/*
 * Checks how start-up, package and custom-process durations are measured, logged and sent as
 * Firebase events. The fixture registers a recording service in place of the real one and then
 * notes the process start, so time counts from its construction. Events made before the Firebase
 * bridge has started wait; StartFirebase lets them through, and tests call it early or late
 * depending on which side of that line they look at. Durations come from a clock the tests move by
 * hand, which makes them predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the managers' Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "platform/debug/OptionsPanel.h"
#include "platform/engine/LoadHooks.h"
#include "platform/standins/core/VendorThread.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/contracts/IUserResponseHandler.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"
#include "sdk/startup/ulbrin/Ulbrin.h"
#include "sdk/vibration/Vibrator.h"

namespace QuillmoorGames::UlbrinModule {
namespace {

using namespace Toskel::testing;
using OndrelModule::EventParameters;
using OndrelModule::ParameterValue;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;

// The Firebase analytics service as the tracker sees it: it records what it is asked to send.
class RecordingFirebaseAnalytics : public OndrelModule::testing::SilentFirebaseAnalytics {
 public:
  struct Event {
    std::string name;
    EventParameters parameters;
  };
  std::vector<Event> events;

  // Copies both arguments, since the view and the pointer need hold only during the call; a null
  // pointer is stored as an empty map.
  void SendCustom(std::string_view eventName, const EventParameters* parameters) override {
    events.push_back({std::string(eventName), parameters ? *parameters : EventParameters{}});
  }
};

// A package that asks the user something during its start.
class AskingBridge : public Toskel::SDKBridge<AskingBridge>, public Toskel::IUserResponseHandler {
 public:
  using SDKBridge::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  double UserResponseDuration() const override { return 3.5; }
  // Holds the callback from the start, so a test decides when the package finishes and with what
  // result.
  SetResult report;

 protected:
  // This overload hides the base's Initialize of the same name, which is why the using line above
  // brings the no-argument one back for the tests.
  void Initialize(SetResult setResult) override { report = std::move(setResult); }

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("AskingBridge");
};

class UlbrinTest : public ShippedContentFixture {
 protected:
  UlbrinTest() {
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    OndrelModule::Ondrel::RegisterService(&firebase);
    Ulbrin::PreInitialize();
  }

  // The Firebase bridge starts (the shipped stand-in answers after 0.2 s of real time).
  void StartFirebase() {
    FirebaseBridge::QVFirebaseBridge& bridge = FirebaseBridge::QVFirebaseBridge::Instance();
    bridge.Initialize();
    // Up to twenty frames of 0.1 s, leaving early once the bridge is ready, so a bridge that stays
    // unready fails the test instead of looping forever. These frames do not move the clock used
    // for durations.
    for (int frame = 0; frame < 20 && !bridge.Ready(); ++frame) {
      engine.RunFrame(0.1);
      vendor::WaitForCallbacks();
    }
    ASSERT_TRUE(bridge.Ready());
  }
  void Advance(double seconds) {
    clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
  }
  std::vector<Line> Lines() const { return LinesOf(capture, "Ulbrin"); }
  bool HasLine(const Line& line) const {
    // Lines() builds a new vector on each call, so one copy is kept; begin and end taken from two
    // calls would not belong together.
    const std::vector<Line> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : firebase.events) names.push_back(event.name);
    return names;
  }
  // The package events sent for `package`, in order.
  std::vector<RecordingFirebaseAnalytics::Event> PackageEvents(std::string_view package) const {
    std::vector<RecordingFirebaseAnalytics::Event> found;
    for (const auto& event : firebase.events) {
      auto name = event.parameters.find("PackageName");
      // Other events may lack PackageName, so the end test has to come before the value is read;
      // std::get throws if the value is not a string.
      if (event.name == Ulbrin::kPackageEvent && name != event.parameters.end() &&
          std::get<std::string>(name->second) == package) {
        found.push_back(event);
      }
    }
    return found;
  }
  void ChangeActiveScene(const std::string& name) { engine.SetActiveScene(engine.CreateScene(name)); }

  RecordingFirebaseAnalytics firebase;
};

TEST_F(UlbrinTest, TheFirstActiveSceneChangeEndsTheStartUpAndItsEventWaitsForFirebase) {
  Ulbrin::Instance().Initialize();
  EXPECT_TRUE(Ulbrin::Instance().Ready()) << "ready at once";
  Advance(7.25);
  ChangeActiveScene("Game");
  ChangeActiveScene("Other");  // only the first change counts
  EXPECT_TRUE(firebase.events.empty()) << "nothing goes out before the Firebase bridge has started";
  EXPECT_TRUE(HasLine(Debug("Active scene changed to Game. It took 7.25 seconds.")));
  // The clock hasn't moved between the two changes, so a line for Other would carry the same 7.25.
  EXPECT_FALSE(HasLine(Debug("Active scene changed to Other. It took 7.25 seconds.")));

  // The held event goes out during this call; exactly one is expected, though the scene changed
  // twice.
  StartFirebase();
  std::vector<RecordingFirebaseAnalytics::Event> startups;
  for (const auto& event : firebase.events) {
    if (event.name == Ulbrin::kStartupEvent) startups.push_back(event);
  }
  ASSERT_EQ(startups.size(), 1u);
  EXPECT_EQ(startups[0].parameters, (EventParameters{{"StartupDuration", 7.25}}));

  // The debug page's button measures again from the process start.
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  // The hook runs first, then the panel starts and gets a frame; the second button is looked up
  // only after ExpandOptions has been pressed.
  Ulbrin::Inject();
  panel.Initialize();
  RunFrame();
  ASSERT_NE(panel.Find("Ulbrin", "ExpandOptions"), nullptr);
  panel.Find("Ulbrin", "ExpandOptions")->Press();
  Advance(1);
  panel.Find("Ulbrin", "StopTrackingStartup")->Press();
  EXPECT_EQ(firebase.events.back().name, Ulbrin::kStartupEvent);
  // The 7.25 s before the scene change, 0.01 s for the frame and 1 s added here make 8.26,
  // compared with a tolerance because the values are floating-point.
  const double again = std::get<double>(firebase.events.back().parameters.at("StartupDuration"));
  EXPECT_NEAR(again, 8.26, 1e-9);  // RunFrame moved the clock by 0.01 s
}

TEST_F(UlbrinTest, WithCustomStartupTrackingOnlyTheGamesCallEndsTheStartUp) {
  Ulbrin::Config()->CustomStartupTracking = true;
  // With the bridge up, events go out at once, so the count of 0 below means that none was made
  // rather than that one is waiting.
  StartFirebase();
  Ulbrin::Instance().Initialize();
  Advance(2);
  ChangeActiveScene("Game");
  const std::vector<std::string> names = EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string(Ulbrin::kStartupEvent)), 0);
  Ulbrin::StopTrackingStartup();
  EXPECT_EQ(firebase.events.back().name, Ulbrin::kStartupEvent);
}

TEST_F(UlbrinTest, APackageIsReportedAtEachFinalStateWithItsDurationReasonAndResponseTime) {
  StartFirebase();
  SetOnline(false);
  Toskel::testing::ProbeBridge& probe = Toskel::testing::ProbeBridge::Instance();
  // Tracking starts while the package isn't final yet, which is what makes the tracker follow it
  // through both results below.
  Ulbrin::StartTrackingPackage(probe);
  probe.Initialize();  // offline: FailedToInitialize with NoInternet
  ASSERT_EQ(PackageEvents("ProbeBridge").size(), 1u);
  // The whole map is compared, so the absence of UserResponseDuration is checked too.
  EXPECT_EQ(PackageEvents("ProbeBridge")[0].parameters, (EventParameters{{"PackageName", std::string("ProbeBridge")},
                                                                         {"PackageInitResult", std::string("FailedToInitialize")},
                                                                         {"PackageInitDuration", 0.0},
                                                                         {"PackageInitFailureReason", std::string("NoInternet")}}));

  // Coming online starts the package again without a call from the test; its duration is counted
  // from this point, so the success reports 1.5.
  SetOnline(true);  // the late start
  EXPECT_TRUE(HasLine(Debug("Package ProbeBridge is initializing...")));
  Advance(1.5);
  probe.report(R::Initialized);
  ASSERT_EQ(PackageEvents("ProbeBridge").size(), 2u);
  EXPECT_EQ(PackageEvents("ProbeBridge")[1].parameters, (EventParameters{{"PackageName", std::string("ProbeBridge")},
                                                                         {"PackageInitResult", std::string("Initialized")},
                                                                         {"PackageInitDuration", 1.5}}));
  // The first duration stays.
  const auto properties = Ulbrin::StartupProperties();
  // The count comes first so the search on the next line is sure to find an entry to read. Its
  // value is the 0 of the failed start; the later 1.5 went into the event only.
  ASSERT_EQ(std::count_if(properties.begin(), properties.end(), [](const auto& p) { return p.first == "ProbeBridge"; }), 1);
  EXPECT_EQ(std::find_if(properties.begin(), properties.end(), [](const auto& p) { return p.first == "ProbeBridge"; })->second,
            "0");

  // A package that asks the user something says how long the answer took; one reported before
  // Firebase is up is read when its event goes out.
  AskingBridge& asking = AskingBridge::Instance();
  Ulbrin::StartTrackingPackage(asking);
  EXPECT_TRUE(PackageEvents("AskingBridge").empty()) << "NotInitialized is no final state";
  asking.Initialize();
  asking.report(R::Initialized);
  ASSERT_EQ(PackageEvents("AskingBridge").size(), 1u);
  EXPECT_EQ(PackageEvents("AskingBridge")[0].parameters.at("UserResponseDuration"), ParameterValue(3.5));
  EXPECT_TRUE(HasLine(Debug("Package AskingBridge initialization completed.")));

  Advance(1);
  Ulbrin::StopTrackingStartup();
  // The clock was moved by 1.5 s and 1 s since the fixture was built, which gives 2.5. The
  // packages follow in the order they were tracked, each with its first duration.
  EXPECT_TRUE(HasLine(Debug("Stopping tracking startup. It took 2.5 seconds.\nProbeBridge: 0\nAskingBridge: 0\n")));
}

// A package already final when tracking begins is reported once, at once, and not followed: its
// late start after the network returns sends nothing more.
TEST_F(UlbrinTest, APackageAlreadyFinalIsReportedOnceAndNotFollowed) {
  StartFirebase();
  SetOnline(false);
  Toskel::testing::ProbeBridge& probe = Toskel::testing::ProbeBridge::Instance();
  probe.Initialize();
  ASSERT_EQ(probe.State().Value(), R::FailedToInitialize);
  Ulbrin::StartTrackingPackage(probe);
  ASSERT_EQ(PackageEvents("ProbeBridge").size(), 1u);
  EXPECT_EQ(PackageEvents("ProbeBridge")[0].parameters.at("PackageInitFailureReason"),
            ParameterValue(std::string("NoInternet")));

  SetOnline(true);
  // The report still changes the package's own state, so the unchanged event count below shows
  // that the tracker isn't listening.
  probe.report(R::Initialized);
  EXPECT_EQ(probe.State().Value(), R::Initialized);
  EXPECT_EQ(PackageEvents("ProbeBridge").size(), 1u);
  EXPECT_FALSE(HasLine(Debug("Package ProbeBridge is initializing...")));
}

TEST_F(UlbrinTest, EventsMadeBeforeFirebaseStartsReadThePackageWhenTheyGoOut) {
  Toskel::testing::ProbeBridge& probe = Toskel::testing::ProbeBridge::Instance();
  Ulbrin::StartTrackingPackage(probe);
  probe.Initialize();
  Advance(2);
  // Two final states before the bridge is up make two waiting events, not one that is overwritten.
  probe.report(R::FailedToInitialize);
  probe.report(R::Initialized);  // a late success before the event went out
  EXPECT_TRUE(PackageEvents("ProbeBridge").empty());
  StartFirebase();
  ASSERT_EQ(PackageEvents("ProbeBridge").size(), 2u);
  // Both read the package as it is now: succeeded, so neither carries a failure reason.
  EXPECT_EQ(PackageEvents("ProbeBridge")[0].parameters.at("PackageInitResult"), ParameterValue(std::string("FailedToInitialize")));
  // The result was fixed when the event was made, while the failure reason is looked up on
  // sending. That is how an event can say FailedToInitialize and carry no reason.
  EXPECT_EQ(PackageEvents("ProbeBridge")[0].parameters.count("PackageInitFailureReason"), 0u);
  EXPECT_EQ(PackageEvents("ProbeBridge")[1].parameters.at("PackageInitResult"), ParameterValue(std::string("Initialized")));
}

TEST_F(UlbrinTest, CustomProcessesAreReportedWithWhatTheCallerGives) {
  StartFirebase();
  // Clears whatever was recorded while Firebase started, so the checks below can count from 0.
  firebase.events.clear();
  Ulbrin::StopTrackingCustomProcess("Never", "Initialized", "", -1);
  EXPECT_TRUE(firebase.events.empty());
  EXPECT_EQ(Lines().back(), Error("No tracking found for custom process Never"));

  Ulbrin::StartTrackingCustomProcess("LoadingScene");
  Advance(1.5);
  // A second start doesn't restart the timing: the stop below reports 1.5 + 0.25 = 1.75, where a
  // restart would have given 0.25.
  Ulbrin::StartTrackingCustomProcess("LoadingScene");  // the first start stays
  EXPECT_EQ(Lines().back(), Error("Already tracking custom process LoadingScene"));
  Advance(0.25);
  Ulbrin::StopTrackingCustomProcess("LoadingScene", "Initialized", "", -1);
  Advance(1);
  // Stopping keeps the start time, so a second stop works and measures 2.75 from the same point.
  // The last argument is sent when it is 0 and left out when it is -1.
  Ulbrin::StopTrackingCustomProcess("LoadingScene", "FailedToInitialize", "Timeout", 0);
  ASSERT_EQ(firebase.events.size(), 2u);
  EXPECT_EQ(firebase.events[0].name, Ulbrin::kProcessEvent);
  // Process durations are sent as text, unlike those of the package events, which are numbers.
  EXPECT_EQ(firebase.events[0].parameters, (EventParameters{{"ProcessName", std::string("LoadingScene")},
                                                            {"ProcessInitResult", std::string("Initialized")},
                                                            {"ProcessInitDuration", std::string("1.75")}}));
  EXPECT_EQ(firebase.events[1].parameters, (EventParameters{{"ProcessName", std::string("LoadingScene")},
                                                            {"ProcessInitResult", std::string("FailedToInitialize")},
                                                            {"ProcessInitDuration", std::string("2.75")},
                                                            {"ProcessInitFailureReason", std::string("Timeout")},
                                                            {"UserResponseDuration", 0.0}}));
  EXPECT_TRUE(HasLine(Debug("Starting tracking custom process LoadingScene")));
  EXPECT_TRUE(HasLine(Debug("Ending tracking custom process LoadingScene. It took 1.75 seconds.")));
}

TEST_F(UlbrinTest, ItsHooksNoteTheStartEarlyAndStartItAfterTheFirstSceneAndItFollowsTheSdksModules) {
  auto named = [](engine::LoadPhase phase, const std::string& name) {
    const auto hooks = engine::LoadHooks::InPhase(phase);
    return std::any_of(hooks.begin(), hooks.end(), [&](const engine::LoadHook& hook) { return hook.name == name; });
  };
  EXPECT_TRUE(named(engine::LoadPhase::SubsystemRegistration, "Ulbrin::PreInitialize"));
  EXPECT_TRUE(named(engine::LoadPhase::AfterSceneLoad, "Ulbrin::Inject"));
  EXPECT_EQ(Ulbrin::TrackedPackageNames(),
            (std::vector<std::string_view>{"Fendrel", "Wistane", "DataUsageConsentManager",
                                           "UsercentricsDataUsageConsentService", "Gravish", "Cavish",
                                           "AdmostRemoteConfigService", "FirebaseRemoteConfigService", "PrivacyPolicy",
                                           "Ashveld", "Ondrel", "AdjustAnalyticsService", "FirebaseAnalyticsService",
                                           "Vibrator", "Tolvane", "ApplovinMediationService"}));

  StartFirebase();
  // The shipped settings leave the start to the start-up chain, so that a run has one start; with
  // AutoInitialize the hook starts it at once.
  EXPECT_FALSE(Ulbrin::Config()->AutoInitialize);
  Ulbrin::Config()->AutoInitialize = true;
  // The hook is run by hand, after AutoInitialize is set, so that it finds the setting switched
  // on.
  Ulbrin::Inject();
  EXPECT_EQ(Lines().front(), Info("Auto Initializing"));
  EXPECT_TRUE(Ulbrin::Instance().Ready());
  Ulbrin::Instance().Initialize();  // the start-up chain's start only logs
  EXPECT_EQ(Lines().back(), Error("Initialization already started or done!"));

  // The test never hands Vibrator to StartTrackingPackage; its event shows that Ulbrin, once
  // started, follows this module from its list by itself.
  VibrationModule::Vibrator::Instance().Initialize();
  ASSERT_EQ(PackageEvents("Vibrator").size(), 1u);
  EXPECT_EQ(PackageEvents("Vibrator")[0].parameters.at("PackageInitResult"), ParameterValue(std::string("Initialized")));
}

}  // namespace
}  // namespace QuillmoorGames::UlbrinModule
