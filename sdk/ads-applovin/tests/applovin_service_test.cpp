#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ads-applovin/tests/ApplovinFixture.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "platform/engine/SystemInfo.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/consent/tests/ProbeCmpService.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/privacy/PrivacyPolicy.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using namespace Toskel::testing;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Config = ApplovinMediationServiceConfig;

// Works on plain config objects, with no SDK or service started. Each case fills a new config, so
// a switch that a case leaves alone keeps its default; the first three rows rely on the extra
// features being on by default.
TEST(ApplovinSettings, TheDerivedIdsAndSwitches) {
  // The expected lists put the fast id ahead of the default one, and the comparison is sensitive
  // to that order.
  struct Case {
    const char* name;
    std::function<void(Config&)> set;
    Texts banners, interstitials, rewarded;
    bool fastBanner, interstitialOptimization;
  };
  const std::vector<Case> cases = {
      {"the ids as given", [](Config& c) {
         c._androidBannerAdUnitID = "b";
         c.androidFastBannerAdUnitId = "bf";
         c._androidInterstitialAdUnitID = "i";
         c._androidFastInterstitialAdUnitId = "if";
         c._androidRewardedVideoAdUnitID = "r";
         c._androidFastRewardedVideoAdUnitId = "rf";
       }, {"bf", "b"}, {"if", "i"}, {"rf", "r"}, true, true},
      {"blank fast ids", [](Config& c) {
         // Ids are trimmed, so " b " comes out as "b". A fast id of nothing but spaces or a tab
         // counts as absent: it adds no entry and turns the fast switches off.
         c._androidBannerAdUnitID = " b ";
         c.androidFastBannerAdUnitId = "   ";
         c._androidInterstitialAdUnitID = "i";
         c._androidFastInterstitialAdUnitId = "\t";
         c._androidRewardedVideoAdUnitID = "r";
       }, {"b"}, {"i"}, {"r"}, false, false},
      {"equal ids after trimming: each once", [](Config& c) {
         // "b" and " b" are the same id once trimmed, so the list holds it once. The switches stay
         // true all the same: they ask whether a fast id is given, not whether it differs from the
         // default.
         c._androidBannerAdUnitID = "b";
         c.androidFastBannerAdUnitId = " b";
         c._androidInterstitialAdUnitID = "i ";
         c._androidFastInterstitialAdUnitId = " i";
         c._androidRewardedVideoAdUnitID = " r ";
         c._androidFastRewardedVideoAdUnitId = "r";
       }, {"b"}, {"i"}, {"r"}, true, true},
      {"extra features off", [](Config& c) {
         // All six ids are filled in as in the first row, but with the features off the fast ones
         // drop out: {"b"} in place of {"bf", "b"}.
         c._enableAndroidExtraBannerFeatures = false;
         c._enableAndroidExtraInterstitialFeatures = false;
         c._enableAndroidExtraRewardedVideoFeatures = false;
         c._androidBannerAdUnitID = "b";
         c.androidFastBannerAdUnitId = "bf";
         c._androidInterstitialAdUnitID = "i";
         c._androidFastInterstitialAdUnitId = "if";
         c._androidRewardedVideoAdUnitID = "r";
         c._androidFastRewardedVideoAdUnitId = "rf";
       }, {"b"}, {"i"}, {"r"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config config;
    c.set(config);
    EXPECT_EQ(config.BannerAdUnitIds(), c.banners);
    EXPECT_EQ(config.InterstitialAdUnitIds(), c.interstitials);
    EXPECT_EQ(config.RewardedVideoAdUnitIds(), c.rewarded);
    EXPECT_EQ(config.UseFastBanner(), c.fastBanner);
    // In these rows the banner's revenue optimization goes together with the fast banner, so one
    // expected value serves both.
    EXPECT_EQ(config.UseBannerRevenueOptimization(), c.fastBanner);
    EXPECT_EQ(config.UseInterstitialRevenueOptimization(), c.interstitialOptimization);
    EXPECT_FALSE(config.IsChildApp());
  }

  // A default config has all five time limits on. Below, zero and negative values must both read
  // as switched off.
  Config timeouts;
  EXPECT_TRUE(timeouts.FastBannerTimeoutEnabled() && timeouts.UseFirstInterstitialTimeout() &&
              timeouts.InterstitialForceSwitchEnabled() && timeouts.UseFirstRewardedVideoTimeout() &&
              timeouts.RewardedVideoForceSwitchEnabled());
  timeouts.androidFastBannerTimeout = 0;
  timeouts._androidFirstInterstitialTimeout = -1;
  timeouts._androidInterstitialForceSwitchInterval = 0;
  timeouts._androidFirstRewardedVideoTimeout = 0;
  timeouts._androidRewardedVideoForceSwitchInterval = -5;
  EXPECT_FALSE(timeouts.FastBannerTimeoutEnabled() || timeouts.UseFirstInterstitialTimeout() ||
               timeouts.InterstitialForceSwitchEnabled() || timeouts.UseFirstRewardedVideoTimeout() ||
               timeouts.RewardedVideoForceSwitchEnabled());
  timeouts._iosBannerAdUnitID = "ios";
  EXPECT_EQ(timeouts.BannerID(), "") << "the iOS fields are inert";
}

// Adds nothing to the shared set-up; it names the suite and is the base of the parameterized table
// below.
class ApplovinStart : public testing::ApplovinFixture {};

// Declared ahead because the table test calls it before its definition further down.
std::size_t ConsentCalls();

// One scripted start. The run time has to outlast whatever ends the start: 2 s for an answer after
// 0.5 s, 6 s for the 5 s bound. maxStarted says that MAX was asked to start, not that it
// succeeded, so it is true in the failing rows with a key.
struct StartCase {
  const char* name;
  std::string key;
  nlohmann::json initialize;  // MAX's scripted start
  double run;
  R state;
  F reason;
  bool maxStarted;
};

// The fixture is an ordinary one, so the parameter comes in through WithParamInterface as a second
// base.
class ApplovinStartTable : public ApplovinStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ApplovinStartTable, ByKeyAndMaxsAnswer) {
  const StartCase& c = GetParam();
  // The script has to be in place before Initialize, which sets off the MAX start that follows it.
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin, {{"initialize", c.initialize}}));
  Settings()._maxSdkKey = c.key;
  // Lies between the scripted delays: 0.5 s is answered in time, 100 s is not.
  Settings().SdkStartTimeout = 5;
  ConsentReady();
  Service().RegisterToModule();
  Service().Initialize();
  Run(c.run);
  EXPECT_EQ(Service().State().Value(), c.state);
  EXPECT_EQ(Service().FailureReason(), c.reason);
  // The key and the start go together: a start refused for its key must reach MAX with neither
  // call.
  EXPECT_EQ(Called("InitializeSdk"), c.maxStarted);
  EXPECT_EQ(Called("SetSdkKey"), c.maxStarted);
  // Raises a consent update after a failed start and expects no new call to MAX. The row without a
  // key is left out, as MAX was not involved there.
  if (c.maxStarted && c.state == R::FailedToInitialize) {
    const std::size_t before = ConsentCalls();
    DataUsageConsent::DataUsageConsentManager::ConsentUpdated().Emit();
    EXPECT_EQ(ConsentCalls(), before) << "no consent subscription without a successful start";
  }
  if (c.key.empty()) {
    const std::vector<Line> lines = ServiceLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), Error("Application ID is invalid!")), lines.end());
  }
}

// The rows cover a start refused before MAX, a success, a refusal by MAX and a silence. A refusal
// leaves the reason at Unknown; Timeout is kept for the silence, where 6 s of frames pass the 5 s
// bound.
INSTANTIATE_TEST_SUITE_P(
    Starts, ApplovinStartTable,
    ::testing::Values(
        StartCase{"NoSdkKey", "", nlohmann::json::object(), 2, R::FailedToInitialize, F::InvalidConfig, false},
        StartCase{"MaxStarts", "key", {{"delaySeconds", 0.5}}, 2, R::Initialized, F::Unknown, true},
        StartCase{"MaxFails", "key", {{"result", "fail"}, {"delaySeconds", 0.5}}, 2, R::FailedToInitialize,
                  F::Unknown, true},
        StartCase{"MaxSilentPastTheBound", "key", {{"delaySeconds", 100}}, 6, R::FailedToInitialize, F::Timeout,
                  true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// Initialize is called once, before consent. The service must hold that start and resume it by
// itself when consent becomes ready.
TEST_F(ApplovinStart, ItWaitsForConsentAndThenTellsMaxTheAnswer) {
  Settings()._maxSdkKey = "key";
  Service().RegisterToModule();
  Service().Initialize();
  Run(1);
  EXPECT_FALSE(Called("InitializeSdk")) << "no consent yet";
  const std::vector<Line> waiting = ServiceLines();
  EXPECT_NE(std::find(waiting.begin(), waiting.end(),
                      Warn("DataUsageConsentManager is required for ApplovinMediationService. Will continue after "
                           "DataUsageConsentManager initialization")),
            waiting.end());
  ConsentReady();
  Run(2);
  EXPECT_TRUE(Called("InitializeSdk"));
  EXPECT_EQ(Service().State().Value(), R::Initialized);
  EXPECT_EQ(MaxSdkTesting::muted(), true);
  // Compares the presence of an id, not its value.
  EXPECT_EQ(MaxSdkTesting::userId().has_value(), true) << "the attribution id reaches MAX";
}

// Matches the start of the call's text, so a yes and a no both count; each match adds 1 through
// the bool.
std::size_t ConsentCalls() {
  std::size_t count = 0;
  for (const std::string& call : MaxSdkTesting::calls()) count += call.starts_with("SetHasUserConsent");
  return count;
}

TEST_F(ApplovinStart, TheConsentReachesMaxAtTheStartAndAgainOnEveryUpdate) {
  Settings()._maxSdkKey = "key";
  ConsentReady();
  Service().RegisterToModule();
  Service().Initialize();
  Run(2);
  // Consent is not required where the stand-in puts the player: the answer is Yes.
  EXPECT_EQ(ConsentCalls(), 1u);
  EXPECT_EQ(MaxSdkTesting::hasUserConsent(), true);
  const std::vector<Line> lines = ServiceLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), Info("Applovin consent: Yes")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Info("Facebook consent: True")), lines.end());
  // Nothing about the consent has changed here, yet the count goes from 1 to 2: an update is
  // passed on even when the answer is the same.
  DataUsageConsent::DataUsageConsentManager::ConsentUpdated().Emit();
  EXPECT_EQ(ConsentCalls(), 2u);
}

// The service is started first while consent is not required, so MAX already holds an answer when
// the cases begin. The probe platform is put in afterwards and makes consent required.
TEST_F(ApplovinStart, WhereConsentIsRequiredMaxHearsYesAndNoButNothingForUnknown) {
  using DataUsageConsent::DataUsageConsentManager;
  using Map = DataUsageConsent::testing::ProbeCmpService::ConsentMapType;
  struct Case {
    const char* name;
    std::optional<Map> map;
    std::optional<bool> told;  // what MAX hears; none: no call
    const char* line;
  };
  const std::string applovin(ApplovinMediationService::APPLOVIN_TEMPLATE_ID);
  const Case cases[] = {
      {"Yes", Map{{applovin, true}}, true, "Applovin consent: Yes"},
      {"No", Map{{applovin, false}}, false, "Applovin consent: No"},
      {"NotInTheMap", Map{}, std::nullopt, "Applovin consent: Unknown"},
      {"NoMap", std::nullopt, std::nullopt, "Applovin consent: Unknown"},
  };
  Settings()._maxSdkKey = "key";
  ConsentReady();
  Service().RegisterToModule();
  Service().Initialize();
  Run(2);
  ASSERT_EQ(Service().State().Value(), R::Initialized);
  // Registered by address and kept for the whole loop; each case changes its map in place, and the
  // next update reads it.
  DataUsageConsent::testing::ProbeCmpService platform;
  platform.required = true;
  DataUsageConsentManager::RegisterService(&platform);
  // Stops here if the probe was not taken on, since the cases would then say nothing about the
  // map.
  ASSERT_EQ(DataUsageConsentManager::Service(), &platform);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.map = c.map;
    const std::size_t before = ConsentCalls();
    const std::optional<bool> heardBefore = MaxSdkTesting::hasUserConsent();
    // The search for the line starts after this point. Without it the "Unknown" line of the third
    // case would also satisfy the fourth.
    const std::size_t linesBefore = ServiceLines().size();
    DataUsageConsentManager::ConsentUpdated().Emit();
    EXPECT_EQ(ConsentCalls(), before + (c.told ? 1 : 0));
    // With no call MAX keeps what it heard last: after the "No" case the value stays false through
    // both unknown cases.
    EXPECT_EQ(MaxSdkTesting::hasUserConsent(), c.told ? c.told : heardBefore);
    const std::vector<Line> lines = ServiceLines();
    EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(), Info(c.line)),
              lines.end());
  }
}

// The bound is 1 s and MAX answers at 3 s. The first 2 s show the timeout; the next 2 s let the
// late success arrive.
TEST_F(ApplovinStart, AnAnswerAfterTheBoundChangesNothing) {
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin, {{"initialize", {{"delaySeconds", 3}}}}));
  Settings()._maxSdkKey = "key";
  Settings().SdkStartTimeout = 1;
  ConsentReady();
  Service().RegisterToModule();
  Service().Initialize();
  Run(2);
  EXPECT_EQ(Service().State().Value(), R::FailedToInitialize);
  EXPECT_EQ(Service().FailureReason(), F::Timeout);
  Run(2);
  EXPECT_EQ(Service().State().Value(), R::FailedToInitialize) << "the late success is only logged";
  EXPECT_TRUE(capture.ContainsFragment("after the service's start had ended; nothing changes"));
}

TEST_F(ApplovinStart, MaxsAnswerIsHandledOnTheMainThread) {
  Settings()._maxSdkKey = "key";
  ConsentReady();
  // A default thread id equals no running thread, so the test also fails if the state never
  // becomes Initialized.
  std::thread::id handledOn;
  // Subscribed before the start so that the change is not missed; calls flagged init are passed
  // over.
  engine::ScopedConnection watch = Service().State().Subscribe([&](bool init, const R& state) {
    if (!init && state == R::Initialized) handledOn = std::this_thread::get_id();
  });
  Service().RegisterToModule();
  Service().Initialize();
  Run(2);
  EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(ApplovinStart, TheRecordsAndTheCustomData) {
  // Fixes the device values so that the JSON can be compared as a whole, key order and spacing
  // included.
  engine::SystemInfo::SetDeviceModel("SN-7");
  engine::SystemInfo::SetOperatingSystem("Android API 30");
  EXPECT_EQ(CustomDataText(), "{\"app_version\":\"" + engine::Application::version() +
                                  "\",\"device_model\":\"SN-7\",\"os_version\":\"Android API 30\"}");
  // The reason is the error's number as text, so NoFill becomes "-2".
  const auto failure = FailureRecord(AdOpError::Load, vendor::applovin::ErrorCode::NoFill);
  EXPECT_EQ(failure->Reason, "-2");
  EXPECT_EQ(failure->OpType, AdOpError::Load);
  const auto record = NewLoadRecord("unit-1", kInterFormat);
  EXPECT_EQ(record->Id, "unit-1");
  EXPECT_EQ(record->Format, "INTER");
  EXPECT_EQ(record->MediationSource, "AppLovin");
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
