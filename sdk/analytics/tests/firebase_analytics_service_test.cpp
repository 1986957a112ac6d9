#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/standins/firebase/Analytics.h"
#include "platform/standins/firebase/Crashlytics.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/firebase/FirebaseAnalyticsService.h"
#include "sdk/analytics/services/firebase/detail/EventParameterCheck.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"
#include "sdk/startup/bridges/tests/BridgeFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using Bridges::testing::Debug;
using Bridges::testing::Line;
using Bridges::testing::LinesOf;
using Services::Firebase::FirebaseAnalyticsService;
using Services::Firebase::detail::CheckParameters;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::testing::Error;
using Toskel::testing::Info;
using Toskel::testing::Warn;
using vendor::firebase::ConsentStatus;
using vendor::firebase::ConsentType;
using vendor::firebase::Crashlytics;
using vendor::firebase::FirebaseAnalytics;
using vendor::firebase::LoggedEvent;
using vendor::firebase::Parameter;

// Builds an expected line of the engine's Exception type. Its text is the exception's type name, a
// colon and the message.
Line Exception(std::string text) { return {engine::LogType::Exception, std::move(text)}; }

// Each parameter is judged alone, so a bad one is left out while its neighbours are still sent.
// The check returns what may be sent together with one error text that has a line for each
// problem.
TEST(FirebaseParameterCheck, EachEntryGoesOutWholeAsDotsOrNotAtAll) {
  struct Case {
    const char* name;
    EventParameters given;
    std::vector<Parameter> sent;
    std::string errors;
    bool reported;  // to the crash reporter
  };
  const std::string longName(41, 'n');
  // Signed integers and the 32-bit unsigned one go out as 64-bit integers, but the unsigned 64-bit
  // 6 goes out as the floating-point 6.0. A flag is left out and an empty text replaced by dots,
  // both without a crash report; a blank name or an excess length is reported. Limits are
  // inclusive: a name of 40 characters passes and one of 41 does not. Values may have 100
  // characters, except for the three page_ names, which have larger limits of their own.
  const std::vector<Case> cases = {
      {"text, whole numbers, floating point", {{"a", std::string("x")}, {"b", std::int32_t{-3}}, {"c", std::uint32_t{4}},
        {"d", std::int64_t{5}}, {"e", std::uint64_t{6}}, {"f", 0.5f}, {"g", 0.25}},
       {Parameter("a", "x"), Parameter("b", std::int64_t{-3}), Parameter("c", std::int64_t{4}),
        Parameter("d", std::int64_t{5}), Parameter("e", 6.0), Parameter("f", 0.5), Parameter("g", 0.25)},
       "", false},
      {"a flag is left out", {{"ok", true}}, {}, "Parameter [ok: True] is not of a supported type\n", false},
      {"empty text goes out as dots", {{"name", std::string("")}}, {Parameter("name", "...")},
       "Parameter [name: ] is invalid: Value Empty.\n", false},
      {"blank name", {{" ", std::string("x")}}, {}, "Parameter [ : x] is invalid: Name Empty\n", true},
      {"name of 40 characters", {{std::string(40, 'n'), std::string("x")}}, {Parameter(std::string(40, 'n'), "x")}, "",
       false},
      {"name of 41 characters", {{longName, std::string("x")}}, {},
       "Parameter [" + longName + ": x] is invalid: Name Length > 40\n", true},
      {"value of 100 characters", {{"v", std::string(100, 'x')}}, {Parameter("v", std::string(100, 'x'))}, "", false},
      {"value of 101 characters", {{"v", std::string(101, 'x')}, {"w", std::string("kept")}}, {Parameter("w", "kept")},
       "Parameter [v: " + std::string(101, 'x') + "] is invalid: Value Length > 100\n", true},
      {"page_title up to 300", {{"page_title", std::string(300, 'x')}}, {Parameter("page_title", std::string(300, 'x'))},
       "", false},
      {"page_referer up to 420", {{"page_referer", std::string(421, 'x')}}, {},
       "Parameter [page_referer: " + std::string(421, 'x') + "] is invalid: Value Length > 420\n", true},
      {"page_location up to 1000", {{"page_location", std::string(1000, 'x')}},
       {Parameter("page_location", std::string(1000, 'x'))}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh state, since a crash report left by an earlier case would spoil
    // the emptiness check below.
    Toskel::testing::FreshState fresh;
    engine::Engine engine{engine::ApplicationSettings{}};
    const auto checked = CheckParameters(c.given);
    EXPECT_EQ(checked.parameters, c.sent);
    EXPECT_EQ(checked.errors, c.errors);
    EXPECT_EQ(Crashlytics::reportedExceptions().empty(), !c.reported);
  }
}

// One parameter above the limit of 25 causes an error text and a crash report, but the list is not
// cut: the 26 entries are still returned for sending.
TEST(FirebaseParameterCheck, TwentySixParametersAreReportedAndStillAllSent) {
  Toskel::testing::FreshState fresh;
  engine::Engine engine{engine::ApplicationSettings{}};
  EventParameters many;
  // Adding 100 keeps the names equally long, from p100 to p125, so that they are distinct and sort
  // in numeric order.
  for (int index = 0; index < 26; ++index) many.emplace("p" + std::to_string(100 + index), std::int64_t{index});
  const auto checked = CheckParameters(many);
  EXPECT_EQ(checked.parameters.size(), 26u);
  EXPECT_EQ(checked.errors, "Parameter list cannot exceed 25 items\n");
  EXPECT_EQ(Crashlytics::reportedExceptions(),
            std::vector<std::string>{"std::invalid_argument: Parameter list cannot exceed 25 items"});
}

class FirebaseService : public Bridges::testing::BridgeFixture {
 protected:
  // The instance is looked up on each call, so a test that uses Restart() holds no reference from
  // before it.
  static FirebaseAnalyticsService& service() { return FirebaseAnalyticsService::Instance(); }
  std::vector<Line> ServiceLines() const { return LinesOf(capture, "Ondrel-Firebase"); }

  // The bridge and the service started; what the start logged and sent is cleared.
  void Start() {
    // Consent has to be finished first, and a test must set its consent answers before calling
    // Start(). The bridge needs 0.2 s, which the 0.3 s below covers.
    FinishConsent();
    FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
    service().Initialize();
    RunSeconds(0.3);
    Settle();
    // A failed assertion leaves only this helper, not the test that called it, so later failures
    // in the same test may just follow from this one.
    ASSERT_EQ(service().State().Value(), InitializationResult::Initialized);
    capture.Clear();
  }
};

TEST_F(FirebaseService, StartsWithTheBridgeSetsTheUserIdTheInstallSourceAndTheConsent) {
  // The answer is stored under the service's template id before consent finishes, so that it is in
  // place when the service starts.
  consentService.consents = {{std::string(FirebaseAnalyticsService::kTemplateId), true}};
  FinishConsent();
  FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
  service().Initialize();
  // Initialize returns while the bridge is still at work; the service becomes ready only once time
  // has been run.
  EXPECT_EQ(service().State().Value(), InitializationResult::Initializing) << "the bridge takes 0.2 s";
  RunSeconds(0.3);
  Settle();

  EXPECT_EQ(service().State().Value(), InitializationResult::Initialized);
  EXPECT_EQ(FirebaseAnalytics::userId(), kAdid);
  EXPECT_EQ(FirebaseAnalytics::userProperties(),
            (std::map<std::string, std::string>{{"InstallingPackageName", "com.android.vending"},
                                                {"PackageSource", "PackageSourceStore"}}));
  EXPECT_EQ(FirebaseAnalytics::collectionEnabled(), true);
  // With consent required and no TC string, Google's purposes are not known: denied.
  EXPECT_EQ(FirebaseAnalytics::consent(), (std::map<ConsentType, ConsentStatus>{
                                              {ConsentType::AdStorage, ConsentStatus::Denied},
                                              {ConsentType::AnalyticsStorage, ConsentStatus::Denied},
                                              {ConsentType::AdUserData, ConsentStatus::Denied},
                                              {ConsentType::AdPersonalization, ConsentStatus::Denied}}));
  // One line is checked by its position, to show that the service looked at Firebase before it was
  // ready. The others are searched for, as their place in the log does not matter.
  const std::vector<Line> lines = ServiceLines();
  EXPECT_EQ(lines.at(1), Debug("Firebase ready: False")) << "after the base's \"Initializing...\"";
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      Info("Install Source Information:\nInitiating Package Name: com.android.vending\n"
                           "Installing Package Name: com.android.vending\nOriginating Package Name: \n"
                           "Package Source: PackageSourceStore\n")),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Debug("Firebase user id set to: " + std::string(kAdid))), lines.end());
}

TEST_F(FirebaseService, TheConsentMappingFollowsEveryAnswer) {
  struct Case {
    const char* name;
    std::map<std::string, bool> consents;
    bool collection;
    ConsentStatus google;
  };
  // Collection is on only after an explicit yes: a refusal and a missing answer both turn it off.
  // The Google consent types stay denied in the three rows, so agreeing to analytics alone does
  // not grant them.
  const std::vector<Case> cases = {
      {"analytics consented", {{"diWdt4yLB", true}}, true, ConsentStatus::Denied},
      {"analytics refused", {{"diWdt4yLB", false}}, false, ConsentStatus::Denied},
      {"analytics unknown turns collection off", {}, false, ConsentStatus::Denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart comes first, then the answers, then Start, which finishes consent and would
    // otherwise work with the previous row's answers.
    Restart();
    consentService.consents = c.consents;
    Start();
    EXPECT_EQ(FirebaseAnalytics::collectionEnabled(), c.collection);
    for (const auto& [type, status] : FirebaseAnalytics::consent()) {
      SCOPED_TRACE(std::string(vendor::firebase::ToString(type)));
      EXPECT_EQ(status, c.google);
    }
  }
}

TEST_F(FirebaseService, InstallSourceByApiLevelAndAFailedLookupLetsTheStartGoOn) {
  struct Case {
    int api;
    std::optional<std::string> failure;
    std::map<std::string, std::string> properties;
  };
  // The package source is known only in the row for API level 33; at 29 and 31 it is reported as
  // unspecified, while the installing package is found at each of the three levels. In the last
  // row the lookup fails, so neither property is set, yet Start() still requires the service to be
  // initialized.
  const std::vector<Case> cases = {
      {29, std::nullopt, {{"InstallingPackageName", "com.android.vending"}, {"PackageSource", "PackageSourceUnspecified"}}},
      {31, std::nullopt, {{"InstallingPackageName", "com.android.vending"}, {"PackageSource", "PackageSourceUnspecified"}}},
      {33, std::nullopt, {{"InstallingPackageName", "com.android.vending"}, {"PackageSource", "PackageSourceStore"}}},
      {33, "package manager gone", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.api);
    Restart();
    // The phone is set up between Restart and Start because the lookup is part of the start.
    // Passing no failure in the other rows leaves the lookup working.
    os::Phone::Current().setApiLevel(c.api);
    os::Phone::Current().setInstallSourceFailure(c.failure);
    Start();
    EXPECT_EQ(FirebaseAnalytics::userProperties(), c.properties);
  }
}

TEST_F(FirebaseService, SendsBeforeTheAppIsUpWaitAndGoOutInOrderOnceStarted) {
  // Unlike a plain queue, the service tries the vendor first. The vendor throws because its app is
  // not up, the exception is logged, and only then is the send put off, which gives three lines
  // for each call.
  service().SendLevelStart("level3", nullptr);
  service().SendCustom("RankUp_Visit", nullptr);
  EXPECT_TRUE(FirebaseAnalytics::events().empty());
  EXPECT_EQ(ServiceLines(),
            (std::vector<Line>{Warn("SendLevelStartInternal produced an exception, sending WhenInitialized"),
                               Exception("vendor::firebase::FirebaseException: Firebase app is not initialized"),
                               Warn("SendLevelStart will be invoked after successful initialization"),
                               Warn("SendCustom (RankUp_Visit) produced an exception, sending WhenInitialized"),
                               Exception("vendor::firebase::FirebaseException: Firebase app is not initialized"),
                               Warn("SendCustom will be invoked after successful initialization")}));
  Start();
  EXPECT_EQ(FirebaseAnalytics::events(),
            (std::vector<LoggedEvent>{{"level_start", {Parameter("level_name", "level3")}}, {"RankUp_Visit", {}}}));
}

// A vendor that throws on the first try and again on the retry: the caller never sees it.
TEST_F(FirebaseService, ASendThatFailsAgainOnItsRetryIsAnErrorLineNotTheCallersException) {
  Start();
  // The count of 2 covers the first try and the retry. The service is already initialized, so the
  // retry runs within the same call and both failures are logged before it returns.
  vendor::WriteBehaviour(vendor::kFirebase,
                         {{"analytics", {{"logEvent", {{"result", "throw"}, {"message", "quota"}, {"count", 2}}}}}});
  EXPECT_NO_THROW(service().SendTutorialBegin(nullptr));
  EXPECT_EQ(ServiceLines(),
            (std::vector<Line>{Warn("SendTutorialBeginInternal produced an exception, sending WhenInitialized"),
                               Exception("vendor::firebase::FirebaseException: quota"),
                               Error("SendTutorialBegin failed again after initialization; the event is not sent"),
                               Exception("vendor::firebase::FirebaseException: quota")}));
  EXPECT_TRUE(FirebaseAnalytics::events().empty());

  // The two failures are used up, so this send gets through. The lost event is not sent again,
  // which is why the list holds a single tutorial_begin.
  service().SendTutorialBegin(nullptr);
  EXPECT_EQ(FirebaseAnalytics::events(), (std::vector<LoggedEvent>{{"tutorial_begin", {}}})) << "the vendor is back";
}

TEST_F(FirebaseService, TypedEventsAddTheirFixedParametersToACopy) {
  Start();
  // The caller's own level_name collides with the fixed one, and the flag is of a type the
  // parameter check does not accept.
  const EventParameters callers = {{"level_name", std::string("mine")}, {"score", std::int64_t{7}}, {"hit", true}};
  const EventParameters before = callers;
  service().SendLevelEnd("level4", true, &callers);
  service().SendLevelStart("level5", nullptr);
  service().SendAppOpen(nullptr);

  EXPECT_EQ(callers, before);
  // The fixed level_name "level4" wins over the caller's "mine", and hit is dropped. The success
  // flag survives because it is sent as the text "True" and not as a flag. A null pointer leaves
  // just the fixed parameters, or none for app_open.
  EXPECT_EQ(FirebaseAnalytics::events(),
            (std::vector<LoggedEvent>{
                {"level_end", {Parameter("level_name", "level4"), Parameter("score", std::int64_t{7}),
                               Parameter("success", "True")}},
                {"level_start", {Parameter("level_name", "level5")}},
                {"app_open", {}}}));
  const std::vector<Line> lines = ServiceLines();
  // The debug line comes before the check and so still mentions hit; the warning about leaving it
  // out follows as the second line.
  EXPECT_EQ(lines.at(0), Debug("SendLevelEnd (level_end\nParameters:\n[hit: ...\n[level_name: level4]\n[score: 7]\n"
                               "[success: True]\n)"));
  EXPECT_EQ(lines.at(1), Warn("SendLevelEnd - level_end - Parameter [hit: True] is not of a supported type\n"));
  EXPECT_EQ(lines.back(), Debug("SendAppOpen (app_open)"));
}

TEST_F(FirebaseService, CustomEventsGoOutUnderTheCatalogueTokenAndOverLongNamesAreRefused) {
  // The event name is looked up as a key in the catalogue, and the entry's first token is what
  // goes out: "level12_start" is sent as "lvl12s". A name without an entry is sent as it is.
  Ondrel::Config()->events = {{"level12_start", Models::AnalyticsEvent("lvl12s", "adj", "")}};
  Start();
  const std::string fortyOne(41, 'e');
  service().SendCustom("level12_start", nullptr);
  service().SendCustom(std::string(40, 'e'), nullptr);
  service().SendCustom(fortyOne, nullptr);
  service().SendCustom(" ", nullptr);

  std::vector<std::string> sent;
  for (const LoggedEvent& event : FirebaseAnalytics::events()) sent.push_back(event.name);
  EXPECT_EQ(sent, (std::vector<std::string>{"lvl12s", std::string(40, 'e')}));
  const std::vector<Line> lines = ServiceLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      Error("EventName " + fortyOne + " is too long. It must be less than 41 characters")),
            lines.end());
  EXPECT_EQ(lines.back(), Error("EventName is invalid: Empty"));
  // The two refused names, the one of 41 characters and the blank one, are each reported to the
  // crash reporter as well as logged.
  EXPECT_EQ(Crashlytics::reportedExceptions().size(), 2u);
}

TEST_F(FirebaseService, UserPropertiesWithinTheLimitsAreSetAtOnceOthersRefused) {
  struct Case {
    std::string property;
    std::string value;
    std::optional<std::string> error;
  };
  // A name may have up to 24 characters and a value up to 36; the message names the first length
  // that is refused. A value of one space counts as empty.
  const std::vector<Case> cases = {
      {"trackerName", std::string(36, 'v'), std::nullopt},
      {"trackerName", std::string(37, 'v'),
       "Property value " + std::string(37, 'v') + " is too long. It must be less than 37 characters"},
      {std::string(24, 'p'), "v", std::nullopt},
      {std::string(25, 'p'), "v", "Property name " + std::string(25, 'p') + " is too long. It must be less than 25 characters"},
      {"", "v", "Property name is invalid: Empty"},
      {"trackerToken", " ", "Property value is invalid: Empty"},
  };
  // One start serves all the rows, so properties set by earlier rows remain.
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property + "=" + c.value);
    capture.Clear();
    service().SetUserProperty(c.property, c.value);
    const auto properties = FirebaseAnalytics::userProperties();
    const auto found = properties.find(c.property);
    // The value is compared and not just the name: in the second row trackerName still exists with
    // the 36 characters of the first, and the refused 37 must not have replaced them. The property
    // is read directly after the call, with no time run.
    EXPECT_EQ(found != properties.end() && found->second == c.value, !c.error);
    EXPECT_EQ(ServiceLines(), c.error ? std::vector<Line>{Error(*c.error)} : std::vector<Line>{});
  }
}

TEST_F(FirebaseService, ABridgeThatFailsFailsTheServiceWithThirdParty) {
  // The failing dependency check is set up before the bridge starts, as the bridge meets it while
  // starting. Start() cannot be used here because it asserts success.
  vendor::WriteBehaviour(vendor::kFirebase, {{"checkDependencies", {{"status", "UnavailableMissing"}}}});
  FinishConsent();
  FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
  service().Initialize();
  RunSeconds(0.3);
  EXPECT_EQ(service().State().Value(), InitializationResult::FailedToInitialize);
  // The service passes the bridge's failure on as ThirdParty, which keeps it distinct from a
  // timeout.
  EXPECT_EQ(service().FailureReason(), FailureReason::ThirdParty);
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
