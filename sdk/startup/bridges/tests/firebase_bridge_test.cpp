/*
 * Checks how the Firebase bridge turns the answer of the dependency check into a module state, and
 * what becomes of the crash reporter in each case. An available app starts the bridge; an
 * unavailable one fails it but still sets up the crash reporter; a check that fails or throws
 * leaves the crash reporter alone. The user id and the collection switch are checked apart,
 * because only collection depends on consent. The behaviour is scripted before each start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standins/firebase/Crashlytics.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"
#include "sdk/startup/bridges/tests/BridgeFixture.h"

namespace QuillmoorGames::FirebaseBridge {
namespace {

using namespace Bridges::testing;
using nlohmann::json;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using vendor::firebase::Crashlytics;

class FirebaseBridgeStart : public BridgeFixture {
 protected:
  std::vector<Line> Lines() const { return LinesOf(capture, "Firebase Bridge"); }
  // Takes the JSON by value so that it can add the vendor thread to every script without touching
  // the caller's object. Call it before the bridge is started.
  static void Script(json checkDependencies) {
    checkDependencies["thread"] = "vendor";
    vendor::WriteBehaviour(vendor::kFirebase, {{"checkDependencies", checkDependencies}});
  }
};

TEST_F(FirebaseBridgeStart, AnAvailableAppStartsItAndTheCrashReporterFollowsConsentAndTheAttributionId) {
  Script({{"status", "Available"}, {"delaySeconds", 0.2}});
  // The answer is already yes here, but the consent module has not finished, so collection must
  // stay off until FinishConsent below.
  consentService.consents = {{std::string(QVFirebaseBridge::kCrashlyticsTemplateId), true}};
  QVFirebaseBridge& bridge = QVFirebaseBridge::Instance();
  bool initialized = false;
  bridge.WhenInitialized([&] { initialized = true; });
  QVFirebaseBridge::Init();
  // 0.1 seconds is short of the scripted 0.2, so the bridge is still waiting; the later 0.2 makes
  // 0.3 in total and lets the answer through.
  RunSeconds(0.1);
  EXPECT_EQ(bridge.State().Value(), R::Initializing) << "the check answers late";
  EXPECT_EQ(bridge.FirebaseApp(), nullptr);
  RunSeconds(0.2);
  // An assertion rather than an expectation: the remaining checks mean nothing if the start did
  // not finish.
  ASSERT_TRUE(initialized);
  EXPECT_NE(bridge.FirebaseApp(), nullptr);
  Settle();
  EXPECT_EQ(Crashlytics::userId(), kAdid);
  EXPECT_FALSE(Crashlytics::IsCrashlyticsCollectionEnabled()) << "collection waits for the consent module";

  FinishConsent();
  EXPECT_TRUE(Crashlytics::IsCrashlyticsCollectionEnabled());
  // A later change of the answers switches collection at once.
  consentService.consents[std::string(QVFirebaseBridge::kCrashlyticsTemplateId)] = false;
  // Raised by hand, and only after the map has changed, so that the bridge's handler reads the new
  // answer and not the old one.
  DataUsageConsentManager::ConsentUpdated().Emit();
  EXPECT_FALSE(Crashlytics::IsCrashlyticsCollectionEnabled());

  // Two collection lines are expected, Yes from the finished consent and No from the update. None
  // may appear for the time before consent finished.
  EXPECT_EQ(Lines(), (std::vector<Line>{
                         Info("Initializing..."),
                         Info("Firebase app initialization completed."),
                         Info("Initialization completed in 0 seconds."),
                         Info("Crashlytics initialization completed."),
                         Debug(std::string("Crashlytics user ID: ") + kAdid),
                         Debug("Crashlytics collection enabled: Yes"),
                         Debug("Crashlytics collection enabled: No"),
                     }));
}

TEST_F(FirebaseBridgeStart, AnUnavailableAppFailsButTheCrashReporterIsStillSetUp) {
  Script({{"status", "UnavailableUpdateRequired"}});
  // Consent is finished before the start here, so the collection line is logged during the crash
  // reporter's set-up and comes before its completion line. In the test above it comes after.
  FinishConsent();
  consentService.hasMap = false;  // an Unknown answer leaves collection off
  QVFirebaseBridge& bridge = QVFirebaseBridge::Instance();
  bridge.Initialize();
  Settle();
  EXPECT_EQ(bridge.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(bridge.FailureReason(), F::ThirdParty);
  EXPECT_EQ(bridge.FirebaseApp(), nullptr);
  EXPECT_EQ(Crashlytics::userId(), kAdid);
  EXPECT_EQ(Lines(), (std::vector<Line>{
                         Info("Initializing..."),
                         Error("Firebase app init result: UnavailableUpdateRequired"),
                         Error("Initialization failed with reason: ThirdParty. It took 0 seconds."),
                         Debug("Crashlytics collection enabled: Unknown"),
                         Info("Crashlytics initialization completed."),
                         Debug(std::string("Crashlytics user ID: ") + kAdid),
                     }));
  EXPECT_FALSE(Crashlytics::IsCrashlyticsCollectionEnabled());
}

TEST_F(FirebaseBridgeStart, ACheckThatFailsOrThrowsIsFatalAndSkipsTheCrashReporter) {
  for (const char* result : {"fail", "throw"}) {
    SCOPED_TRACE(result);
    Restart();
    Script({{"result", result}, {"message", "play services missing"}});
    // With consent already finished, a missing collection line below is due to the failed check
    // and not to consent still being awaited.
    FinishConsent();
    QVFirebaseBridge& bridge = QVFirebaseBridge::Instance();
    bridge.Initialize();
    Settle();
    EXPECT_EQ(bridge.State().Value(), R::FailedToInitialize);
    EXPECT_EQ(bridge.FailureReason(), F::ThirdParty);
    // These two entries go to a logger of their own, so they are compared apart from the bridge's
    // lines, and the order between the two loggers is not checked.
    EXPECT_EQ(LinesOf(capture, "FirebaseException"),
              (std::vector<Line>{Fatal("Failed to initialize Firebase SDK."),
                                 {engine::LogType::Exception, "vendor::firebase::FirebaseException: play services missing"}}));
    EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."),
                                          Error("Initialization failed with reason: ThirdParty. It took 0 seconds.")}));
    EXPECT_EQ(Crashlytics::userId(), "");
  }
}

}  // namespace
}  // namespace QuillmoorGames::FirebaseBridge
