#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/usercentrics/Usercentrics.h"
#include "sdk/consent/usercentrics/UsercentricsDataUsageConsentService.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::DataUsageConsent {
namespace {

using namespace Toskel::testing;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using nlohmann::json;
using vendor::usercentrics::kUsercentrics;

// The service's debug lines are expected in the log at the info level.
inline Line Debug(std::string text) { return Info(std::move(text)); }

// The service over the Usercentrics stand-in: the shipped content, a temporary data folder for the
// stand-in's behaviour file, the network on, frames on real time with the vendor thread waited for.
class UsercentricsService : public ::testing::Test {
 protected:
  UsercentricsService() {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/usercentrics_test_XXXXXX";
    folder = mkdtemp(pattern);
    engine::ApplicationSettings settings = TestApplication("content", {}, folder);
    engine = std::make_unique<engine::Engine>(settings);
    // Asked for once the engine exists and before a start, so that vendor callbacks have a
    // dispatcher to queue on.
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    SdkRun::SetOnline(true);
  }
  ~UsercentricsService() override {
    // Members are destroyed only after this body, so the engine is ended by hand before its data
    // folder goes away.
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  static UsercentricsDataUsageConsentService& service() { return UsercentricsDataUsageConsentService::Instance(); }
  std::vector<Line> Lines() const { return LinesOf(capture, "DUCM - Usercentrics"); }
  bool HasLine(const Line& line) const {
    const std::vector<Line> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void RunSeconds(double seconds, double step = 0.05) {
    // The small margin absorbs rounding in the sum: 0.3 seconds in steps of 0.05 gives six frames,
    // not a seventh.
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      engine->RunFrame(step);
      // Waiting in each frame keeps the result from depending on how the vendor thread is
      // scheduled.
      vendor::WaitForCallbacks();
    }
    engine->RunFrame(0);  // what the vendor thread queued for the main thread
  }
  // The shipped behaviour with `changes` laid over its top-level entries.
  static void Script(const json& changes) {
    json behaviour = vendor::LoadBehaviour(kUsercentrics);
    // An entry is replaced whole, not merged. A start entry with just delaySeconds drops the other
    // fields of the shipped one.
    for (const auto& [key, value] : changes.items()) behaviour[key] = value;
    vendor::WriteBehaviour(kUsercentrics, behaviour);
  }
  static json Status(bool shouldCollect, bool required, json consents = json::array()) {
    return {{"shouldCollectConsent", shouldCollect}, {"countryCode", "DE"}, {"regionCode", "BE"},
            {"bannerRequiredAtLocation", required}, {"consents", std::move(consents)}};
  }

  // Declared first, so it is set up before the capture and the engine and destroyed after them.
  FreshState fresh;
  engine::LogCapture capture;
  std::string folder;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(UsercentricsService, AStartThatCantGoOnFailsWithItsReason) {
  struct Case {
    const char* name;
    bool online;
    bool editor;
    json start;
    F reason;
    std::vector<Line> lines;  // besides the base's start and failure lines
  };
  const std::vector<Case> cases = {
      {"offline", false, false, nullptr, F::NoInternet, {}},
      {"the editor", true, true, nullptr, F::InEditor, {}},
      {"the SDK's error", true, false, {{"result", "fail"}, {"message", "invalid settings id"}, {"delaySeconds", 0}},
       F::ThirdParty, {Error("invalid settings id")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    SdkRun::SetOnline(c.online);
    engine::Application::setIsEditor(c.editor);
    // The offline and editor cases keep the shipped start, since their failure doesn't come from
    // the SDK's answer.
    if (!c.start.is_null()) Script({{"start", c.start}});
    service().Initialize();
    RunSeconds(0.2);
    EXPECT_EQ(service().State().Value(), R::FailedToInitialize);
    EXPECT_EQ(service().FailureReason(), c.reason);
    for (const Line& line : c.lines) EXPECT_TRUE(HasLine(line)) << line;
    // The flag is global and must not reach the next case. The checks above don't return early, so
    // this line is reached even when one fails.
    engine::Application::setIsEditor(false);
  }
}

TEST_F(UsercentricsService, AThrowingStartIsFatalAndThirdParty) {
  Script({{"start", {{"result", "throw"}, {"message", "no activity"}}}});
  service().Initialize();
  RunSeconds(0.1);
  EXPECT_EQ(service().State().Value(), R::FailedToInitialize);
  EXPECT_EQ(service().FailureReason(), F::ThirdParty);
  // Looks for part of a message in the whole capture, not for an exact line of the service.
  EXPECT_TRUE(capture.ContainsFragment("[!] Error occurred while initializing Usercentrics"));
}

TEST_F(UsercentricsService, TheReadyStatusAndTheVariantGiveTheLocationAndTheArea) {
  struct Case {
    const char* variant;  // nullptr: no CMP data
    std::optional<Area> area;
    const char* line;
  };
  const Case cases[] = {{"TCF", Area::EuropeEconomicArea, "Current area: EuropeEconomicArea"},
                        {"CCPA", Area::California, "Current area: California"},
                        {"DEFAULT", Area::Safe, "Current area: Safe"},
                        {nullptr, std::nullopt, "Current area: Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant ? c.variant : "none");
    FreshState::Reset();
    capture.Clear();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    // The two entries feed different results: the status gives country, region and the two consent
    // flags, while the variant alone decides the area.
    Script({{"start", {{"delaySeconds", 0}, {"status", Status(true, true)}}},
            {"cmpData", c.variant ? json{{"activeVariant", c.variant}} : json(nullptr)}});
    service().Initialize();
    RunSeconds(0.5);
    EXPECT_EQ(service().State().Value(), R::Initialized);
    // Missing CMP data leaves the area without a value, which differs from Safe, the answer for
    // DEFAULT. The service still counts as initialized.
    EXPECT_EQ(service().CurrentArea(), c.area);
    EXPECT_EQ(service().CountryCode(), "DE");
    EXPECT_EQ(service().RegionCode(), "BE");
    EXPECT_TRUE(service().ShouldCollectConsent());
    EXPECT_TRUE(service().IsConsentRequiredInThisLocation());
    EXPECT_TRUE(HasLine(Debug(c.line)));
    // Checks both directions: the warning appears without data and stays away with it.
    EXPECT_EQ(HasLine(Warn("CMP Data is null")), c.variant == nullptr);
    EXPECT_TRUE(service().ConsentMap()->empty());  // asked to collect: nothing applied at the start
  }
}

TEST_F(UsercentricsService, ConsentGivenBeforeIsAppliedOnceBeforeTheStartReports) {
  // With shouldCollectConsent false, the stored consents are applied during the start. Template B
  // comes twice with opposite values, to show which one is kept.
  Script({{"start", {{"delaySeconds", 0.3},
                     {"status", Status(false, true,
                                       json::array({{{"templateId", "A"}, {"status", true}},
                                                    {{"templateId", "B"}, {"status", false}},
                                                    {{"templateId", "B"}, {"status", true}}}))}}}});
  // Collects the state seen at each update and then the final result, so one list proves both the
  // order and the number of events.
  std::vector<R> order;
  engine::ScopedConnection updated = service().ConsentUpdated().Connect([&] { order.push_back(service().State().Value()); });
  service().WhenReady([&](R result) { order.push_back(result); });
  service().Initialize();
  RunSeconds(1.0);  // the start's 0.3 s, the TCF data's 0.2 s and a look every 0.167 s
  // The single update arrives while the state is still Initializing. A second update, or one after
  // the report, would change this list.
  EXPECT_EQ(order, (std::vector<R>{R::Initializing, R::Initialized}));
  const UsercentricsDataUsageConsentService::ConsentMapType expected = {{"A", true}, {"B", true}};  // the last B wins
  EXPECT_EQ(*service().ConsentMap(), expected);
  // Script left tcfData alone, so the expected string is read from the behaviour in use instead of
  // being repeated here.
  EXPECT_EQ(service().TCString(), vendor::LoadBehaviour(kUsercentrics)["tcfData"]["tcString"].get<std::string>());
  // Three entries are logged as received, while the map holds two because the B entries share a
  // key.
  EXPECT_TRUE(HasLine(Debug("Consents (3):")));
}

TEST_F(UsercentricsService, TheTcfDataMayComeLateOrNever) {
  // Late: the start waits for it.
  Script({{"start", {{"delaySeconds", 0}}}, {"tcfData", {{"tcString", "LATE"}, {"delaySeconds", 1.0}}}});
  service().Initialize();
  // 0.8 seconds stop short of the 1.0 second delay. The next 0.5 bring the total to 1.3, which
  // also leaves room for the service's next look at the data.
  RunSeconds(0.8);
  EXPECT_EQ(service().State().Value(), R::Initializing);
  RunSeconds(0.5);
  EXPECT_EQ(service().State().Value(), R::Initialized);
  EXPECT_EQ(service().TCString(), "LATE");

  // Never: the start goes on without it once the settings' limit has passed.
  FreshState::Reset();
  capture.Clear();
  Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
  Script({{"tcfData", {{"never", true}}}});
  // Set after the reset and before Initialize, so the start runs with this limit. The 1.5 seconds
  // below stay under it and the further 1.0 passes it.
  service().ServiceConfig()->TcfDataTimeoutSeconds = 2;
  service().Initialize();
  RunSeconds(1.5);
  EXPECT_EQ(service().State().Value(), R::Initializing);
  RunSeconds(1.0);
  EXPECT_EQ(service().State().Value(), R::Initialized);
  EXPECT_EQ(service().TCString(), std::nullopt);
  EXPECT_TRUE(HasLine(Warn("No TCF data from Usercentrics after 2 seconds. Going on without a TC string.")));
}

TEST_F(UsercentricsService, AFormsChoiceArrivesAsAnUpdateOnTheMainThreadBeforeItsDismissal) {
  // The null acString stands for a missing AC string: the service then reports no value and logs
  // it as null.
  Script({{"start", {{"delaySeconds", 0}}},
          {"acString", nullptr},
          {"firstLayer",
           {{"delaySeconds", 1},
            {"choice", {{"controllerId", "c-7"}, {"tcString", "TC2"}, {"consents", json::array({{{"templateId", "A"}, {"status", false}}})}}}}}});
  service().Initialize();
  RunSeconds(0.5);
  // The form is shown by a started service, so there is no point in going on if the start failed.
  ASSERT_EQ(service().State().Value(), R::Initialized);
  EXPECT_EQ(service().ACString(), std::nullopt);

  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::string> events;
  engine::ScopedConnection updated = service().ConsentUpdated().Connect([&] {
    EXPECT_EQ(std::this_thread::get_id(), main);
    events.push_back("updated");
  });
  engine::ScopedConnection closed = service().BasicConsentFormClosed().Connect([&] {
    EXPECT_EQ(std::this_thread::get_id(), main);
    events.push_back("closed");
  });
  service().ShowBasicConsentForm();
  RunSeconds(0.5);
  // Half of the form's one second delay has passed, so neither event may have fired yet.
  EXPECT_TRUE(events.empty());
  RunSeconds(0.7);
  // Listeners to the closing can rely on the new consent being in place, because the update comes
  // first.
  EXPECT_EQ(events, (std::vector<std::string>{"updated", "closed"}));
  EXPECT_EQ(service().TCString(), "TC2");
  EXPECT_EQ(*service().ConsentMap(), (UsercentricsDataUsageConsentService::ConsentMapType{{"A", false}}));
  const std::vector<Line> lines = Lines();
  const std::vector<Line> update = {Debug("Controller ID: c-7"), Debug("TC String: TC2"), Debug("AC String: null"),
                                    Debug("USP String: null")};
  // Requires the four lines next to each other and in this order, with other lines allowed before
  // and after.
  EXPECT_NE(std::search(lines.begin(), lines.end(), update.begin(), update.end()), lines.end());
  EXPECT_TRUE(HasLine(Debug("First layer closed.")));
}

TEST_F(UsercentricsService, TheSecondLayerIsFullScreenWithItsCloseButtonAndTheOptions) {
  Script({{"start", {{"delaySeconds", 0}}}, {"secondLayer", {{"delaySeconds", 0.2}}}});
  // Changed before the form is shown, so the value can be followed through to the vendor's side
  // below.
  service().ServiceConfig()->Options.AndroidStatusBarColor = "#112233";
  service().Initialize();
  RunSeconds(0.3);
  int closed = 0;
  engine::ScopedConnection listening = service().AdvancedConsentFormClosed().Connect([&] { ++closed; });
  service().ShowAdvancedConsentForm();
  RunSeconds(0.4);
  // Counts the calls, so a closing reported twice would fail as well.
  EXPECT_EQ(closed, 1);
  const auto settings = vendor::usercentrics::Usercentrics::Current().lastBannerSettings();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->fullScreen);
  EXPECT_TRUE(settings->showCloseButton);
  EXPECT_EQ(settings->androidStatusBarColor, "#112233");
  EXPECT_EQ(vendor::usercentrics::Usercentrics::Current().settingsId(), service().ServiceConfig()->_settingsIdAndroid);
}

}  // namespace
}  // namespace QuillmoorGames::DataUsageConsent
