/*
 * Checks the rewarded video, app open and MREC controllers, and in part the banner and
 * interstitial, against a fake mediation service. A test calls a controller, the fake notes the
 * call, and the test then emits the fake ad's signal by hand to play the service's answer. The
 * controller reacts with callbacks, its own events, a reload or a cap. Handlers log under the
 * fake's tag, so one trace shows the order of calls and reactions, while analytics lines gather in
 * a separate journal. Settings and session flags are written before StartReady.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/tests/AdsFixture.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MrecAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/tests/RecordingAnalytics.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using OndrelModule::Ondrel;
using testing::FakeMediationService;
using Texts = std::vector<std::string>;
using Toskel::Utilities::DateTimeUtility;

class MoreControllers : public testing::AdsFixture {
 protected:
  // A test that calls FreshInstall registers a recorder again afterwards, over the same journal.
  MoreControllers() { Ondrel::RegisterService(std::make_shared<testing::RecordingFirebase>(sent)); }

  std::size_t SentNamed(std::string_view name) const {
    // Matches by prefix, so the count includes every event whose name begins with the given one.
    return std::count_if(sent.begin(), sent.end(),
                         [&](const std::string& line) { return line.starts_with("firebase " + std::string(name)); });
  }
  // A note on the log under "FakeAds", so it interleaves with the fake ads' calls in Trace().
  static std::function<void()> Say(std::string what) {
    return [what] { engine::Log::Info("FakeAds", what); };
  }

  testing::SentJournal sent;
  std::vector<engine::ScopedConnection> listening;
};

TEST_F(MoreControllers, ARewardedShowCallsExactlyOneCallbackOnceAndKeepsNothingAfter) {
  struct Case {
    const char* name;
    bool service = true;
    bool rewardedVideo = true;
    // Left empty when there is no ad to answer; the loop then skips this step.
    std::function<void(FakeMediationService&)> end;  // what the service's ad does after Show
    bool showTwice = false;
    Texts trace;  // callbacks, events and the fake ads' calls, in order
    // Counts analytics events, not callbacks: leaving early runs the failure callback and still
    // reports one watched ad.
    std::size_t watchedReported = 0;
  };
  const auto close = [](bool watched) { return [watched](FakeMediationService& fake) { fake.rewardedVideo.closed.Emit(watched); }; };
  const std::vector<Case> cases = {
      {"watched to the end", true, true, close(true), false,
       {"rewardedVideo.Show(tag)", "success", "Closed(true)", "rewardedVideo.Load"}, 1},
      {"left early", true, true, close(false), false,
       {"rewardedVideo.Show(tag)", "fail", "Closed(false)", "rewardedVideo.Load"}, 1},
      {"the display fails; a later close calls nothing", true, true,
       [](FakeMediationService& fake) {
         // The failure uses up the callbacks, so the close that follows runs neither of them. It
         // is still relayed as Closed, starts another load and is reported as watched.
         fake.rewardedVideo.failedToShow.Emit();
         fake.rewardedVideo.closed.Emit(true);
       },
       false,
       {"rewardedVideo.Show(tag)", "fail", "FailedToShow", "rewardedVideo.Load", "Closed(true)", "rewardedVideo.Load"},
       1},
      {"no service", false, true, nullptr, false, {"fail"}, 0},
      {"a service without a rewarded video", true, false, nullptr, false, {"fail"}, 0},
      {"two shows before the close: the first's callbacks never run", true, true, close(true), true,
       {"rewardedVideo.Show(first)", "rewardedVideo.Show(tag)", "success", "Closed(true)", "rewardedVideo.Load"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    Ondrel::RegisterService(std::make_shared<testing::RecordingFirebase>(sent));
    // Lines from the previous case would otherwise add to this one's counts.
    sent.clear();
    // Switched on so that each trace also shows where the reload falls: after the callback and the
    // relayed event.
    Tolvane::Config()->AutoLoadRewardedVideoAfterClose = true;
    FakeMediationService& fake = Fake();
    // Has to be set before StartReady, so that the controller meets the service with or without
    // the ad from the start.
    fake.offerRewardedVideo = c.rewardedVideo;
    if (c.service) StartReady();
    RewardedVideoAd& rewarded = Tolvane::RewardedVideo();
    listening.clear();
    listening.push_back(rewarded.FailedToShow().Connect(Say("FailedToShow")));
    listening.push_back(rewarded.Closed().Connect(
        [](bool watched) { engine::Log::Info("FakeAds", watched ? "Closed(true)" : "Closed(false)"); }));
    fake.rewardedVideo.data = Record("REWARDED");
    // The start makes calls of its own; clearing here lets the trace begin with the show.
    capture.Clear();
    // The second show replaces this pair of callbacks, so one close runs only the "success" of the
    // later call.
    if (c.showTwice) rewarded.Show(Say("first success"), Say("first fail"), "first");
    rewarded.Show(Say("success"), Say("fail"), "tag");
    if (c.end) c.end(fake);

    Texts trace = Trace();
    // Removes the module's own lines and leaves the fake's calls and the notes, whose order is
    // what the case states.
    std::erase_if(trace, [](const std::string& line) { return line.starts_with("Tolvane: "); });
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(SentNamed("ad_watched"), c.watchedReported) << "reported also when left early";
    EXPECT_EQ(SentNamed("ad_aborted"), 0u);
    // No slot may remain on either signal, whichever way the show ended; a leftover one could run
    // an old callback at the next show.
    EXPECT_EQ(RewardedVideoAd::OnWatched().slotCount() + RewardedVideoAd::OnAborted().slotCount(), 0u);
  }
}

TEST_F(MoreControllers, ARewardedCloseGrantsTheRewardBeforeTheBannerReturnsAndBeforeTheCap) {
  Tolvane::Config()->RewardedVideoInterstitialCap = 90;
  // Keeps a reload out of the trace, which is compared in full below.
  Tolvane::Config()->AutoLoadRewardedVideoAfterClose = false;
  Tolvane::SetFirstSession(false);
  StartReady();
  FakeMediationService& fake = Fake();
  fake.banner.isLoaded = fake.banner.isShowing = true;
  InterstitialAd& interstitial = Tolvane::Interstitial();
  const auto before = interstitial.NextShowTime();
  // Stays empty if the reward callback does not run, and an empty optional is not equal to false,
  // so the check below also proves that it ran.
  std::optional<bool> cappedAtReward;
  listening.push_back(Tolvane::RewardedVideo().Closed().Connect([](bool) { engine::Log::Info("FakeAds", "Closed"); }));
  Tolvane::RewardedVideo().Show(
      [&] {
        cappedAtReward = interstitial.NextShowTime() > before;
        engine::Log::Info("FakeAds", "reward");
      },
      nullptr, "tag");
  fake.rewardedVideo.data = Record("REWARDED");
  fake.rewardedVideo.shown.Emit(fake.rewardedVideo.data);
  EXPECT_TRUE(Tolvane::RewardedVideo().WillHideBannerOnShown());
  // Puts the fake into the hidden state by hand, so that the close has a banner to bring back.
  fake.banner.isShowing = false;
  capture.Clear();
  fake.rewardedVideo.closed.Emit(true);

  EXPECT_EQ(Trace(), (Texts{"reward", "banner.Show(none)", "Closed"}));
  EXPECT_EQ(cappedAtReward, false) << "the cap comes after the reward";
  // The 90 seconds come from the cap set above and are measured on the interstitial, not on the
  // rewarded video.
  EXPECT_NEAR(interstitial.Cooldown(), 90, 1);
  EXPECT_EQ(SentNamed("ad_shown"), 1u) << "a banner was showing";
}

TEST_F(MoreControllers, TheAppOpenCapIsSetAtStartAndOnCloseAndOnlyReportedInAFailedShow) {
  struct Case {
    const char* name;
    bool firstSession;
    bool autoLoadAfterClose;
    bool closeFirst;
    double cooldown;  // right after, in seconds; 0: not capped
  };
  // The first session takes the 60 of the first-show cap and a close takes the 30 of the ordinary
  // one. The last row gives 0 because the cap after a close is set only along with the auto load.
  const std::vector<Case> cases = {
      {"first session", true, true, false, 60},
      {"a later session, no stored time", false, true, false, 0},
      {"after a close", false, true, true, 30},
      {"after a close without the auto load", false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    Ondrel::RegisterService(std::make_shared<testing::RecordingFirebase>(sent));
    std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
    // Two different lengths, so the measured cooldown tells which of the two caps was applied.
    config->FirstAppOpenShowCap = 60;
    config->AppOpenShowCap = 30;
    config->AutoLoadAppOpenAfterClose = c.autoLoadAfterClose;
    if (!c.firstSession) Tolvane::SetFirstSession(false);
    StartReady();
    AppOpenAd& appOpen = Tolvane::AppOpen();
    std::vector<bool> closed;
    listening.clear();
    listening.push_back(appOpen.Closed().Connect([&](bool completed) { closed.push_back(completed); }));
    listening.push_back(appOpen.FailedToShow().Connect(Say("FailedToShow")));
    listening.push_back(appOpen.Capped().Connect(Say("Capped")));
    if (c.closeFirst) {
      Fake().journal.clear();
      // Emits false on purpose: the controller passes on true whatever the service's ad reported.
      Fake().appOpen.closed.Emit(false);
      EXPECT_EQ(closed, std::vector<bool>{true}) << "Closed always carries true";
      EXPECT_EQ(Fake().journal, c.autoLoadAfterClose ? Texts{"appOpen.Load"} : Texts{});
    }
    // An uncapped ad can have a negative cooldown, which counts as 0 here.
    EXPECT_NEAR(std::max(appOpen.Cooldown(), 0.0), c.cooldown, 0.5);
    EXPECT_EQ(appOpen.IsCapped(), c.cooldown > 0);

    capture.Clear();
    appOpen.Show("resume");
    // The cap is met only now. The show has already reached the service's ad, and it is the reload
    // after the failure that a running cap replaces with a line and the Capped event.
    Fake().appOpen.failedToShow.Emit();
    Texts expected = {"appOpen.Show(resume)", "FailedToShow"};
    if (c.cooldown > 0) {
      // Formats the cooldown now and expects the same number as in the logged line, which needs
      // the clock to stand still in between.
      expected.push_back(Utilities::Format("Tolvane: Can't show open ads. Wait {0} seconds...", appOpen.Cooldown()));
      expected.push_back("Capped");
    } else if (c.autoLoadAfterClose) {
      expected.push_back("appOpen.Load");
    }
    Texts trace = Trace();
    // Keeps the module's line about the cap and drops its others, since the cap line's place
    // before Capped is part of the check.
    std::erase_if(trace, [](const std::string& line) {
      return line.starts_with("Tolvane: ") && line.find("Can't show") == std::string::npos;
    });
    EXPECT_EQ(trace, expected) << "Show does not test the cap";
    if (c.cooldown > 0) {
      EXPECT_EQ(capture.Count(engine::LogType::Error), 1u) << "the capped line is an Error";
    }
  }
}

TEST_F(MoreControllers, EachControllerNamesItselfInItsRetryLine) {
  StartReady();
  FakeMediationService& fake = Fake();
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"BannerAd", [&] { fake.banner.failedToLoad.Emit(); }},
      {"InterstitialAd", [&] { fake.interstitial.failedToLoad.Emit(); }},
      {"RewardedVideoAd", [&] { fake.rewardedVideo.failedToLoad.Emit(); }},
      {"AppOpenAd", [&] { fake.appOpen.failedToLoad.Emit(); }},
      {"MrecAd", [&] { fake.mrec.failedToLoad.Emit(); }},
  };
  for (const auto& [name, fail] : cases) {
    SCOPED_TRACE(name);
    fail();
    // The retry line must be the last one logged, so it is read before the next controller fails.
    EXPECT_EQ(Lines().back(), Debug("Retrying to load " + std::string(name) + " in 2 seconds"));
  }
  fake.journal.clear();
  // Just past the two-second delay. All five failures happened with no time run between them, so
  // the retries fall due together and load in the order of the failures.
  RunSeconds(2.1);
  EXPECT_EQ(fake.journal, (Texts{"banner.Load", "interstitial.Load", "rewardedVideo.Load", "appOpen.Load", "mrec.Load"}));

  fake.journal.clear();
  // The MREC is loaded first, so a show of its own would stand before the banner's in the journal.
  fake.mrec.loaded.Emit();
  fake.banner.loaded.Emit();
  EXPECT_EQ(fake.journal, Texts{"banner.Show(none)"}) << "only the banner shows itself after a load";
}

TEST_F(MoreControllers, NoAdsAtStartBindsNothingForTheAppOpenAdAndTheMrecButNotTheRewardedVideo) {
  StartReady(/*ownNoAds*/ true);
  const std::vector<Line> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), Info("App open is disabled")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Info("Mrec is disabled")), lines.end());
  int relayed = 0;
  listening.push_back(Tolvane::AppOpen().Loaded().Connect([&] { ++relayed; }));
  listening.push_back(Tolvane::Mrec().Loaded().Connect([&] { ++relayed; }));
  // Weighted with 10 so that the sum tells the sources apart: 10 means the rewarded video alone
  // was relayed, while 11 or 12 would mean that one or both of the others came through.
  listening.push_back(Tolvane::RewardedVideo().Loaded().Connect([&] { relayed += 10; }));
  Fake().appOpen.loaded.Emit();
  Fake().mrec.loaded.Emit();
  Fake().rewardedVideo.loaded.Emit();
  EXPECT_EQ(relayed, 10) << "no-ads never blocks rewarded videos";
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
