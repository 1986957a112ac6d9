/*
 * Tests two users of the ad controllers over a fake mediation service: the wrapper that answers a
 * rewarded request with either a rewarded video or an interstitial, and the module's page on the
 * debug panel. A test sets what the fake has loaded and emits its signals, then checks the fake's
 * journal of calls, the log and, for the wrapper, the published decisions and Firebase events.
 * Config values are written before the module is started.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/tests/AdsFixture.h"
#include "platform/debug/OptionsPanel.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/TolvaneDebugger.h"
#include "sdk/ads/TolvaneFullscreenAdWrapper.h"
#include "sdk/ads/tests/RecordingAnalytics.h"
#include "sdk/analytics/Ondrel.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using OndrelModule::Ondrel;
using testing::FakeMediationService;
using Texts = std::vector<std::string>;
using Toskel::Utilities::DateTimeUtility;
using Wrapper = TolvaneFullscreenAdWrapper;

class WrapperTest : public testing::AdsFixture {
 protected:
  WrapperTest() {
    Ondrel::RegisterService(std::make_shared<testing::RecordingFirebase>(sent));
    // Keeps a copy of each decision. The connection is declared after the list it fills, so it is
    // destroyed before the list is.
    decisions = Wrapper::OnDecision().Connect([this](const Wrapper::DecisionParams& d) { decided.push_back(d); });
  }
  static std::shared_ptr<AdDTO> Loaded(double ecpm) {
    auto ad = std::make_shared<AdDTO>();
    ad->Ecpm = ecpm;
    return ad;
  }
  std::vector<Line> WrapperLines() const { return LinesOf(capture, "Tolvane-FullscreenAdWrapper"); }
  Texts Repurposed() const {
    Texts found;
    for (const std::string& line : sent) {
      if (line.starts_with("firebase ad_format_repurpose")) found.push_back(line);
    }
    return found;
  }
  // The callback holds a reference, so the counter has to live until the last signal that might
  // fire it.
  std::function<void()> Count(int& counter) {
    return [&counter] { ++counter; };
  }

  testing::SentJournal sent;
  std::vector<Wrapper::DecisionParams> decided;
  engine::ScopedConnection decisions;
};

// The rewarded video is picked when it is loaded and the interstitial is either not loaded or does
// not pay more, so a tie, or two unknown eCPMs, goes to the rewarded video. Otherwise the
// interstitial is asked to show, even when nothing is loaded. An unknown eCPM is reported as 0.
TEST_F(WrapperTest, TheDecisionByWhatIsLoadedAndWhatItPays) {
  struct Case {
    const char* name;
    bool interstitialLoaded, rewardedLoaded;
    std::optional<double> interstitialEcpm, rewardedEcpm;  // none: nothing in that map
    bool rewardedShown;
    std::string decisionLine;
    std::string event;  // the repurpose event's parameters, when an interstitial is shown
  };
  const std::string higher =
      "  Decision: Pick Rewarded because it has higher revenue or Interstitial for Rewarded count exceeded.";
  const std::string notLoaded = "  Decision: Pick Rewarded because Interstitial is not loaded.";
  const std::string interstitial = "  Decision: Pick Interstitial.";
  const std::vector<Case> cases = {
      {"equal eCPMs, both loaded", true, true, 300.0, 300.0, true, higher, ""},
      {"both maps empty", true, true, std::nullopt, std::nullopt, true, higher, ""},
      {"the interstitial pays more but is not loaded", false, true, 500.0, 300.0, true, notLoaded, ""},
      {"the interstitial pays more", true, true, 500.0, 300.0, false, interstitial,
       "{displayed_format=interstitial, ecpm_interstitial=500, ecpm_rewardedVideo=300, request_format=rewarded_video, "
       "rewarded_video_loaded=True}"},
      {"no rewarded video loaded", true, false, std::nullopt, 300.0, false, interstitial,
       "{displayed_format=interstitial, ecpm_interstitial=0, ecpm_rewardedVideo=300, request_format=rewarded_video, "
       "rewarded_video_loaded=False}"},
      {"nothing loaded", false, false, std::nullopt, std::nullopt, false, interstitial,
       "{displayed_format=interstitial, ecpm_interstitial=0, ecpm_rewardedVideo=0, request_format=rewarded_video, "
       "rewarded_video_loaded=False}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start for each row, so that eCPMs recorded in one cannot decide the next. The
    // Firebase recorder and the decision listener from the constructor are set up again after it.
    FreshInstall();
    Ondrel::RegisterService(std::make_shared<testing::RecordingFirebase>(sent));
    decisions = Wrapper::OnDecision().Connect([this](const Wrapper::DecisionParams& d) { decided.push_back(d); });
    decided.clear();
    StartReady();
    FakeMediationService& fake = Fake();
    // The wrapper learns an eCPM from this signal, so leaving it out makes the value unknown.
    // Whether the ad is loaded is set separately below, which lets a row have a high eCPM for an
    // ad that is not loaded.
    if (c.interstitialEcpm) fake.interstitial.adDataObtained.Emit(Loaded(*c.interstitialEcpm));
    if (c.rewardedEcpm) fake.rewardedVideo.adDataObtained.Emit(Loaded(*c.rewardedEcpm));
    fake.interstitial.isLoaded = c.interstitialLoaded;
    fake.rewardedVideo.isLoaded = c.rewardedLoaded;
    fake.journal.clear();
    sent.clear();
    capture.Clear();
    Wrapper::ShowFullscreenAd(nullptr, nullptr, "tag");

    EXPECT_EQ(fake.journal, Texts{c.rewardedShown ? "rewardedVideo.Show(tag)" : "interstitial.Show(tag)"});
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0].IsRewardedShown, c.rewardedShown);
    EXPECT_EQ(decided[0].InterstitialLoaded, c.interstitialLoaded);
    EXPECT_EQ(decided[0].RewardedVideoLoaded, c.rewardedLoaded);
    const std::vector<Line> lines = WrapperLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().text.ends_with(c.decisionLine)) << lines.back().text;
    EXPECT_EQ(Repurposed(), c.event.empty() ? Texts{} : Texts{"firebase ad_format_repurpose " + c.event});
  }
}

// With a limit of 2, the first two requests get the interstitial, which pays 500 against 300. The
// third goes to the rewarded video despite its lower eCPM because the limit is used up, and that
// pick restarts the count, so the fourth is an interstitial again.
TEST_F(WrapperTest, ReplacementsInARowAreLimitedAndARewardedPickStartsTheCountOver) {
  Tolvane::Config()->FullscreenAdWrapperIntersBeforeForcedRewarded = 2;
  StartReady();
  FakeMediationService& fake = Fake();
  fake.interstitial.adDataObtained.Emit(Loaded(500));
  fake.rewardedVideo.adDataObtained.Emit(Loaded(300));
  fake.interstitial.isLoaded = fake.rewardedVideo.isLoaded = true;
  std::vector<bool> rewardedShown;
  for (int request = 0; request < 4; ++request) {
    Wrapper::ShowFullscreenAd(nullptr, nullptr, "tag");
    rewardedShown.push_back(decided.back().IsRewardedShown);
    if (!decided.back().IsRewardedShown) fake.interstitial.closed.Emit(true);
  }
  EXPECT_EQ(rewardedShown, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(decided[2].InterstitialForRewardedCountExceeded, true);
  EXPECT_EQ(Repurposed().size(), 3u);
}

// A replacement must not shorten the wait the interstitial already had. With 40 s left, a cap of 0
// keeps the 40 and a cap of 90 moves it to 90. The ordinary InterstitialShowCap is set to 30, a
// value that neither result equals, so a close handled in the normal way would be noticed.
TEST_F(WrapperTest, AReplacementsCloseGrantsTheRewardAndLeavesTheLaterOfTheSavedTimeAndTheCap) {
  for (int cap : {0, 90}) {
    SCOPED_TRACE(cap);
    FreshInstall();
    Tolvane::Config()->RewardedVideoInterstitialCap = cap;
    Tolvane::Config()->InterstitialShowCap = 30;
    StartReady();
    InterstitialAd& interstitial = Tolvane::Interstitial();
    interstitial.SetNextShowTime(DateTimeUtility::UtcNow() + std::chrono::seconds(40));
    int rewarded = 0, failed = 0;
    Wrapper::ShowFullscreenAd(Count(rewarded), Count(failed), "tag");  // no rewarded video loaded
    EXPECT_EQ(Fake().journal.back(), "interstitial.Show(tag)") << "shown inside the interstitial's cap";
    capture.Clear();
    Fake().interstitial.closed.Emit(false);
    EXPECT_EQ(rewarded, 1) << "granted whatever the close says";
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(interstitial.Cooldown(), cap == 0 ? 40 : 90, 0.01);
    const std::vector<Line> lines = Lines();
    const Line expected =
        cap == 0 ? Debug("INTERSFORREWARDED: Interstitial cap NOT extendedShow Time: 40 secs")
                 : Debug("INTERSFORREWARDED: Interstitial cap extendedOld Show Time: 40 secsNew Show Time: 90 secs");
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
  }
}

// A refused show reports its failure inside the request and ends the replacement there. The failed
// and closed signals that follow find no callback left to run, so the failure stays at 1 and the
// reward at 0.
TEST_F(WrapperTest, AFailedReplacementCallsTheFailureOnceAndTheGamesOwnInterstitialPassesUntouched) {
  StartReady();
  FakeMediationService& fake = Fake();
  int rewarded = 0, failed = 0;
  fake.interstitial.isShowing = true;  // the controller refuses at once
  Wrapper::ShowFullscreenAd(Count(rewarded), Count(failed), "tag");
  EXPECT_EQ(failed, 1) << "during the request";
  fake.interstitial.failedToShow.Emit();
  fake.interstitial.closed.Emit(true);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(rewarded, 0);

  fake.interstitial.isShowing = false;
  Tolvane::Interstitial().SetNextShowTime(DateTimeUtility::UtcNow());
  capture.Clear();
  Tolvane::Interstitial().Show("level");
  fake.interstitial.closed.Emit(true);
  // The sum is still the one failure from before, so this close reached neither callback. The
  // cooldown is then the normal InterstitialShowCap, without the rule for replacements.
  EXPECT_EQ(rewarded + failed, 1);
  EXPECT_FALSE(capture.ContainsFragment("INTERSFORREWARDED"));
  EXPECT_NEAR(Tolvane::Interstitial().Cooldown(), Tolvane::Config()->InterstitialShowCap, 0.01);
}

// When disabled, the wrapper makes no choice: it logs an error, passes the request on to the
// rewarded video and publishes no decision.
TEST_F(WrapperTest, TheDisabledWrapperSendsEachRequestToTheRewardedVideoWithAnError) {
  Tolvane::Config()->FullscreenAdWrapperEnabled = false;
  StartReady();
  EXPECT_EQ(WrapperLines(), (std::vector<Line>{Info(
                                "Not initializing TolvaneFullscreenAdWrapper because it is disabled in the config. "
                                "Requests will fallback to rewarded video...")}));
  Fake().journal.clear();
  capture.Clear();
  Wrapper::ShowFullscreenAd(nullptr, nullptr, "tag");
  EXPECT_EQ(WrapperLines(), (std::vector<Line>{Error(
                                "Attempted to use ApplovinFullscreenAd ad when not initialized. Falling back to "
                                "rewarded video.")}));
  EXPECT_EQ(Fake().journal, Texts{"rewardedVideo.Show(tag)"});
  EXPECT_TRUE(decided.empty());
}

// ---- the page ----

class AdsPage : public testing::AdsFixture {
 protected:
  // The module started over the fake service, and the page built and expanded.
  void Open() {
    Tolvane::Inject();
    StartReady();
    debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
    panel.Initialize();
    RunFrame();
    // A failed ASSERT returns from this helper alone and the test goes on, so later checks would
    // then report missing rows as well.
    ASSERT_NE(panel.Find("Tolvane", "ExpandOptions"), nullptr);
    panel.Find("Tolvane", "ExpandOptions")->Press();
  }
  // The marker tells a row that is absent from one whose value is empty, as the source rows are
  // before an ad has loaded.
  static std::string Read(const std::string& label) {
    auto option = debug::OptionsPanel::Instance().Find("Tolvane", label);
    return option ? option->ReadText() : "<no row>";
  }
  static int Priority(const std::string& label) {
    auto option = debug::OptionsPanel::Instance().Find("Tolvane", label);
    return option ? option->sortPriority() : -1;
  }
  static void Press(const std::string& label) {
    auto option = debug::OptionsPanel::Instance().Find("Tolvane", label);
    ASSERT_NE(option, nullptr) << label;
    option->Press();
  }
  struct Row {
    std::string label;
    int priority;
    std::string value;
  };
  void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.label);
      EXPECT_EQ(Priority(row.label), row.priority);
      EXPECT_EQ(Read(row.label), row.value);
    }
  }
};

// Each ad kind has its own hundred of priorities, and a row keeps its offset within it: the source
// is at 140 for the banner, 240 for the interstitial and 440 for app open. The general settings
// start at 600.
TEST_F(AdsPage, TheBlocksReadTheirStateSettingsRecordsAndThresholds) {
  Tolvane::Config()->BannerEcpmEventThresholds = {};
  Open();
  // A show time five seconds in the past must read as not capped with a cooldown of 0, not as a
  // negative number.
  Tolvane::Interstitial().SetNextShowTime(DateTimeUtility::UtcNow() - std::chrono::seconds(5));
  ExpectRows({
      {"BannerRetryAttempt", 100, "0"},
      {"AutoLoadBannerAfterInit", 101, "true"},
      {"BannerIsShowing", 105, "false"},
      {"BannerSource", 140, ""},
      {"BannerRevenue", 141, ""},
      {"BannerEcpmEventThresholds", 149, ""},
      {"InterstitialShowCap", 204, "30"},
      {"InterstitialIsLoading", 206, "false"},
      {"InterstitialIsCapped", 209, "false"},
      {"InterstitialCooldown", 210, "0"},
      {"InterstitialEcpmEventThresholds", 249, "100,500,1000"},
      {"RewardedVideoCumulativeRevenueEventThresholds", 350, "50,100,200,300,500"},
      {"AppOpenRetryAttempt", 400, "0"},
      {"AutoLoadAppOpenAfterInit", 402, "false"},
      {"IsLoading", 406, "false"},
      {"IsCapped", 409, "false"},
      {"Source", 440, ""},
      {"AppOpenEcpmEventThresholds", 449, "100,500,1000"},
      {"AutoLoadMrecAfterInit", 501, "false"},
      {"MrecIsLoaded", 504, "false"},
      {"TestTag", 600, ""},
      {"FirstSession", 602, "true"},
      {"MaxEcpmThreshold", 609, "2500"},
      {"OpenMediationDebuggerOnTestDevices", 617, "false"},
  });
  EXPECT_EQ(Priority("Load"), 460) << "the app-open buttons carry no prefix";
  EXPECT_EQ(Priority("MrecDestroy"), 563);
  EXPECT_EQ(Read("InterstitialHide"), "<no row>") << "fullscreen kinds have no Hide";

  auto ad = std::make_shared<AdDTO>();
  ad->Source = "NetworkA";
  ad->Id = "unit-7";
  ad->WaterfallLatency = 420;
  auto revenue = std::make_shared<AdRevenueDTO>();
  // 0.0015 dollars for one impression is 1.5 dollars per thousand, which the page shows as 150 in
  // cents and as 1.5 in dollars. The interstitial's source stays empty because records are kept
  // per kind.
  revenue->SetRevenue(0.0015);
  Fake().banner.adDataObtained.Emit(ad);
  Fake().banner.revenueDataObtained.Emit(ad, revenue);
  ExpectRows({
      {"BannerSource", 140, "NetworkA"},
      {"BannerRevenue", 141, "0.0015"},
      {"BannerWaterfallLatency", 143, "420"},
      {"BannerId", 144, "unit-7"},
      {"BannerEcpm", 147, "150"},
      {"BannerEcpmInDollar", 148, "1.5"},
      {"InterstitialSource", 240, ""},
  });
}

// The buttons go through the controllers, so caps and the enabled check apply to them too. A Show
// takes the tag as it stands when pressed: the interstitial gets Victory and, once the tag is
// cleared, the banner gets none.
TEST_F(AdsPage, TheButtonsPassTheTestTagAndGoThroughTheControllersGates) {
  Open();
  FakeMediationService& fake = Fake();
  Tolvane::Interstitial().SetNextShowTime(DateTimeUtility::UtcNow());
  fake.journal.clear();
  debug::OptionsPanel::Instance().Find("Tolvane", "TestTag")->Write(std::string("Victory"));
  Press("InterstitialShow");
  Press("ClearTestTag");
  Press("BannerShow");
  EXPECT_EQ(fake.journal, (Texts{"interstitial.Show(Victory)", "banner.Show(none)"}));
  EXPECT_EQ(TolvaneDebugger::TestTag(), std::nullopt);

  capture.Clear();
  Press("RewardedVideoShow");
  // The value of the close decides the outcome: true logs watched and false logs aborted. One of
  // each is expected, so the first press's callback must not run again on the second close.
  fake.rewardedVideo.closed.Emit(true);
  Press("RewardedVideoShow");
  fake.rewardedVideo.closed.Emit(false);
  const std::vector<Line> lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), Info("Rewarded Video watched")), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), Info("Rewarded Video aborted")), 1);

  // Turned off after the page was built, and both buttons must already report it, so the state is
  // read at the press.
  fake.mrec.enabled = false;
  capture.Clear();
  Press("MrecLoad");
  Press("MrecHide");
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Mrec is disabled"), Info("Mrec is disabled")}));
}

// StartReady is not called here, so no mediation service is behind the controllers. State rows
// still read as defaults, and a press ends in a log line.
TEST_F(AdsPage, WithoutAServiceThePageHasNoServiceRowAndTheRestWorks) {
  Tolvane::Inject();
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.Initialize();
  RunFrame();
  EXPECT_EQ(Read("FakeMediationService"), "<no row>");
  EXPECT_EQ(Read("NoAds"), "false");
  Press("ExpandOptions");
  EXPECT_EQ(Read("BannerIsLoaded"), "false");
  capture.Clear();
  Press("BannerLoad");
  Press("Show");
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Banner is disabled"), Info("App open is disabled")}));
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
