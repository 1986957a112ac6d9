#include "platform/standins/admost/Admost.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"

namespace vendor::admost {
namespace {

using nlohmann::json;

class AdmostTest : public testing::VendorTest {
 protected:
  // UserConsent is left out on purpose: the first test checks that it stays unset and is logged as
  // such, and the failure test fills it with a bad value.
  static AMRSdkConfig ValidConfig() {
    AMRSdkConfig config;
    config.ApplicationIdAndroid = "app-1";
    config.IsUserChild = "0";
    config.SubjectToGDPR = "1";
    config.SubjectToCCPA = "0";
    return config;
  }

  // Starts with called false, so a callback that did not arrive is told apart from one that
  // reported a failure.
  struct Answer {
    bool called = false;
    bool isInitialized = false;
    std::string errorMessage;
    std::thread::id thread;
  };
  Answer Start(const AMRSdkConfig& config) {
    Answer answer;
    AMRSDK::startWithConfig(config, [&answer](bool isInitialized, std::string errorMessage) {
      answer = {true, isInitialized, std::move(errorMessage), std::this_thread::get_id()};
    });
    engine->RunFor(1.0, 0.1);  // past the shipped 0.5 s
    // The callback writes the local answer from another thread, so it has to be finished before
    // the answer is read and returned.
    WaitForCallbacks();
    return answer;
  }
};

TEST_F(AdmostTest, TheStartCallsBackFromTheAdmostThreadAfterItsDelay) {
  bool early = false;
  AMRSDK::startWithConfig(ValidConfig(), [&](bool, std::string) { early = true; });
  // 0.4 s is short of the 0.5 s delay, so neither the callback nor the initialized state may have
  // come yet.
  engine->RunFor(0.4, 0.1);
  WaitForCallbacks();
  EXPECT_FALSE(early);
  EXPECT_FALSE(AMRSDK::isInitialized());

  // The first start is still pending and fires during this second one, so its captured flag has to
  // stay in scope until here.
  Answer answer = Start(ValidConfig());
  ASSERT_TRUE(answer.called);
  EXPECT_TRUE(answer.isInitialized);
  EXPECT_EQ(answer.errorMessage, "");
  EXPECT_NE(answer.thread, std::this_thread::get_id()) << "delivered where the SDK delivers it";
  EXPECT_TRUE(AMRSDK::isInitialized());
  EXPECT_FALSE(AMRSDK::startedConfig()->UserConsent.has_value()) << "an unset consent stays unset";
  EXPECT_TRUE(log.Contains("call AMRSDK.startWithConfig(ApplicationIdAndroid=\"app-1\", IsUserChild=\"0\", "
                           "UserConsent=(unset), SubjectToGDPR=\"1\", SubjectToCCPA=\"0\", IsHuaweiApp=false, "
                           "IsApiHttps=true)"));
  EXPECT_TRUE(log.Contains("answer AMRSDK.startWithConfig callback(true, \"\") on the Admost thread"));

  AMRSDK::setAdjustUserId("adid-9");
  EXPECT_EQ(AMRSDK::adjustUserId(), "adid-9");
}

TEST_F(AdmostTest, AStartFailsAsScriptedOrForABadRecord) {
  AMRSdkConfig noId = ValidConfig();
  noId.ApplicationIdAndroid.clear();
  AMRSdkConfig badFlag = ValidConfig();
  badFlag.UserConsent = "yes";
  struct Case {
    const char* name;
    json behaviour;
    AMRSdkConfig config;
    std::string error;
  };
  // The two bad records run with an empty behaviour document, so their failure comes from the
  // record itself and not from a script.
  const std::vector<Case> cases = {
      {"scripted failure", {{"start", {{"result", "fail"}, {"message", "no network"}}}}, ValidConfig(), "no network"},
      {"no application id", json::object(), noId, "Invalid application id"},
      {"a flag that is not 1 or 0", json::object(), badFlag, "Invalid UserConsent \"yes\""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    WriteBehaviour(kAdmost, test.behaviour);
    Answer answer = Start(test.config);
    ASSERT_TRUE(answer.called);
    EXPECT_FALSE(answer.isInitialized);
    EXPECT_EQ(answer.errorMessage, test.error);
    // Holds after each case because no case succeeds: the cases share one engine, and one success
    // would leave the SDK initialized.
    EXPECT_FALSE(AMRSDK::isInitialized());
  }
  // A scripted throw leaves the call itself, so no callback is needed and an empty one is passed.
  WriteBehaviour(kAdmost, {{"start", {{"result", "throw"}, {"message", "native crash"}}}});
  EXPECT_THROW(AMRSDK::startWithConfig(ValidConfig(), {}), VendorError);
}

TEST_F(AdmostTest, RemoteValuesComeAfterTheStartAndDefaultsCoverTheRest) {
  // The values mix JSON types with text: "TRUE" tests the case folding, "0.25" the parsing of a
  // number from text, and "x" text that is no number.
  WriteBehaviour(kAdmost, json::parse(R"({
    "start": {},
    "remoteConfig": { "values": { "LevelOrder": "B", "TutorialLevelEnable": false, "ShowCommander": "TRUE",
                                  "Count": 12, "Ratio": "0.25", "Broken": "x" } } })"));
  EXPECT_EQ(AMRRemoteConfig::getString("LevelOrder", "A"), "A") << "not started yet";
  Start(ValidConfig());
  EXPECT_EQ(AMRRemoteConfig::getString("LevelOrder", "A"), "B");
  EXPECT_FALSE(AMRRemoteConfig::getBoolean("TutorialLevelEnable", true));
  EXPECT_TRUE(AMRRemoteConfig::getBoolean("ShowCommander", false));
  EXPECT_TRUE(AMRRemoteConfig::getBoolean("ShowIntersVictoryScreen", true)) << "missing key";
  EXPECT_EQ(AMRRemoteConfig::getLong("Count", 0), 12);
  EXPECT_EQ(AMRRemoteConfig::getDouble("Ratio", 1.0), 0.25);
  EXPECT_EQ(AMRRemoteConfig::getLong("Broken", 3), 3) << "a value of another type";
  EXPECT_TRUE(log.Contains("call AMRRemoteConfig.getString(\"LevelOrder\", \"A\") -> \"B\""));

  // Replaces the whole document while the SDK stays started, so these reads throw where the same
  // keys gave values before.
  WriteBehaviour(kAdmost, {{"remoteConfig", {{"throw", "config not ready"}}}});
  EXPECT_THROW(AMRRemoteConfig::getString("LevelOrder", "A"), VendorError);
  EXPECT_THROW(AMRRemoteConfig::getBoolean("TutorialLevelEnable", true), VendorError);
}

TEST_F(AdmostTest, AdmobRevenueIsKeptAndLoggedWhateverTheSdksState) {
  AMRSDK::trackAdmobMediationRevenue(AMRSDKAdFormat::BANNER, 0.002, "home", "unit-1");
  EXPECT_FALSE(AMRSDK::isInitialized());
  EXPECT_EQ(AMRSDK::trackedRevenues(), (std::vector<AdmobRevenue>{{AMRSDKAdFormat::BANNER, 0.002, "home", "unit-1"}}));
  // The format is logged by its number, and BANNER is 4.
  EXPECT_TRUE(log.Contains("call AMRSDK.trackAdmobMediationRevenue(4, 0.002, \"home\", \"unit-1\")"));
}

}  // namespace
}  // namespace vendor::admost
