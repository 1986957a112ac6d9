#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/standins/admost/Admost.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/startup/bridges/QVAdmostBridge.h"
#include "sdk/startup/bridges/tests/BridgeFixture.h"

namespace QuillmoorGames::AdmostBridge {
namespace {

using namespace Bridges::testing;
using nlohmann::json;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using vendor::admost::AMRSDK;

class AdmostBridgeStart : public BridgeFixture {
 protected:
  std::vector<Line> Lines() const { return LinesOf(capture, "Admost Bridge"); }
  // Answers come on the vendor's thread unless a case names another, so by default they have to
  // pass through the dispatcher.
  static void Script(json start) {
    if (!start.contains("thread")) start["thread"] = "vendor";
    vendor::WriteBehaviour(vendor::kAdmost, {{"start", start}});
  }
  // No value leaves the map without an entry for the template, which the bridge sees as Unknown.
  // Clearing first keeps an earlier answer from staying behind.
  void Answer(std::optional<bool> consent, Area area) {
    consentService.consents.clear();
    if (consent) consentService.consents[std::string(QVAdmostBridge::ADMOST_TEMPLATE_ID)] = *consent;
    consentService.area = area;
  }
};

TEST_F(AdmostBridgeStart, WaitsForConsentThenStartsTheSdkWithItsAnswersAndTheAttributionId) {
  Script({{"delaySeconds", 0.5}});
  Answer(true, Area::EuropeEconomicArea);
  QVAdmostBridge& bridge = QVAdmostBridge::Instance();
  QVAdmostBridge::Inject();
  // Twice the scripted delay of 0.5 seconds, so a start that did not wait for consent would show
  // up here.
  RunSeconds(1.0);
  EXPECT_FALSE(AMRSDK::startedConfig().has_value()) << "no start before consent has a final state";

  FinishConsent();
  // Four frames of 0.1 seconds stay short of the 0.5 second delay; the single frame after the next
  // check reaches it.
  RunSeconds(0.4);
  EXPECT_FALSE(AMRSDK::isInitialized()) << "the SDK answers late";
  RunSeconds(0.1);
  // The answer came on Admost's thread and waits for the main thread's next drain.
  EXPECT_TRUE(AMRSDK::isInitialized());
  // RunSeconds waits for the vendor threads after its last frame, so the answer is queued but no
  // frame has drained it yet.
  EXPECT_EQ(bridge.State().Value(), R::Initializing);
  // A frame of zero seconds drains the queue without moving time on.
  engine->RunFrame(0);
  EXPECT_EQ(bridge.State().Value(), R::Initialized);
  // The attribution id is asked for only once the bridge is initialized, and it makes its own trip
  // through a vendor thread and the queue.
  Settle();
  EXPECT_EQ(AMRSDK::adjustUserId(), kAdid);

  const vendor::admost::AMRSdkConfig started = *AMRSDK::startedConfig();
  EXPECT_EQ(started.ApplicationIdAndroid, QVAdmostBridge::Config()->AndroidAppId);
  EXPECT_EQ(started.IsUserChild, "0");
  EXPECT_EQ(started.UserConsent, "1");
  EXPECT_EQ(started.SubjectToGDPR, "1");
  EXPECT_EQ(started.SubjectToCCPA, "0");
  EXPECT_FALSE(started.IsHuaweiApp);
  EXPECT_TRUE(started.IsApiHttps);
  // The whole log in order. The duration is 0 seconds although frames have run, because the
  // fixture's device clock stands still.
  EXPECT_EQ(Lines(), (std::vector<Line>{
                         Info("Initializing..."),
                         Warn("DataUsageConsentManager is required for QVAdmostBridge. Will continue after "
                              "DataUsageConsentManager initialization"),
                         Info("Admost consent: Yes"),
                         Info("OnInitialized"),
                         Info("Initialization completed in 0 seconds."),
                         Debug(std::string("Admost SDK adjust user id: ") + kAdid),
                     }));
}

TEST_F(AdmostBridgeStart, ConsentAndAreaBecomeTheSdksFlags) {
  struct Case {
    const char* name;
    std::optional<bool> consent;
    Area area;
    // No value here means the field must stay unset, which is different from "0".
    std::optional<std::string> userConsent;
    std::string gdpr;
    std::string ccpa;
  };
  const std::vector<Case> cases = {
      {"yes in the EEA", true, Area::EuropeEconomicArea, "1", "1", "0"},
      {"no in California", false, Area::California, "0", "0", "1"},
      {"unknown in a safe area", std::nullopt, Area::Safe, std::nullopt, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bridge and the SDK are started once per case, so each case needs new singletons and a
    // new engine.
    Restart();
    Script({{"thread", "main"}});
    Answer(c.consent, c.area);
    // Consent is final before the bridge starts, so these cases do not depend on the wait.
    FinishConsent();
    QVAdmostBridge::Instance().Initialize();
    Settle();
    ASSERT_EQ(QVAdmostBridge::Instance().State().Value(), R::Initialized);
    const vendor::admost::AMRSdkConfig started = *AMRSDK::startedConfig();
    EXPECT_EQ(started.UserConsent, c.userConsent);
    EXPECT_EQ(started.SubjectToGDPR, c.gdpr);
    EXPECT_EQ(started.SubjectToCCPA, c.ccpa);
  }
}

// Each case must fail with its own reason and leave its own line just before the module's closing
// failure line.
TEST_F(AdmostBridgeStart, BadSettingsAndSdkRefusalsFailTheStart) {
  struct Case {
    const char* name;
    json start;
    bool noSettings;
    bool clearApplicationId;
    F reason;
    Line line;
  };
  const std::vector<Case> cases = {
      {"no settings asset", json::object(), true, false, F::InvalidConfig,
       Warn("DataUsageConsentManager is required for QVAdmostBridge. Will continue after DataUsageConsentManager "
            "initialization")},
      {"no application id", json::object(), false, true, F::InvalidConfig, Error("Application ID is invalid!")},
      {"the SDK refuses", {{"result", "fail"}, {"message", "no fill"}}, false, false, F::ThirdParty,
       Error("OnInitialized: no fill")},
      {"the start call throws", {{"result", "throw"}, {"message", "sdk missing"}}, false, false, F::ThirdParty,
       Error("AMRSDK.startWithConfig failed: sdk missing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Chosen before Restart, because the new engine is built with this content folder.
    content = std::string(SNIPER_SOURCE_DIR) + (c.noSettings ? "/sdk/core/tests/data" : "/content");
    Restart();
    Script(c.start);
    // Changes the loaded asset in place; the case relies on the bridge's own load giving the same
    // object.
    if (c.clearApplicationId) Toskel::QVUtility::LoadConfig<AdmostConfig>()->AndroidAppId.clear();
    FinishConsent();
    QVAdmostBridge& bridge = QVAdmostBridge::Instance();
    bridge.Initialize();
    Settle();
    EXPECT_EQ(bridge.State().Value(), R::FailedToInitialize);
    EXPECT_EQ(bridge.FailureReason(), c.reason);
    const std::vector<Line> lines = Lines();
    // Guards the index below, which would wrap around with fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    // Missing settings write no line of their own, so that case finds the consent warning from
    // Initialize in this place. The warning also shows that the start goes on when consent is
    // final but not Ready.
    EXPECT_EQ(lines[lines.size() - 2], c.line);
    EXPECT_EQ(lines.back(), Error("Initialization failed with reason: " + Toskel::ToString(c.reason) +
                                  ". It took 0 seconds."));
    // A failed start must not pass on the attribution id, although the fixture's Adjust has one to
    // give.
    EXPECT_EQ(AMRSDK::adjustUserId(), "");
  }
}

}  // namespace
}  // namespace QuillmoorGames::AdmostBridge
