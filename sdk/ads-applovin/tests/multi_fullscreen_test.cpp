/*
 * Tests the full-screen ads that spread one format over several MAX units, running largely the
 * same steps for interstitials and rewarded videos through a Format record that carries what
 * differs between them. The tests cover the ranking that picks the unit to show, the phase in
 * which the first unit loads alone, the reload at a close, a repeated Initialize and loads that
 * are held back. Where a test needs particular fills, it writes the units' behaviours before it
 * makes the ad, then moves time on with Run and Advance. Outcomes are read from MAX's call list,
 * the log and the ad's events. The log is shared by the cases of a test, so counts of lines are
 * mostly compared with a count taken just before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads-applovin/tests/ApplovinFixture.h"
#include "sdk/ads-applovin/MultiFullScreenAd.h"
#include "sdk/ads/Tolvane.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using Toskel::testing::Line;
using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::MaxSdkCallbacks;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

// Lines that are compared whole are expected to be what Toskel's testing Info builds, whatever the
// name of this helper suggests.
Line Debug(std::string text) { return Toskel::testing::Info(std::move(text)); }

// What differs between the two formats. `tag` opens the format's log lines, `context` is the key
// under which TimeoutManager knows its first-ad timeout, and `make` builds the ad from ids whose
// order matters, because the first one loads alone at the start and wins a tie in the ranking.
struct Format {
  const char* name;
  AdFormat max;
  std::string tag;
  std::string loadCall;
  std::string showCall;
  std::string context;
  std::function<std::unique_ptr<MultiFullScreenAd>(const std::vector<std::string>&)> make;
};

const Format kInterstitial{"interstitial", AdFormat::Interstitial, "[MULTIINTERAD]", "LoadInterstitial",
                           "ShowInterstitial", "FirstInterstitialTimeoutContext",
                           [](const std::vector<std::string>& ids) { return std::make_unique<MultiInterstitialAd>(ids); }};
const Format kRewarded{"rewarded", AdFormat::Rewarded, "[MULTIREWARDEDAD]", "LoadRewardedAd", "ShowRewardedAd",
                       "FirstRewardedVideoTimeoutContext",
                       [](const std::vector<std::string>& ids) { return std::make_unique<MultiRewardedVideoAd>(ids); }};

// The closing parenthesis is left out on purpose, so that the text fits a call with the id alone
// as well as one that goes on with a placement. The closing quote keeps the id "a" from matching
// "ab".
std::string Quoted(const std::string& id) { return "(\"" + id + "\""; }

class MultiAds : public testing::ApplovinFixture {
 protected:
  std::size_t Loads(const Format& format, const std::string& id) { return CallCount(format.loadCall + Quoted(id)); }
  // Counts over the whole log, including lines from earlier cases, so callers that need an exact
  // number compare it with a count taken before the step they check.
  std::size_t LinesWith(const std::string& fragment) const {
    std::size_t count = 0;
    for (const Line& line : ServiceLines()) count += line.text.find(fragment) != std::string::npos;
    return count;
  }
  // The unit that MAX was last asked to show.
  static std::string LastShown(const Format& format) {
    // Stays empty when no show was requested; otherwise each later match overwrites it, so the
    // last one remains.
    std::string shown;
    for (const std::string& call : MaxSdkTesting::calls()) {
      if (call.starts_with(format.showCall + "(\"")) {
        // The 2 skips the parenthesis and the opening quote. For ShowInterstitial("rank-2", ...)
        // the name has 16 characters, so the id starts at 18 and runs up to the next quote, giving
        // rank-2.
        const std::size_t start = format.showCall.size() + 2;
        shown = call.substr(start, call.find('"', start) - start);
      }
    }
    return shown;
  }
  // Each format reads its first-ad timeout from a setting of its own. Tests that are not about the
  // timeout pass 0, which starts none.
  void SetTimeout(const Format& format, float seconds) {
    if (format.max == AdFormat::Interstitial) {
      Settings()._androidFirstInterstitialTimeout = seconds;
    } else {
      Settings()._androidFirstRewardedVideoTimeout = seconds;
    }
  }
};

// Each row shows twice. The first show makes its winner current, and the second, `seconds` later,
// checks whether that unit still wins. With revenues of 0.02 and 0.01 and an interval of 60, unit
// 0 wins again after 10 s, but after exactly 60 s unit 1 takes over, so the limit itself already
// counts as reached.
TEST_F(MultiAds, TheRankingOnTheLocalClock) {
  struct Case {
    const char* name;
    const Format& format;
    // In seconds. At 0 or below the current unit keeps its place however long it has been current,
    // which two rows check after 600 s.
    float interval;
    std::vector<double> revenues;
    std::vector<bool> loaded;  // a unit not loaded may still hold the revenue of an earlier fill
    double seconds;            // from the first show, which makes its winner current
    int first, second;         // the winners of the two shows
  };
  const Case cases[] = {
      {"the best stays before the interval", kInterstitial, 60, {0.02, 0.01}, {true, true}, 10, 0, 0},
      {"exactly at the interval the other wins", kInterstitial, 60, {0.02, 0.01}, {true, true}, 60, 0, 1},
      {"past the interval with nothing else loaded, the current keeps it", kInterstitial, 60, {0.02, 0.01},
       {true, false}, 60, 0, 0},
      {"a loaded unit wins over a better empty one", kInterstitial, 60, {0.001, 0.02}, {true, false}, 10, 0, 0},
      {"an interval of 0 never penalizes", kInterstitial, 0, {0.02, 0.01}, {true, true}, 600, 0, 0},
      {"an interval below 0 never penalizes", kInterstitial, -5, {0.02, 0.01}, {true, true}, 600, 0, 0},
      {"equal scores: the earlier unit", kInterstitial, 60, {0.01, 0.01, 0.01}, {false, true, true}, 10, 1, 1},
      {"none loaded: every unit ranks", kInterstitial, 60, {0.0, 0.005}, {false, false}, 10, 1, 1},
      {"rewarded at 119 s the current stays", kRewarded, 120, {0.02, 0.01}, {true, true}, 119, 0, 0},
      {"rewarded at 120 s the other wins", kRewarded, 120, {0.02, 0.01}, {true, true}, 120, 0, 1},
  };
  StartMax();
  Settings()._androidFirstInterstitialTimeout = 0;
  Settings()._androidFirstRewardedVideoTimeout = 0;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Format& format = c.format;
    Settings()._androidInterstitialForceSwitchInterval = c.interval;
    Settings()._androidRewardedVideoForceSwitchInterval = c.interval;
    std::vector<std::string> ids;
    nlohmann::json units = nlohmann::json::object();
    for (std::size_t i = 0; i < c.revenues.size(); ++i) {
      // The number runs on across the rows, so no row meets a fill, a behaviour or a call that an
      // earlier row left behind under the same id.
      ids.push_back("rank-" + std::to_string(++number));
      units[ids.back()] = c.loaded[i] ? nlohmann::json{{"load", {{"delaySeconds", 0.1}, {"revenue", c.revenues[i]}}},
                                                       {"show", {{"durationSeconds", 0.2}, {"delaySeconds", 0.1}}}}
                                      : nlohmann::json{{"load", {{"result", "fail"}, {"delaySeconds", 0.1}}}};
    }
    ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin, {{"units", units}}));
    std::unique_ptr<MultiFullScreenAd> ad = format.make(ids);
    ad->Initialize();
    // The first unit takes 0.1 s to load or fail, and the others start after it and take as long
    // again, so half a second covers both rounds.
    Run(0.5);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // A unit whose scripted load fails has no revenue yet, so one is given to it by raising a
      // Loaded event by hand. The event sets the revenue without making the unit count as loaded,
      // which the row with a better empty unit relies on. Units with a real fill, or with a
      // revenue of 0, need no event.
      if (c.loaded[i] || c.revenues[i] == 0) continue;
      AdInfo info;
      info.AdUnitIdentifier = ids[i];
      info.Revenue = c.revenues[i];
      ASSERT_TRUE(MaxSdkTesting::Raise(format.max, AdEvent::Loaded, ids[i], info));  // an earlier fill
    }
    Run(0.2);
    // Taken before the first show, so that `seconds` is measured from the moment the winner became
    // current.
    const auto start = engine::DeviceTime::LocalNow();
    const std::size_t switchesBefore = LinesWith("switched to at:");
    ad->Show("First");
    EXPECT_EQ(LastShown(format), ids[c.first]);
    EXPECT_EQ(LinesWith("switched to at:"), switchesBefore + 1);
    Run(1);  // shown, closed and (with a fill) loaded again
    // The time that Run has already used is taken off. If it used 1 s, a row of 60 advances by the
    // remaining 59, which puts the second show right on the interval; adding the full 60 would
    // miss the boundary that the rows with 60, 119 and 120 test.
    Advance(c.seconds - std::chrono::duration<double>(engine::DeviceTime::LocalNow() - start).count());
    ad->Show("Second");
    EXPECT_EQ(LastShown(format), ids[c.second]);
    // The line is written when the current unit changes, not at every show: one switch if both
    // shows pick the same unit, two if they differ.
    EXPECT_EQ(LinesWith("switched to at:"), switchesBefore + (c.first == c.second ? 1 : 2));
    EXPECT_GE(LinesWith(format.tag + " Current " + (format.max == AdFormat::Interstitial ? "interstitial" : "rewarded video") +
                        " switched to \"" + ids[c.second] + "\""),
              1u);
    // The second show gets time to end before the ad is destroyed and the next row makes its own.
    Run(1);
  }
}

TEST_F(MultiAds, TheScoreLinesAndTheListLines) {
  StartMax();
  Settings()._androidFirstInterstitialTimeout = 0;
  // 0.5 and 0.25 have exact binary forms, so they are printed short and the log lines can be
  // compared as whole texts.
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin,
                                     {{"units", {{"a", {{"load", {{"delaySeconds", 0.1}, {"revenue", 0.5}}}}},
                                                 {"b", {{"load", {{"delaySeconds", 0.1}, {"revenue", 0.25}}}}}}}}));
  MultiInterstitialAd ad({"a", "b"});
  ad.Initialize();
  Run(0.5);
  const std::size_t from = ServiceLines().size();
  ad.Show(std::nullopt);
  const std::vector<Line> lines = ServiceLines();
  const std::vector<Line> shown(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
  // An ASSERT and not an EXPECT, because the checks below read up to index 7 and must not run on a
  // shorter list.
  ASSERT_GE(shown.size(), 8u);
  // The current unit comes first, then every unit with its ecpm, then every unit with its score.
  // Nothing has been shown yet, so the time passed is zero and each score equals the plain
  // revenue.
  EXPECT_EQ(Texts({shown[0].text, shown[1].text, shown[2].text, shown[3].text, shown[4].text}),
            (Texts{"[MULTIINTERAD] Current Interstitial ad unit is a, ecpm: 0.5", "[MULTIINTERAD] Interstitial a, ecpm: 0.5",
                   "[MULTIINTERAD] Interstitial b, ecpm: 0.25",
                   "[MULTIINTERAD] a - rev: 0.5 - time passed: 00:00:00 - score: 0.5",
                   "[MULTIINTERAD] b - rev: 0.25 - time passed: 00:00:00 - score: 0.25"}));
  // Just the beginning is compared, since the line ends with the clock time of the switch.
  EXPECT_TRUE(shown[5].text.starts_with("[MULTIINTERAD] a switched to at: ")) << shown[5];
  EXPECT_EQ(shown[6], Debug("[MULTIINTERAD] Current interstitial switched to \"a\""));
  EXPECT_EQ(shown[7], Debug("[MULTIINTERAD] Show request made to a"));
  Run(1);
  Advance(61.5);
  ad.Show(std::nullopt);
  // About 62.5 s have passed since the first show, 1 from Run and 61.5 from Advance. The expected
  // text stops before the last digit of the seconds, so a small shift in timing does not matter.
  EXPECT_GE(LinesWith("[MULTIINTERAD] a - rev: 0.5 - time passed: 00:01:0"), 1u);
}

// Initialize asks MAX for the first unit alone. The phase ends when that unit loads, fails or runs
// into the timeout, and then the others are requested. If none of the three can happen, as with a
// refused load and a timeout of 0, the others wait until Load is called from outside.
TEST_F(MultiAds, TheFirstAdPhase) {
  struct Case {
    const char* name;
    const Format& format;
    std::string firstId;     // "" : a load MAX is never asked for
    nlohmann::json firstLoad;
    float timeout;
    double endsAfter;        // seconds until the other unit is asked to load; < 0: never
    // Null in the rows where the timeout must not be what ends the phase.
    const char* timeoutLine;
  };
  const Case cases[] = {
      {"first unit loaded", kInterstitial, "first-1", {{"delaySeconds", 1}}, 10, 1, nullptr},
      {"first unit failed", kRewarded, "first-2", {{"delaySeconds", 1}, {"result", "fail"}}, 10, 1, nullptr},
      {"first unit timed out", kInterstitial, "first-3", {{"delaySeconds", 30}}, 3, 3,
       "[MULTIINTERAD] First interstitial timeout. Continue..."},
      {"rewarded timed out", kRewarded, "first-4", {{"delaySeconds", 30}}, 3, 3,
       "[MULTIREWARDEDAD] First rewarded video timeout. Continue..."},
      {"a refused first load ends by the timeout", kInterstitial, "", {}, 3, 3,
       "[MULTIINTERAD] First interstitial timeout. Continue..."},
      {"a refused first load, no timeout", kInterstitial, "", {}, 0, -1, nullptr},
  };
  StartMax();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Format& format = c.format;
    SetTimeout(format, c.timeout);
    // Built from the row's name, so each row has its own second unit and its load count starts at
    // 0.
    const std::string other = std::string("other-") + c.name;
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin, {{"units", {{c.firstId.empty() ? "none" : c.firstId, {{"load", c.firstLoad}}},
                                       {other, {{"load", {{"delaySeconds", 0.5}}}}}}}}));
    // TimeoutManager is a single instance, and earlier rows have already timed out under the same
    // context. The last row can therefore check just that the answer has not changed, not that it
    // is false.
    const bool timedOutBefore = Toskel::Managers::TimeoutManager::Instance()->HasTimedOut(format.context);
    std::unique_ptr<MultiFullScreenAd> ad = format.make({c.firstId, other});
    std::vector<std::size_t> otherLoadsAtRelay;  // what the relay's listeners see
    engine::ScopedConnection relay = ad->Loaded().Connect([&] { otherLoadsAtRelay.push_back(Loads(format, other)); });
    engine::ScopedConnection failed = ad->FailedToLoad().Connect([&] { otherLoadsAtRelay.push_back(Loads(format, other)); });
    std::shared_ptr<AdDTO> failureRecord;
    engine::ScopedConnection error = ad->ErrorDataObtained().Connect(
        [&](std::shared_ptr<AdDTO> record, std::shared_ptr<AdErrorDTO>) { failureRecord = record; });
    const std::size_t continuesBefore = LinesWith("Continue after first ad...");
    const std::size_t timeoutsBefore = c.timeoutLine ? LinesWith(c.timeoutLine) : 0;
    ad->Initialize();
    // Kept so that the failing row can tell the record of the first load from the one that
    // replaces it.
    const std::shared_ptr<AdDTO> firstRecord = ad->Data();
    if (!c.firstId.empty()) {
      EXPECT_EQ(Loads(format, c.firstId), 1u);
    }
    EXPECT_EQ(Loads(format, other), 0u) << "the first unit loads alone";
    if (c.endsAfter > 0) {
      // The end of the phase is pinned between two checks: for a timeout of 3 s, the other unit
      // has no request at 2.75 s and exactly one at 3.25 s.
      Run(c.endsAfter - 0.25);
      EXPECT_EQ(Loads(format, other), 0u);
      Run(0.5);
      EXPECT_EQ(Loads(format, other), 1u);
      EXPECT_EQ(LinesWith("Continue after first ad..."), continuesBefore + 1);
    } else {
      Run(15);
      EXPECT_EQ(Loads(format, other), 0u) << "the others wait for a Load from outside";
      EXPECT_EQ(Toskel::Managers::TimeoutManager::Instance()->HasTimedOut(format.context), timedOutBefore)
          << "no timeout context was started";
      ad->Load();
      EXPECT_EQ(Loads(format, other), 1u);
    }
    if (c.timeoutLine) {
      EXPECT_EQ(LinesWith(c.timeoutLine), timeoutsBefore + 1);
    }
    // These are the rows in which the first unit's own result ends the phase. Its listeners still
    // see no request for the other unit, so whatever they do happens before the others start to
    // load.
    if (c.endsAfter == 1) {
      ASSERT_FALSE(otherLoadsAtRelay.empty());
      EXPECT_EQ(otherLoadsAtRelay.front(), 0u) << "the relay runs before the phase ends";
    }
    // The order at a failure is reload first, report second. The reload has already replaced the
    // record when the error is relayed, so the listener receives the new load's record and not the
    // one that was current after Initialize.
    if (c.firstLoad.contains("result")) {
      EXPECT_EQ(Loads(format, c.firstId), 2u) << "the failed first unit loads again at once";
      ASSERT_NE(failureRecord, nullptr);
      EXPECT_NE(failureRecord, firstRecord);
      EXPECT_EQ(failureRecord, ad->Data()) << "the failure is written onto the new load's record";
      EXPECT_EQ(ad->ErrorData()->OpType, AdOpError::Load);
    }
    Run(30);  // a late fill of the first unit is relayed but ends nothing again
    // At most one more, not exactly one, because the row without an end of its own does not
    // require this line. In the timeout rows the first unit's 30 s load has finished by now, as
    // 33.25 s have been run.
    EXPECT_LE(LinesWith("Continue after first ad..."), continuesBefore + 1);
    EXPECT_EQ(Loads(format, other), 1u);
  }
}

TEST_F(MultiAds, ACloseReloadsBeforeItIsRelayedWhenTheSettingsSaySo) {
  struct Case {
    const char* name;
    const Format& format;
    bool autoLoad;
    const char* reward;
    // The value that Closed must carry: true in the interstitial rows, and in the rewarded ones
    // true just when the reward came before the close.
    bool closed;
  };
  const Case cases[] = {
      {"interstitial, reload on", kInterstitial, true, "none", true},
      {"interstitial, reload off", kInterstitial, false, "none", true},
      {"rewarded with the reward, reload on", kRewarded, true, "before", true},
      {"rewarded without it, reload off", kRewarded, false, "none", false},
  };
  StartMax();
  Settings()._androidFirstInterstitialTimeout = 0;
  Settings()._androidFirstRewardedVideoTimeout = 0;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Format& format = c.format;
    Tolvane::Config()->AutoLoadInterstitialAfterClose = c.autoLoad;
    Tolvane::Config()->AutoLoadRewardedVideoAfterClose = c.autoLoad;
    const std::string id = "close-" + std::to_string(++number);
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin,
        {{"units", {{id, {{"load", {{"delaySeconds", 0.1}}}, {"show", {{"durationSeconds", 0.3}, {"reward", c.reward}}}}}}}}));
    std::unique_ptr<MultiFullScreenAd> ad = format.make({id});
    ad->Initialize();
    Run(0.5);
    ASSERT_TRUE(ad->IsLoaded());
    std::shared_ptr<AdDTO> shownRecord;
    engine::ScopedConnection shown = ad->Shown().Connect([&](std::shared_ptr<AdDTO> record) { shownRecord = record; });
    std::vector<std::string> atClose;
    // The state is written down inside the handler, since after Run it could no longer be told
    // whether the reload came before or after the relay. With the reload on, the text reads "true
    // loads=2 new record": the first load, plus a reload that was requested and given its record
    // before the listeners ran. With it off, one load and the shown record are still in place.
    engine::ScopedConnection closed = ad->Closed().Connect([&](bool value) {
      atClose.push_back(std::string(value ? "true" : "false") + " loads=" + std::to_string(Loads(format, id)) +
                        (ad->Data() == shownRecord ? " shown record" : " new record"));
    });
    ad->Show("Level");
    Run(1);
    ASSERT_NE(shownRecord, nullptr);
    EXPECT_EQ(atClose, Texts{std::string(c.closed ? "true" : "false") + (c.autoLoad ? " loads=2 new record" : " loads=1 shown record")});
  }
}

TEST_F(MultiAds, ASecondInitializeChangesNothing) {
  StartMax();
  for (const Format* format : {&kInterstitial, &kRewarded}) {
    SCOPED_TRACE(format->name);
    SetTimeout(*format, 0);
    std::unique_ptr<MultiFullScreenAd> ad = format->make({"again-a", "again-b"});
    ad->Initialize();
    // Both formats' lists are added up so that one check serves either ad. A second subscription
    // would make every MAX event arrive twice, so the sum must not grow.
    const std::size_t lists = MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size() +
                              MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size();
    const std::size_t calls = MaxSdkTesting::calls().size();
    ad->Initialize();
    EXPECT_EQ(ServiceLines().back(), Debug(format->tag + " Attempt to initialize already initialized ad instance"));
    EXPECT_EQ(MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size() + MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size(),
              lists);
    EXPECT_EQ(MaxSdkTesting::calls().size(), calls);
    Run(3);
  }
}

TEST_F(MultiAds, HeldBackLoadsBecomeOneAndTheRewardedFormWritesNoLineForThem) {
  StartMax();
  for (const Format* format : {&kInterstitial, &kRewarded}) {
    SCOPED_TRACE(format->name);
    SetTimeout(*format, 0);
    std::unique_ptr<MultiFullScreenAd> ad = format->make({"held-a", "held-b"});
    // The ad is not initialized in this test, so no first-ad phase is under way and a released
    // load goes to "held-b" as well.
    ad->BlockLoad();
    const std::size_t lines = ServiceLines().size();
    for (int i = 0; i < 3; ++i) ad->Load();
    // The interstitial form writes one line for each held load, three in all, while the rewarded
    // form stays silent.
    EXPECT_EQ(ServiceLines().size(), lines + (format->max == AdFormat::Interstitial ? 3 : 0));
    EXPECT_EQ(Loads(*format, "held-b"), 0u);
    ad->UnblockLoad();
    EXPECT_EQ(Loads(*format, "held-b"), 1u);
    // The request was used up by the first unblock, so this one has nothing left to send.
    ad->UnblockLoad();
    EXPECT_EQ(Loads(*format, "held-b"), 1u);
    MaxSdkTesting::ClearCalls();
  }
  // Without units there is nothing to pick: the text is empty, and a show ends with a log line
  // instead of a call on a unit.
  MultiRewardedVideoAd none({});
  EXPECT_EQ(none.ToString(), "");
  none.Show("Nothing");
  EXPECT_EQ(ServiceLines().back(), Debug("[MULTIREWARDEDAD] Empty selection, skip"));
  // With a unit the text names the unit's type, not the id "text" it was made with.
  MultiRewardedVideoAd one({"text"});
  EXPECT_EQ(one.ToString(), "UnitRewardedVideoAd");
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
