/*
 * Drives the ad controllers through the fake mediation service and checks the calls they pass on,
 * the events they raise, the lines they log and the analytics they send. A typical test starts the
 * module with StartReady, clears what the start left behind, sets the fake ad's flags or emits one
 * of its signals, and compares the result with an ordered list. Tests that walk a table of cases
 * call FreshInstall for each case, so configuration, analytics services and connections have to be
 * set up again after it. Time is stepped by the test, which makes waits exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/tests/AdsFixture.h"
#include "platform/engine/SceneObject.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MrecAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/tests/RecordingAnalytics.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/managers/CoroutineManager.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using OndrelModule::Ondrel;
using testing::FakeMediationService;
using testing::RecordingAdjust;
using testing::RecordingFirebase;

class Controllers : public testing::AdsFixture {
 protected:
  // The retry waits run on this host and end with it, so it has to be up before a load fails.
  Controllers() { Toskel::Managers::CoroutineManager::Instance(); }

  // Firebase and Adjust services that write what they are sent into `sent`.
  void RecordAnalytics() {
    // Both services write to the same list, so a test can compare positions across them.
    // Registration belongs after FreshInstall, which starts over with new singletons.
    Ondrel::RegisterService(std::make_shared<RecordingFirebase>(sent));
    Ondrel::RegisterService(std::make_shared<RecordingAdjust>(sent));
  }
  // The controller's event `name` noted in `sent` each time it is raised.
  template <class Event>
  void Note(Event event, std::string name) {
    // The generic lambda fits an event of whatever signature and drops its arguments. The
    // connection lasts as long as its entry in `listening`.
    listening.push_back(event.Connect([this, name](auto&&...) { sent.push_back(name); }));
  }
  // Matches a whole entry, tag included, unlike SentNamed, which looks for a part of a line.
  bool Journaled(const std::string& call) const {
    const auto& journal = Fake().journal;
    return std::find(journal.begin(), journal.end(), call) != journal.end();
  }
  std::vector<std::string> SentNamed(std::string_view part) const {
    std::vector<std::string> named;
    for (const std::string& line : sent) {
      if (line.find(part) != std::string::npos) named.push_back(line);
    }
    return named;
  }

  // Declared before `listening`, so the connections whose handlers write here are dropped first
  // when the fixture is destroyed.
  testing::SentJournal sent;
  std::vector<engine::ScopedConnection> listening;
};

TEST_F(Controllers, TheInterstitialCapOnASteppedClock) {
  struct Case {
    const char* name;
    bool firstSession;
    int firstCap;
    int showCap;
    bool autoLoadAfterClose;
    bool closeFirst;
    double wait;
    std::optional<double> secondsLeft;  // none: shown
  };
  // The seconds left are the cap minus the wait: 60 - 10 = 50 for the first cap, 30 - 10 = 20 for
  // the show cap. The waits of 61 and 31 seconds step just past the cap.
  const std::vector<Case> cases = {
      {"first session, first cap running", true, 60, 0, true, false, 10, 50},
      {"first session, first cap over", true, 60, 0, true, false, 61, std::nullopt},
      {"a later session: the first cap is not set, no stored time", false, 60, 0, true, false, 0, std::nullopt},
      {"show cap after a close", false, 0, 30, true, true, 10, 20},
      {"show cap over", false, 0, 30, true, true, 31, std::nullopt},
      {"no renewal on close without the auto load", false, 0, 30, false, true, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
    // The caps are set before the start, because the first cap begins to run there: a wait of 10
    // seconds after StartReady leaves 50 of 60.
    config->FirstInterstitialShowCap = c.firstCap;
    config->InterstitialShowCap = c.showCap;
    config->AutoLoadInterstitialAfterClose = c.autoLoadAfterClose;
    // A fresh install counts as a first session unless told otherwise, and the start has to see
    // the change for the first cap to stay unset.
    if (!c.firstSession) Tolvane::SetFirstSession(false);
    StartReady();
    // A close starts the show cap, but only with the automatic load switched on; the last row
    // shows the same close leaving the ad uncapped.
    if (c.closeFirst) Fake().interstitial.closed.Emit(true);
    Advance(c.wait);
    InterstitialAd& interstitial = Tolvane::Interstitial();
    sent.clear();
    Note(interstitial.FailedToShow(), "FailedToShow");
    Note(interstitial.Capped(), "Capped");
    capture.Clear();
    Fake().journal.clear();
    interstitial.Show("VictoryScreenIntersShow");
    EXPECT_EQ(interstitial.IsCapped(), c.secondsLeft.has_value());
    if (c.secondsLeft) {
      // A capped Show raises FailedToShow before Capped and does not reach the service ad, so the
      // journal stays empty.
      EXPECT_EQ(sent, (std::vector<std::string>{"FailedToShow", "Capped"}));
      EXPECT_EQ(Lines(), (std::vector<Line>{Warn(Utilities::Format("Won't show interstitial. Wait {0} seconds...",
                                                                    *c.secondsLeft))}));
      EXPECT_TRUE(Fake().journal.empty());
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Fake().journal, (std::vector<std::string>{"interstitial.Show(VictoryScreenIntersShow)"}));
    }
    // These connections belong to this case's controller; the next case makes a new one and
    // connects again.
    listening.clear();
  }
}

TEST_F(Controllers, TheLoadRetryBacksOffUpTo64SecondsAndStartsOverAfterASuccess) {
  StartReady();
  InterstitialAd& interstitial = Tolvane::Interstitial();
  Note(interstitial.FailedToLoad(), "FailedToLoad");
  // Drops the calls made during the start, so the journal holds only what the retries do.
  Fake().journal.clear();

  // The first retry loads after its 2 s of real time.
  Fake().interstitial.failedToLoad.Emit();
  EXPECT_EQ(Lines().back(), Debug("Retrying to load InterstitialAd in 2 seconds"));
  // 1.9 and then 0.2 seconds put one check on each side of the 2-second wait.
  RunSeconds(1.9);
  EXPECT_TRUE(Fake().journal.empty());
  RunSeconds(0.2);
  EXPECT_EQ(Fake().journal, (std::vector<std::string>{"interstitial.Load"}));

  // The wait doubles with each failure, 2 to the power of the attempt, and stops at 64: the sixth
  // attempt gives 64 and the seventh would give 128. No time is run between the failures, so these
  // waits all stay pending.
  for (const int seconds : {4, 8, 16, 32, 64, 64}) {
    Fake().interstitial.failedToLoad.Emit();
    EXPECT_EQ(Lines().back(), Debug("Retrying to load InterstitialAd in " + std::to_string(seconds) + " seconds"));
  }
  // One failure before the loop and six in it.
  EXPECT_EQ(interstitial.RetryAttempt(), 7);
  Fake().interstitial.loaded.Emit();
  EXPECT_EQ(interstitial.RetryAttempt(), 0);
  // The count restarted at 0, so this is attempt 1 again and waits 2 seconds.
  Fake().interstitial.failedToLoad.Emit();
  EXPECT_EQ(Lines().back(), Debug("Retrying to load InterstitialAd in 2 seconds"));

  // Offline: the failure is raised, nothing waits, the count stays.
  SetOnline(false);
  capture.Clear();
  sent.clear();
  Fake().interstitial.failedToLoad.Emit();
  EXPECT_EQ(sent, (std::vector<std::string>{"FailedToLoad"}));
  EXPECT_EQ(interstitial.RetryAttempt(), 1);
  // The check for an empty list comes first because back() on an empty vector is undefined.
  EXPECT_TRUE(LinesOf(capture, "Tolvane").empty() || Lines().back().text.find("Retrying") == std::string::npos);
  SetOnline(true);

  // Every failure waits on its own; the routine host going ends the waits, and nothing loads.
  Fake().journal.clear();
  Fake().banner.failedToLoad.Emit();
  // The interstitial's pending waits and the banner's new one all hang on this object. The 70
  // seconds that follow outlast the longest of them, 64, so a surviving wait would show up as a
  // Load.
  engine::SceneObject::Destroy(Toskel::Managers::CoroutineManager::Instance()->sceneObject());
  RunSeconds(70);
  EXPECT_EQ(std::count(Fake().journal.begin(), Fake().journal.end(), "interstitial.Load"), 0);
  EXPECT_FALSE(Journaled("banner.Load"));
}

TEST_F(Controllers, ABannerShowsItselfAfterALoadAndAfterARetriedLoad) {
  StartReady();
  FakeMediationService& fake = Fake();
  fake.journal.clear();
  // The controller answers the load with a Show that has no tag, hence "none".
  fake.banner.loaded.Emit();
  EXPECT_EQ(fake.journal, (std::vector<std::string>{"banner.Show(none)"}));

  fake.journal.clear();
  fake.banner.isShowing = false;
  fake.banner.failedToLoad.Emit();
  EXPECT_EQ(Lines().back(), Debug("Retrying to load BannerAd in 2 seconds"));
  RunSeconds(2.1);
  EXPECT_EQ(fake.journal, (std::vector<std::string>{"banner.Load"}));
  // The fake's Load ends nothing by itself, so the test reports the retried load as done; that
  // success also sets the attempt count back to 0.
  fake.banner.loaded.Emit();
  EXPECT_EQ(fake.journal, (std::vector<std::string>{"banner.Load", "banner.Show(none)"}));
  EXPECT_EQ(Tolvane::Banner().RetryAttempt(), 0);

  // Changed after the start and still obeyed, so the setting is read when a load ends, not when
  // the module starts.
  Tolvane::Config()->AutoShowBannerAfterLoad = false;
  fake.journal.clear();
  fake.banner.loaded.Emit();
  EXPECT_TRUE(fake.journal.empty());
}

TEST_F(Controllers, TheBannerIsHiddenForAnInterstitialOnlyWhenShowingAndShownAgainOnlyWhenItWasHidden) {
  struct Case {
    const char* name;
    bool bannerLoaded;
    bool bannerShowing;
    std::vector<std::string> calls;
    bool shownReported;
  };
  // The middle row is the one to protect: a loaded banner that the game itself has hidden must not
  // reappear when the interstitial closes.
  const std::vector<Case> cases = {
      {"showing", true, true, {"banner.Hide", "banner.Show(none)"}, true},
      {"hidden by the game", true, false, {}, false},
      {"not loaded", false, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    RecordAnalytics();
    // Otherwise the close would add "interstitial.Load" to the journal, which is compared as a
    // whole.
    Tolvane::Config()->AutoLoadInterstitialAfterClose = false;
    StartReady();
    FakeMediationService& fake = Fake();
    fake.banner.isLoaded = c.bannerLoaded;
    fake.banner.isShowing = c.bannerShowing;
    fake.journal.clear();
    sent.clear();
    // Closed carries only a flag, so the record for the ad_watched report has to be on the ad
    // itself.
    fake.interstitial.data = Record("INTER");
    fake.interstitial.shown.Emit(fake.interstitial.data);
    // Set when the interstitial is shown and read on its close, to decide whether the banner comes
    // back. By now the fake banner's isShowing is already false, so the flag is the only trace of
    // its earlier state.
    EXPECT_EQ(Tolvane::Interstitial().WillHideBannerOnShown(), c.bannerShowing);
    fake.interstitial.closed.Emit(true);
    EXPECT_EQ(fake.journal, c.calls);
    EXPECT_EQ(SentNamed("ad_shown").size(), c.shownReported ? 1u : 0u);
    EXPECT_EQ(SentNamed("ad_watched").size(), 1u);
  }
}

TEST_F(Controllers, ShowAndShowForcedUnderNoAdsCappedShowingAndDisabled) {
  struct Case {
    const char* name;
    std::function<void(FakeMediationService&)> arrange;
    std::vector<std::string> show;        // what Show leads to: the module's lines, events and calls
    std::vector<std::string> showForced;  // the same for ShowForced
  };
  const std::string shows = "interstitial.Show(tag)";
  // ShowForced passes over the no-ads item and the cap, but not over an ad that is showing or
  // disabled. There it goes on to raise FailedToShow and try a load: the showing row ends in
  // "interstitial.Load", the disabled row in a second refusal line.
  const std::vector<Case> cases = {
      {"no-ads", [](FakeMediationService&) { Fendrel::AddItem("no_ads", 1); },
       {"Tolvane: Interstitial is disabled"}, {shows}},
      {"capped",
       [](FakeMediationService&) {
         // The clock stands still between this line and the Show, so the line reports exactly 5
         // seconds.
         Tolvane::Interstitial().SetNextShowTime(Toskel::Utilities::DateTimeUtility::UtcNow() + std::chrono::seconds(5));
       },
       {"FailedToShow", "Tolvane: Won't show interstitial. Wait 5 seconds...", "Capped"}, {shows}},
      {"showing", [](FakeMediationService& fake) { fake.interstitial.isShowing = true; },
       {"Tolvane: Interstitial is already showing"},
       {"Tolvane: Interstitial is already showing", "FailedToShow", "interstitial.Load"}},
      {"disabled by the service", [](FakeMediationService& fake) { fake.interstitial.enabled = false; },
       {"Tolvane: Interstitial is disabled"},
       {"Tolvane: Interstitial is disabled", "FailedToShow", "Tolvane: Interstitial is disabled"}},
  };
  for (const bool forced : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (forced ? ", forced" : ""));
      FreshInstall();
      // Leaves the first-session cap unset, so the capped row is limited by its own time alone.
      Tolvane::SetFirstSession(false);
      StartReady();
      // Runs after the start because it changes the state of a ready module. An item added here
      // does not reach the next case, since FreshInstall empties the stored preferences.
      c.arrange(Fake());
      InterstitialAd& interstitial = Tolvane::Interstitial();
      capture.Clear();
      // The events into the log, so that they interleave with the lines and calls.
      listening.clear();
      // Trace copies messages under the "FakeAds" tag unchanged, so an event logged there appears
      // as its bare name in the right place. The fixture's Note would put it into a separate list
      // and lose that order.
      listening.push_back(interstitial.FailedToShow().Connect([] { engine::Log::Info("FakeAds", "FailedToShow"); }));
      listening.push_back(interstitial.Capped().Connect([] { engine::Log::Info("FakeAds", "Capped"); }));
      if (forced) {
        interstitial.ShowForced("tag");
      } else {
        interstitial.Show("tag");
      }
      std::vector<std::string> trace = Trace();
      // The no-ads handling logs lines of its own, which the table leaves out.
      std::erase_if(trace, [](const std::string& line) { return line.starts_with("Tolvane: NoAds"); });
      EXPECT_EQ(trace, forced ? c.showForced : c.show);
    }
  }
}

TEST_F(Controllers, ThePartialScreenGatesOfTheBannerAndTheMrec) {
  enum class State { ModuleNotReady, NoService, NoAds, Loaded, Showing, Destroyed };
  struct Case {
    State state;
    const char* name;
    // "{K}" is the kind's name in the module's lines, "{k}" the fake ad's.
    std::vector<std::string> load, show, hide, destroy;
  };
  const std::string disabled = "Tolvane: {K} is disabled";
  // Destroy is gated least: it reaches the ad even when the module is not ready or the player owns
  // no-ads, and without a service it does nothing and logs nothing. It is refused only for an ad
  // already destroyed.
  const std::vector<Case> cases = {
      {State::ModuleNotReady, "module not ready", {disabled}, {disabled}, {disabled}, {"{k}.Destroy"}},
      {State::NoService, "no service", {disabled}, {disabled}, {disabled}, {}},
      {State::NoAds, "no-ads", {disabled}, {disabled}, {disabled}, {"{k}.Destroy"}},
      {State::Loaded, "loaded", {"Tolvane: {K} is already loaded"}, {"{k}.Show(MainMenu)"},
       {"Tolvane: {K} is already hidden"}, {"{k}.Destroy"}},
      {State::Showing, "showing", {"Tolvane: {K} is already loaded"}, {"Tolvane: {K} is already showing"},
       {"{k}.Hide"}, {"{k}.Destroy"}},
      {State::Destroyed, "destroyed", {"{k}.Load"}, {"{k}.Show(MainMenu)"}, {"Tolvane: {K} is already hidden"},
       {"Tolvane: {K} is already destroyed"}},
  };
  struct Kind {
    std::string name, fakeName;
    // Called anew for each run, because FreshInstall replaces the controllers. The lambdas spell
    // out their reference return type; left to deduction they would try to return the abstract
    // interface by value.
    std::function<IAdPartialScreen&()> controller;
    // A pointer to member rather than to an object, so it can be applied to the service instance
    // of each run.
    testing::FakePartialScreenAd FakeMediationService::*fake;
  };
  const std::vector<Kind> kinds = {
      {"Banner", "banner", [] () -> IAdPartialScreen& { return Tolvane::Banner(); }, &FakeMediationService::banner},
      {"Mrec", "mrec", [] () -> IAdPartialScreen& { return Tolvane::Mrec(); }, &FakeMediationService::mrec},
  };
  // The order has to match the `expected` array below, which is indexed by the same `op`.
  const std::vector<std::pair<const char*, std::function<void(IAdPartialScreen&)>>> operations = {
      {"Load", [](IAdPartialScreen& ad) { ad.Load(); }},
      {"Show", [](IAdPartialScreen& ad) { ad.Show("MainMenu"); }},
      {"Hide", [](IAdPartialScreen& ad) { ad.Hide(); }},
      {"Destroy", [](IAdPartialScreen& ad) { ad.Destroy(); }},
  };
  for (const Kind& kind : kinds) {
    for (const Case& c : cases) {
      const std::vector<std::string>* expected[] = {&c.load, &c.show, &c.hide, &c.destroy};
      // Each operation gets its own install, so a Hide or Destroy cannot influence the next one.
      // That makes 2 kinds, 6 states and 4 operations, 48 runs.
      for (std::size_t op = 0; op < operations.size(); ++op) {
        SCOPED_TRACE(kind.name + ", " + c.name + ": " + operations[op].first);
        FreshInstall();
        FakeMediationService& fake = Fake();
        // Here the service is registered but the module is not started. With NoService neither
        // happens, and the other states go through the full start.
        if (c.state == State::ModuleNotReady) Tolvane::RegisterService(&fake);
        if (c.state != State::ModuleNotReady && c.state != State::NoService) StartReady(c.state == State::NoAds);
        testing::FakePartialScreenAd& ad = fake.*kind.fake;
        // A showing ad is also marked loaded, so its Load is refused; a destroyed one is not, so
        // its Load goes through.
        ad.isLoaded = c.state == State::Loaded || c.state == State::Showing;
        ad.isShowing = c.state == State::Showing;
        ad.isDestroyed = c.state == State::Destroyed;
        capture.Clear();
        operations[op].second(kind.controller());
        std::vector<std::string> lines;
        // A copy of each line, because the placeholders are replaced in it: "Tolvane: {K} is
        // disabled" becomes "Tolvane: Mrec is disabled". Only the first occurrence of each is
        // replaced.
        for (std::string line : *expected[op]) {
          if (auto at = line.find("{K}"); at != std::string::npos) line.replace(at, 3, kind.name);
          if (auto at = line.find("{k}"); at != std::string::npos) line.replace(at, 3, kind.fakeName);
          lines.push_back(line);
        }
        EXPECT_EQ(Trace(), lines);
      }
    }
  }
}

TEST_F(Controllers, EventsAreRaisedBeforeTheyAreReportedExceptTheAdData) {
  RecordAnalytics();
  StartReady();
  FakeMediationService& fake = Fake();
  BannerAd& banner = Tolvane::Banner();
  InterstitialAd& interstitial = Tolvane::Interstitial();
  Note(banner.Shown(), "raised banner Shown");
  Note(banner.AdDataObtained(), "raised banner AdDataObtained");
  Note(banner.RevenueDataObtained(), "raised banner RevenueDataObtained");
  Note(banner.ErrorDataObtained(), "raised banner ErrorDataObtained");
  Note(interstitial.Closed(), "raised interstitial Closed");
  Note(interstitial.RevenueDataObtained(), "raised interstitial RevenueDataObtained");
  // With a threshold of 1, the first counted impression already sends "adimpsx1".
  Tolvane::Config()->AdImpressionCountEventThresholds = {1};
  sent.clear();

  const std::shared_ptr<AdDTO> record = Record("BANNER");
  auto revenue = std::make_shared<AdRevenueDTO>();
  revenue->SetRevenue(0.0001);
  fake.banner.shown.Emit(record);
  fake.banner.adDataObtained.Emit(record);
  fake.banner.revenueDataObtained.Emit(record, revenue);
  fake.banner.errorDataObtained.Emit(record, std::make_shared<AdErrorDTO>());
  fake.interstitial.data = Record("INTER");
  fake.interstitial.closed.Emit(false);
  fake.interstitial.revenueDataObtained.Emit(fake.interstitial.data, revenue);

  // Gives the index of the first line containing the part, or sent.size() when there is none.
  auto position = [&](std::string_view part) {
    return std::find_if(sent.begin(), sent.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }) -
           sent.begin();
  };
  EXPECT_LT(position("raised banner Shown"), position("firebase ad_shown"));
  // The one exception: the ad data is reported first and raised afterwards.
  EXPECT_LT(position("firebase banner_loaded"), position("raised banner AdDataObtained"));
  EXPECT_LT(position("raised banner RevenueDataObtained"), position("firebase ad_impression"));
  EXPECT_LT(position("raised banner ErrorDataObtained"), position("firebase ad_error_data"));
  EXPECT_LT(position("raised interstitial Closed"), position("firebase ad_watched"));
  // This also shows that the banner's impression did not trigger the threshold: it was emitted
  // earlier, so its line would stand before the interstitial's event.
  EXPECT_LT(position("raised interstitial RevenueDataObtained"), position("firebase adimpsx1"));
  EXPECT_EQ(Tolvane::BannerImpressionCount(), 1);
  EXPECT_EQ(Tolvane::InterstitialImpressionCount(), 1);
  EXPECT_EQ(SentNamed("adimpsx1").size(), 2u) << "the count counts the interstitial, not the banner";
}

TEST_F(Controllers, ABannerShownWithoutARecordReportsNothingAndAClosedInterstitialIsAlwaysWatched) {
  RecordAnalytics();
  StartReady();
  FakeMediationService& fake = Fake();
  int shownWithoutRecord = 0;
  // Adds 1 only when the record is null, so the count proves that the event was passed on without
  // one.
  listening.push_back(Tolvane::Banner().Shown().Connect([&](std::shared_ptr<AdDTO> ad) { shownWithoutRecord += !ad; }));
  sent.clear();
  fake.banner.shown.Emit(nullptr);
  EXPECT_EQ(shownWithoutRecord, 1);
  // No events are noted into `sent` in this test, so an empty list means that neither analytics
  // service was called.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Lines().back(), Warn("SendAdAction was given no ad record; nothing is sent."));

  std::vector<bool> closed;
  listening.push_back(Tolvane::Interstitial().Closed().Connect([&](bool completed) { closed.push_back(completed); }));
  fake.interstitial.data = Record("INTER");
  fake.journal.clear();
  fake.interstitial.closed.Emit(false);
  // The fake emitted false, yet listeners hear true: an interstitial has no notion of being left
  // early, unlike a rewarded video.
  EXPECT_EQ(closed, std::vector<bool>{true});
  EXPECT_EQ(SentNamed("ad_watched").size(), 1u);
  EXPECT_EQ(fake.journal, (std::vector<std::string>{"interstitial.Load"})) << "loads again after the close";
}

// One rewarded show hears exactly one of its callbacks, whatever ends it.
TEST_F(Controllers, ARewardedShowRunsExactlyOneOfItsCallbacks) {
  enum class End { Watched, LeftEarly, FailedToShow, NoService };
  struct Case {
    const char* name;
    End end;
    const char* expected;
  };
  const std::vector<Case> cases = {{"watched", End::Watched, "success"},
                                   {"left early", End::LeftEarly, "fail"},
                                   {"failed to show", End::FailedToShow, "fail"},
                                   {"no service", End::NoService, "fail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    // Without a service the module is not started at all, and Show has to answer with the fail
    // callback before it returns.
    if (c.end != End::NoService) StartReady();
    std::vector<std::string> heard;
    Tolvane::RewardedVideo().Show([&] { heard.push_back("success"); }, [&] { heard.push_back("fail"); }, "tag");
    if (c.end == End::NoService) {
      EXPECT_EQ(heard, std::vector<std::string>{c.expected}) << "at once";
      continue;
    }
    // With a service, Show leaves both callbacks waiting until the ad reports its end.
    EXPECT_TRUE(heard.empty());
    FakeMediationService& fake = Fake();
    if (c.end == End::FailedToShow) {
      fake.rewardedVideo.failedToShow.Emit();
    } else {
      // The flag of Closed picks the callback: true runs success, false runs fail.
      fake.rewardedVideo.closed.Emit(c.end == End::Watched);
    }
    fake.rewardedVideo.closed.Emit(true);  // a late close of a show already ended calls nobody
    // Had the callbacks been kept after the first end, the extra close would add a "success": a
    // second one in the watched case, or one after "fail" in the others.
    EXPECT_EQ(heard, std::vector<std::string>{c.expected});
  }
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
