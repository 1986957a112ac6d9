/*
 * Drives the interstitial and rewarded units against a scripted MAX and checks which calls reach
 * it, which events come back and in what order, and what the ad's record then holds. A typical
 * path writes the behaviour for an ad id, starts MAX, initializes a unit, attaches a Trace, calls
 * Load or Show, and lets time pass with Run before reading the result. Behaviour has to be written
 * before the load or show it steers, and a Trace attached before the events it should collect.
 * Cases common to both kinds loop over kFormats; the order of reward and close is tested on the
 * rewarded unit alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ads-applovin/tests/ApplovinFixture.h"
#include "sdk/ads-applovin/tests/FullScreenTrace.h"
#include "sdk/ads-applovin/UnitFullScreenAd.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using Toskel::testing::Line;
using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::ErrorInfo;
using vendor::applovin::MaxSdkCallbacks;
using vendor::applovin::MaxSdkTesting;
using testing::Trace;
using Texts = std::vector<std::string>;

// Debug lines reach the engine log as Info entries.
Line Debug(std::string text) { return Toskel::testing::Info(std::move(text)); }

// What one format's unit is called and asked with.
struct Format {
  const char* name;
  // Selects whose callbacks MaxSdkTesting::Raise fires, so it must match the kind of unit that
  // make builds.
  AdFormat max;
  // Prefix of the unit's log lines; the expected lines are built as tag, a space, then the
  // message.
  std::string tag;
  std::string loadCall;  // the MAX load call's name
  std::string showCall;
  // Error text, without the tag, logged when a load is asked for with a blank id.
  std::string invalidId;
  // Builds a new unit that the caller owns, so no state passes from one case to the next through
  // the unit.
  std::function<std::unique_ptr<UnitFullScreenAd>(const std::string&)> make;
};

// A new row here joins the three tests that loop over the formats, so its texts must match the
// unit's log and MAX's call names exactly.
const Format kFormats[] = {
    {"interstitial", AdFormat::Interstitial, "[UNITINTERAD]", "LoadInterstitial", "ShowInterstitial",
     "Interstitial ID is invalid", [](const std::string& id) { return std::make_unique<UnitInterstitialAd>(id); }},
    {"rewarded", AdFormat::Rewarded, "[UNITREWARDEDAD]", "LoadRewardedAd", "ShowRewardedAd",
     "Rewarded Video ID is invalid", [](const std::string& id) { return std::make_unique<UnitRewardedVideoAd>(id); }},
};

// Run is made public because the Case lambdas below reach the fixture through a UnitAds&, which
// protected access would not allow from inside a test's own class.
class UnitAds : public testing::ApplovinFixture {
 public:
  using ApplovinFixture::Run;

 protected:
  // The unit's lines from `from` on.
  std::vector<Line> LinesFrom(std::size_t from) const {
    std::vector<Line> lines = ServiceLines();
    // The start is clamped to the line count, so a `from` past the end gives an empty list: with 3
    // lines and `from` 5, both iterators stand at the end.
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }
  static bool Has(const std::vector<Line>& lines, const Line& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(UnitAds, LoadIsAskedOfMaxOnlyPastItsGuards) {
  struct Case {
    const char* name;
    bool blankId;
    bool maxStarted;
    // Brings the unit into the state under test; null when a newly initialized unit is already in
    // it.
    std::function<void(UnitAds&, UnitFullScreenAd&)> before;  // then one more Load
    std::size_t maxLoads;                                      // for that Load
    std::function<Line(const Format&, const std::string& id)> line;  // what it logs last
  };
  // Order matters: the first case needs MAX not yet started, and once a later case has started it,
  // it stays started for the rest of the test.
  const Case cases[] = {
      // First, while MAX has not started: the unit does not know, MAX answers the load.
      {"MAX not started", false, false, nullptr, 1,
       [](const Format& f, const std::string& id) { return Debug(f.tag + " Starting load for " + id); }},
      {"accepted", false, true, nullptr, 1,
       [](const Format& f, const std::string& id) { return Debug(f.tag + " Starting load for " + id); }},
      {"held back", false, true, [](UnitAds&, UnitFullScreenAd& unit) { unit.BlockLoad(); }, 0,
       [](const Format& f, const std::string& id) { return Debug(f.tag + " Load blocked for " + id); }},
      {"loading", false, true, [](UnitAds&, UnitFullScreenAd& unit) { unit.Load(); }, 0,
       [](const Format& f, const std::string& id) { return Debug(f.tag + " IsLoading: True, IsLoaded: False " + id); }},
      {"loaded", false, true,
       [](UnitAds& test, UnitFullScreenAd& unit) {
         unit.Load();
         test.Run(3);
         ASSERT_TRUE(unit.IsLoaded());
       },
       0, [](const Format& f, const std::string& id) { return Debug(f.tag + " IsLoading: False, IsLoaded: True " + id); }},
      {"white-space id", true, true, nullptr, 0,
       [](const Format& f, const std::string&) { return Toskel::testing::Error(f.tag + " " + f.invalidId); }},
  };
  // Gives each non-blank run its own id, so an ad loaded in one case can't count as loaded in
  // another: the first case uses unit-1 and unit-2, the second unit-3 and unit-4.
  int number = 0;
  for (const Case& c : cases) {
    // Starts MAX once, at the first case that wants it; the later cases find it initialized.
    if (c.maxStarted && !vendor::applovin::MaxSdk::IsInitialized()) StartMax();
    for (const Format& format : kFormats) {
      SCOPED_TRACE(std::string(format.name) + ": " + c.name);
      const std::string id = c.blankId ? " \t " : "unit-" + std::to_string(++number);
      std::unique_ptr<UnitFullScreenAd> unit = format.make(id);
      unit->Initialize();
      if (!c.maxStarted) {
        EXPECT_FALSE(unit->IsLoaded()) << "not loaded before MAX started";
      }
      if (c.blankId) {
        EXPECT_FALSE(unit->Enabled() || unit->IsLoaded());
      }
      if (c.before) c.before(*this, *unit);
      // Attached after `before`, so the LoadedStatusChanged of a preparing Load stays out.
      // Attached earlier, the "loading" case would show one event where none is expected.
      Trace trace(*unit);
      // Earlier cases and `before` have already made load calls, so the check is on the
      // difference. In "loading" the preparing call is in this baseline and the second Load must
      // add 0.
      const std::size_t loadsBefore = CallCount(format.loadCall + "(");
      unit->Load();
      EXPECT_EQ(CallCount(format.loadCall + "("), loadsBefore + c.maxLoads);
      const std::vector<Line> lines = ServiceLines();
      ASSERT_FALSE(lines.empty());
      // The id is read back from the unit, and the last line is compared because `before` and
      // Initialize log lines of their own.
      EXPECT_EQ(lines.back(), c.line(format, unit->AdUnitId()));
      EXPECT_EQ(trace.events, c.maxLoads ? Texts{"LoadedStatusChanged"} : Texts{}) << "raised only for an accepted load";
    }
  }
}

// Follows the pending mark through BlockLoad and UnblockLoad: three held loads leave one request,
// the release sends it, and a second release finds nothing left to send.
TEST_F(UnitAds, LoadsWhileHeldBackBecomeOneAtTheRelease) {
  StartMax();
  UnitInterstitialAd unit("unit-1");
  unit.Initialize();
  unit.UnblockLoad();
  EXPECT_EQ(CallCount("LoadInterstitial"), 0u) << "a release without a pending load only releases";
  unit.BlockLoad();
  for (int i = 0; i < 3; ++i) unit.Load();
  EXPECT_EQ(CallCount("LoadInterstitial"), 0u);
  unit.UnblockLoad();
  // Compares the whole call list, so an extra call fails too. It also fixes that the unit asks MAX
  // whether an ad is ready before it asks for the load.
  EXPECT_EQ(MaxSdkTesting::calls(), (Texts{"IsInterstitialReady(\"unit-1\") -> false", "LoadInterstitial(\"unit-1\")"}));
  unit.UnblockLoad();
  EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
}

TEST_F(UnitAds, EachUnitHearsOnlyItsOwnIdAndSubscribesOnce) {
  StartMax();
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    // Both formats' lists are summed, so the same check serves either kind and would also notice a
    // unit subscribing to the other kind's list.
    const std::size_t listsBefore = MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size() +
                                    MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size();
    const std::size_t linesBefore = ServiceLines().size();
    std::unique_ptr<UnitFullScreenAd> first = format.make("unit-a");
    std::unique_ptr<UnitFullScreenAd> second = format.make("unit-b");
    first->Initialize();
    // The repeated call is deliberate: it may log its attempt but must not subscribe again, or
    // each event would reach the unit twice. Three Initialize calls on two units therefore add 2
    // subscriptions.
    first->Initialize();
    second->Initialize();
    EXPECT_EQ(MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size() + MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size(),
              listsBefore + 2);
    EXPECT_EQ(LinesFrom(linesBefore),
              (std::vector<Line>{Toskel::testing::Info(format.tag + " Attempt to initialize ad: unit-a"),
                                 Toskel::testing::Info(format.tag + " Initializing ad: unit-a"),
                                 Toskel::testing::Info(format.tag + " Attempt to initialize ad: unit-a"),
                                 Toskel::testing::Info(format.tag + " Attempt to initialize ad: unit-b"),
                                 Toskel::testing::Info(format.tag + " Initializing ad: unit-b")}));
    Trace a(*first), b(*second);
    AdInfo info;
    info.AdUnitIdentifier = "unit-a";
    ASSERT_TRUE(MaxSdkTesting::Raise(format.max, AdEvent::Loaded, "unit-a", info));
    // The info still names unit-a while the event is raised for unit-b. Only the second unit may
    // report the click, which shows that units go by the id of the callback and not by the one
    // inside the info.
    ASSERT_TRUE(MaxSdkTesting::Raise(format.max, AdEvent::Clicked, "unit-b", info));
    ASSERT_TRUE(MaxSdkTesting::Raise(format.max, AdEvent::Clicked, "Unit-A", info)) << "ids compare exactly";
    Run(0.2);
    EXPECT_EQ(a.events, (Texts{"Loaded", "LoadedStatusChanged", "AdDataObtained"}));
    EXPECT_EQ(b.events, Texts{"Clicked"});
  }
}

TEST_F(UnitAds, ALoadFillsTheRecordAfterLoadedAndAllOnTheMainThread) {
  ASSERT_TRUE(vendor::WriteBehaviour(
      vendor::kAppLovin,
      {{"units",
        {{"unit-1",
          {{"load", {{"delaySeconds", 0.5}, {"revenue", 0.004}, {"networkName", "Net"}, {"networkPlacement", "np"},
                     {"creativeId", "cr"}, {"waterfallLatencyMillis", 321}}}}}}}}));
  StartMax();
  // The spaces are trimmed, which is also what lets the unit match the behaviour written for
  // "unit-1".
  UnitInterstitialAd unit(" unit-1 ");
  EXPECT_EQ(unit.AdUnitId(), "unit-1");
  unit.Initialize();
  Trace trace(unit);
  Texts seen;  // what listeners read at each event
  // Captures the state as a listener sees it during the event, since reading after Run would show
  // just the final values.
  auto read = [&](const char* event) {
    seen.push_back(std::string(event) + " loading=" + (unit.IsLoading() ? "1" : "0") + " revenue=" +
                   std::to_string(unit.Revenue()) + " source=" + unit.Data()->Source);
  };
  engine::ScopedConnection status = unit.LoadedStatusChanged().Connect([&] { read("status"); });
  engine::ScopedConnection loaded = unit.Loaded().Connect([&] { read("loaded"); });
  engine::ScopedConnection data = unit.AdDataObtained().Connect([&](std::shared_ptr<AdDTO>) { read("data"); });
  // Holding this pointer keeps the first record alive, so the new record can't reuse its address
  // and make the comparison below misleading.
  const auto constructed = unit.Data();
  unit.Load();
  // Kept to show that the fill writes into this same record and does not replace it.
  const auto loadRecord = unit.Data();
  EXPECT_NE(loadRecord, constructed) << "an accepted load starts a new record";
  EXPECT_EQ(loadRecord->Format, "INTER");
  EXPECT_TRUE(unit.IsLoading());
  Run(1);
  EXPECT_EQ(trace.events, (Texts{"LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained"}));
  // Fixes what is readable when: the first status change comes before IsLoading turns true,
  // revenue is there from Loaded on, and the network's name arrives with AdDataObtained. Listeners
  // that need the full record must wait for that last event.
  EXPECT_EQ(seen, (Texts{"status loading=0 revenue=0.000000 source=", "loaded loading=0 revenue=0.004000 source=",
                         "status loading=0 revenue=0.004000 source=", "data loading=0 revenue=0.004000 source=Net"}));
  for (const std::thread::id& thread : trace.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  // The reference outlives the temporary pointer because loadRecord also owns the record.
  const AdDTO& record = *unit.Data();
  EXPECT_EQ(unit.Data(), loadRecord);
  EXPECT_EQ(record.Id, "unit-1");
  EXPECT_EQ(record.Format, "Interstitial") << "MAX's format text replaces INTER";
  EXPECT_EQ(record.Source, "Net");
  EXPECT_EQ(record.NetworkPlacement, "np");
  EXPECT_EQ(record.CreativeId, "cr");
  EXPECT_EQ(record.Country, "US");
  EXPECT_EQ(record.WaterfallLatency, 321);
  // Ecpm is the revenue times 100000: 0.004 gives 400, and the 0.01 used in a later test gives
  // 1000.
  EXPECT_DOUBLE_EQ(record.Ecpm, 400);
  EXPECT_EQ(record.MediationSource, "AppLovin");
  EXPECT_GT(record.EndLoadingTime, record.StartLoadingTime);
  EXPECT_TRUE(unit.IsLoaded());
  EXPECT_FALSE(unit.IsLoading());

  // Shown, revenue and close of the show, and MAX heard the tag and the custom data.
  unit.Show("VictoryScreenIntersShow");
  EXPECT_EQ(MaxSdkTesting::calls().back(),
            "ShowInterstitial(\"unit-1\", \"VictoryScreenIntersShow\", \"" + CustomDataText() + "\")");
  Run(0.5);
  EXPECT_TRUE(unit.IsShowing());
  ASSERT_TRUE(MaxSdkTesting::Close("unit-1"));
  Run(0.2);
  EXPECT_FALSE(unit.IsShowing());
  // Skips the four load events checked above, leaving those of the show. An interstitial's close
  // carries true without any reward.
  EXPECT_EQ(Texts(trace.events.begin() + 4, trace.events.end()), (Texts{"Shown", "RevenueDataObtained", "Closed(true)"}));
  EXPECT_EQ(trace.shownRecords, std::vector<std::shared_ptr<AdDTO>>{loadRecord});
  EXPECT_DOUBLE_EQ(unit.RevenueData()->Revenue(), 0.004);
  EXPECT_GE(record.EndDisplayingTime, record.StartDisplayingTime);
  for (const std::thread::id& thread : trace.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(UnitAds, FailuresWriteSignedCodesAndStampTheirOwnEnd) {
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin,
                                     {{"units", {{"unit-1", {{"load", {{"delaySeconds", 0.3}, {"revenue", 0.002}}}}}}}}));
  StartMax();
  UnitInterstitialAd unit("unit-1");
  unit.Initialize();
  Trace trace(unit);
  unit.Load();
  Run(0.5);
  ASSERT_DOUBLE_EQ(unit.Revenue(), 0.002);

  // A display failure: only the display's end is stamped.
  ASSERT_TRUE(vendor::WriteBehaviour(
      vendor::kAppLovin, {{"units", {{"unit-1", {{"show", {{"result", "fail"}, {"errorCode", -8}}}}}}}}));
  // A copy, not the pointer: the failure stamps the live record in place, and a pointer would
  // compare the record with itself.
  const AdDTO loadedRecord = *unit.Data();
  // Puts time between the fill and the failed show, so that the display's end can be told from the
  // load's end.
  Advance(2);
  unit.Show(std::nullopt);
  Run(0.2);
  EXPECT_EQ(trace.events.back(), "ErrorDataObtained(Display -8)");
  EXPECT_EQ(Texts(trace.events.end() - 2, trace.events.end()), (Texts{"FailedToShow", "ErrorDataObtained(Display -8)"}));
  EXPECT_EQ(unit.Data()->EndLoadingTime, loadedRecord.EndLoadingTime);
  EXPECT_GT(unit.Data()->EndDisplayingTime, loadedRecord.EndLoadingTime);
  EXPECT_EQ(unit.ErrorData()->OpType, AdOpError::Display);

  // A load failure, with a code of the SDK's or any other: the load's end is stamped, and the
  // revenue of the earlier fill stays.
  struct Code {
    int code;
    const char* reason;
  };
  // One negative and one positive code, to show that the number reaches Reason as plain decimal
  // text with its sign.
  for (const Code c : {Code{-2, "-2"}, Code{204, "204"}}) {
    SCOPED_TRACE(c.reason);
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin,
        {{"units", {{"unit-1", {{"load", {{"result", "fail"}, {"errorCode", c.code}, {"delaySeconds", 0.3}}}}}}}}));
    // A loaded unit refuses Load, so this one also relies on the failed show having used up the
    // ad.
    unit.Load();
    // Taken after Load, which has started a new record, and before Run, in which the failure
    // arrives and stamps it.
    const auto record = unit.Data();
    Run(0.5);
    EXPECT_EQ(Texts(trace.events.end() - 2, trace.events.end()),
              (Texts{"FailedToLoad", "ErrorDataObtained(Load " + std::string(c.reason) + ")"}));
    EXPECT_GT(record->EndLoadingTime, record->StartLoadingTime);
    EXPECT_EQ(unit.ErrorData()->Reason, c.reason);
    EXPECT_FALSE(unit.IsLoading()) << "the next Load goes through";
    EXPECT_DOUBLE_EQ(unit.Revenue(), 0.002);
  }
  // Four: the first load accepted, its fill, and the two accepted loads that then fail.
  EXPECT_EQ(std::count(trace.events.begin(), trace.events.end(), "LoadedStatusChanged"), 4)
      << "accepted loads and the fill only, never a failure";
}

TEST_F(UnitAds, AShowOrACallbackBeforeAnyLoadUsesTheRecordFromConstruction) {
  StartMax();
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    std::unique_ptr<UnitFullScreenAd> unit = format.make("unit-1");
    unit->Initialize();
    Trace trace(*unit);
    const auto record = unit->Data();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Id, "unit-1");
    unit->Show("Menu");
    Run(0.2);
    EXPECT_EQ(trace.events, (Texts{"FailedToShow", "ErrorDataObtained(Display -6)"})) << "MAX had no ad ready";
    AdInfo info;
    info.AdUnitIdentifier = "unit-1";
    info.Revenue = 0.01;
    // Callbacks arrive here with no Load before them, and Loaded comes last. All must work on the
    // construction record, so none may count on a load having created one.
    for (AdEvent event : {AdEvent::Displayed, AdEvent::RevenuePaid, AdEvent::Hidden, AdEvent::Loaded}) {
      ASSERT_TRUE(MaxSdkTesting::Raise(format.max, event, "unit-1", info));
    }
    Run(0.2);
    EXPECT_EQ(unit->Data(), record);
    // One entry, from the raised Displayed; the refused Show before it adds none.
    EXPECT_EQ(trace.shownRecords, std::vector<std::shared_ptr<AdDTO>>{record});
    EXPECT_DOUBLE_EQ(unit->RevenueData()->Revenue(), 0.01);
    EXPECT_DOUBLE_EQ(record->Ecpm, 1000);
  }
}

// One unit runs through all the cases, so a reward flag left over from one show would appear in
// the next.
TEST_F(UnitAds, ARewardedCloseCarriesWhetherTheRewardCameFirst) {
  struct Case {
    const char* name;
    nlohmann::json show;
    Texts closes;     // what the show's end raised
    // Read through the extra Hidden raised at the end of each case. A reward that comes after the
    // close has missed it, so the next close carries true.
    bool flagAfter;   // what a close with no reward of its own would carry next
  };
  const Case cases[] = {
      {"reward, then hidden", {{"reward", "before"}}, {"Closed(true)"}, false},
      {"hidden only", {{"reward", "none"}}, {"Closed(false)"}, false},
      {"hidden, then reward", {{"reward", "after"}}, {"Closed(false)"}, true},
      {"display failure", {{"result", "fail"}}, {"FailedToShow"}, false},
  };
  StartMax();
  UnitRewardedVideoAd unit("unit-r");
  EXPECT_EQ(unit.ToString(), "UnitRewardedVideoAd");
  unit.Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json show = c.show;
    // The show ends after 0.5 seconds, well inside the 1.5 that Run gives it, which leaves room
    // for a reward arriving after the close.
    show["durationSeconds"] = 0.5;
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin, {{"units", {{"unit-r", {{"load", {{"delaySeconds", 0.2}}}, {"show", show}}}}}}));
    unit.Load();
    Run(0.5);
    ASSERT_TRUE(unit.IsLoaded());
    Trace trace(unit);
    unit.Show("Retry");
    Run(1.5);
    Texts ends;
    for (const std::string& event : trace.events) {
      // Keeps just the events that end a show, as Shown and revenue events are not the subject
      // here.
      if (event.starts_with("Closed") || event == "FailedToShow") ends.push_back(event);
    }
    EXPECT_EQ(ends, c.closes);
    // A close without a reward of its own exposes the flag and uses it up: true after "hidden,
    // then reward", false again in the case that follows.
    ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Rewarded, AdEvent::Hidden, "unit-r", AdInfo{}));
    Run(0.2);
    EXPECT_EQ(trace.events.back(), c.flagAfter ? "Closed(true)" : "Closed(false)");
  }
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
