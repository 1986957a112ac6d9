#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads-applovin/tests/ApplovinFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "sdk/ads-applovin/BusinessFullScreenAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/tests/RecordingAnalytics.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using OndrelModule::Ondrel;
using Texts = std::vector<std::string>;
using vendor::applovin::MaxSdkTesting;

// What the game's components hear of the application's pause and focus.
class PauseProbe : public engine::Component {
 public:
  void OnAppPause(bool paused) override { trace.push_back(paused ? "paused" : "resumed"); }
  void OnAppFocus(bool focused) override { trace.push_back(focused ? "focused" : "unfocused"); }
  Texts trace;
};

class ThroughTheCore : public testing::ApplovinFixture {
 protected:
  // Both recorders are handed the same journal, so one search covers events and revenue from
  // either service.
  ThroughTheCore() {
    Ondrel::RegisterService(std::make_shared<TolvaneModule::testing::RecordingFirebase>(sent));
    Ondrel::RegisterService(std::make_shared<TolvaneModule::testing::RecordingAdjust>(sent));
  }
  // The SDK's start as the game makes it: consent answered, remote settings and the inventory
  // started, the ads module started over the AppLovin service, MAX answering after its delay.
  void StartAds() {
    // Consent and the service's registration come before Tolvane's own start, which ends with the
    // module ready once the two seconds have run.
    Settings()._maxSdkKey = "key";
    ConsentReady();
    Service().RegisterToModule();
    CavishModule::Cavish::Instance().Initialize();
    FendrelModule::Fendrel::Instance().Initialize();
    Tolvane::Instance().Initialize();
    Run(2);
    ASSERT_TRUE(Tolvane::Instance().Ready());
  }
  // Counts lines that contain `part` anywhere; a line holding it twice still counts once.
  std::size_t SentNamed(std::string_view part) const {
    std::size_t count = 0;
    for (const std::string& line : sent) count += line.find(part) != std::string::npos;
    return count;
  }

  TolvaneModule::testing::SentJournal sent;
};

TEST_F(ThroughTheCore, AnInterstitialLoadsAfterTheStartAndIsShownReportedAndPaid) {
  // Must precede StartAds: the load that follows the start by itself is checked to go to the one
  // remaining unit.
  Settings()._androidFastInterstitialAdUnitId = "";  // one unit, no revenue optimization
  ASSERT_TRUE(vendor::WriteBehaviour(
      vendor::kAppLovin, {{"units", {{"sniper-inter", {{"load", {{"delaySeconds", 0.5}, {"revenue", 0.006}}},
                                                       {"show", {{"delaySeconds", 0.2}, {"durationSeconds", 1}}}}}}}}));
  // Added before the ad is shown, so its trace starts with the loss of focus.
  auto* probe = engine::SceneObject::Create("Probe").AddComponent<PauseProbe>();
  StartAds();
  ASSERT_NE(Service().Interstitial(), nullptr);
  EXPECT_EQ(CallCount("LoadInterstitial(\"sniper-inter\")"), 1u) << "loaded after the start by itself";
  Run(1);
  ASSERT_TRUE(Tolvane::Interstitial().IsLoaded());
  Advance(3600);  // past the first session's cap
  Tolvane::Interstitial().Show("VictoryScreenIntersShow");
  EXPECT_TRUE(Called("ShowInterstitial(\"sniper-inter\", \"VictoryScreenIntersShow\""));
  // The ad appears after 0.2 seconds and lasts 1, so at 0.5 it is on screen and by 2 seconds it
  // has closed.
  Run(0.5);
  EXPECT_EQ(probe->trace, (Texts{"unfocused", "paused"})) << "the game pauses while the ad shows";
  Run(1.5);
  EXPECT_EQ(probe->trace, (Texts{"unfocused", "paused", "resumed", "focused"}));
  EXPECT_EQ(SentNamed("firebase ad_watched"), 1u);
  // The 0.006 set for the load must arrive unchanged at both services, once each, so revenue is
  // not counted twice.
  EXPECT_EQ(SentNamed("adjust revenue 0.006"), 1u);
  EXPECT_EQ(SentNamed("firebase ad_impression 0.006"), 1u);
  EXPECT_EQ(CallCount("LoadInterstitial(\"sniper-inter\")"), 2u) << "loaded again after the close";
}

TEST_F(ThroughTheCore, ARewardedVideoShowsFromTheOnlyFilledUnitThoughItIsNotCurrent) {
  Settings()._androidRewardedVideoAdUnitID = "sniper-rewarded";
  Settings()._androidFastRewardedVideoAdUnitId = "sniper-rewarded-fast";
  Settings()._androidFirstRewardedVideoTimeout = 1;
  // The fast unit, first in the list and so current before any show, never fills.
  ASSERT_TRUE(vendor::WriteBehaviour(
      vendor::kAppLovin,
      {{"units", {{"sniper-rewarded-fast", {{"load", {{"delaySeconds", 0.3}, {"result", "fail"}}}}},
                  {"sniper-rewarded", {{"load", {{"delaySeconds", 0.5}, {"revenue", 0.01}}},
                                       {"show", {{"delaySeconds", 0.2}, {"durationSeconds", 1}, {"reward", "before"}}}}}}}}));
  StartAds();
  Run(2);
  ASSERT_TRUE(Tolvane::RewardedVideo().IsLoaded());
  int watched = 0, aborted = 0;
  // Exactly one of the two callbacks may run, and it must be the first, because the ad gives its
  // reward.
  Tolvane::RewardedVideo().Show([&] { ++watched; }, [&] { ++aborted; }, "Retry");
  EXPECT_TRUE(Called("ShowRewardedAd(\"sniper-rewarded\", \"Retry\""));
  Run(2);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(aborted, 0);
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
