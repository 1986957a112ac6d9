/*
 * Drives the interstitial and rewarded business facades against a simulated MAX SDK and checks
 * which events they relay, which log lines they write and how they treat loads that are held back.
 * Each test puts its unit ids into the shared settings before it builds the facade, and where the
 * timing or the result of a load matters it also writes a behaviour for the unit. The facade is
 * then taken through Initialize, Load and Show while Run lets time pass. Results are read from the
 * facade's events, from the log lines added since a count taken earlier, and from the list of
 * calls that MAX received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads-applovin/tests/ApplovinFixture.h"
#include "sdk/ads-applovin/BusinessFullScreenAd.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using vendor::applovin::MaxSdkCallbacks;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

class Facades : public testing::ApplovinFixture {
 protected:
  // The texts of the lines from `from` on that begin with `tag`.
  Texts TaggedFrom(std::size_t from, const std::string& tag) const {
    Texts texts;
    const std::vector<Line> lines = ServiceLines();
    // A `from` equal to the number of lines gives an empty list, which is how a test checks that
    // nothing with this tag was written since it took its count.
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (lines[i].text.starts_with(tag)) texts.push_back(lines[i].text);
    }
    return texts;
  }
};

TEST_F(Facades, TheInterstitialFacadeRelaysAndLogsOnlyTheLoadRelays) {
  // The spaces around the id check that it is trimmed: the behaviour below is keyed by the bare
  // "biz-inter", so its delays, revenue and click apply just when MAX is asked for exactly that
  // id.
  Settings()._androidInterstitialAdUnitID = " biz-inter ";
  Settings()._androidFastInterstitialAdUnitId = "";
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin,
                                     {{"units", {{"biz-inter", {{"load", {{"delaySeconds", 0.2}, {"revenue", 0.003}}},
                                                                {"show", {{"durationSeconds", 0.3}, {"click", true}}}}}}}}));
  StartMax();
  const std::size_t from = ServiceLines().size();
  BusinessInterstitialAd ad;
  Texts events;
  // Holding the connections keeps the listeners attached for the whole test. The vector is
  // declared after `ad` and `events`, so it is destroyed before both, and no handler is left
  // pointing at a list that is gone.
  std::vector<engine::ScopedConnection> listening;
  listening.emplace_back(ad.Loaded().Connect([&] { events.push_back("Loaded"); }));
  listening.emplace_back(ad.FailedToLoad().Connect([&] { events.push_back("FailedToLoad"); }));
  listening.emplace_back(ad.LoadedStatusChanged().Connect([&] { events.push_back("LoadedStatusChanged"); }));
  // The comparison with Data() is made inside the handler, because a later load can put a new
  // record in its place and a check at the end of the test would then compare the wrong one.
  listening.emplace_back(ad.Shown().Connect([&](std::shared_ptr<AdDTO> record) {
    events.push_back(record == ad.Data() ? "Shown(current Data)" : "Shown(other)");
  }));
  listening.emplace_back(ad.Clicked().Connect([&] { events.push_back("Clicked"); }));
  listening.emplace_back(ad.Closed().Connect([&](bool value) { events.push_back(value ? "Closed(true)" : "Closed(false)"); }));
  listening.emplace_back(ad.FailedToShow().Connect([&] { events.push_back("FailedToShow"); }));
  listening.emplace_back(ad.AdDataObtained().Connect([&](std::shared_ptr<AdDTO>) { events.push_back("AdDataObtained"); }));
  listening.emplace_back(ad.RevenueDataObtained().Connect(
      [&](std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO>) { events.push_back("RevenueDataObtained"); }));
  listening.emplace_back(ad.ErrorDataObtained().Connect(
      [&](std::shared_ptr<AdDTO>, std::shared_ptr<AdErrorDTO>) { events.push_back("ErrorDataObtained"); }));
  ad.Initialize();
  ad.Load();
  Run(0.5);
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show("VictoryScreenIntersShow");
  // One second outlasts the 0.3 s show, so the click, the revenue and the close have arrived
  // before the unit's behaviour is changed to a failing load.
  Run(1);
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin,
                                     {{"units", {{"biz-inter", {{"load", {{"result", "fail"}, {"delaySeconds", 0.2}}}}}}}}));
  ad.Load();
  Run(0.5);
  // The load before this has just failed, so the show has nothing to present and must end in
  // FailedToShow.
  ad.Show(std::nullopt);
  Run(0.2);
  // Order counts as much as content here. Each of the two failures, the load and the show, is
  // followed by an ErrorDataObtained of its own.
  EXPECT_EQ(events, (Texts{"LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained",
                           "Shown(current Data)", "RevenueDataObtained", "Clicked", "Closed(true)",
                           "LoadedStatusChanged", "FailedToLoad", "ErrorDataObtained", "FailedToShow", "ErrorDataObtained"}));
  // The whole list is compared, so a line written for the show, click, revenue or close relay
  // would fail the test as surely as a missing one.
  EXPECT_EQ(TaggedFrom(from, "[INTERBUSINESS]"),
            (Texts{"[INTERBUSINESS] Select default ad", "[INTERBUSINESS] Initialize current", "[INTERBUSINESS] Load current",
                   "[INTERBUSINESS] OnLoaded", "[INTERBUSINESS] Show current", "[INTERBUSINESS] Load current",
                   "[INTERBUSINESS] OnFailedToLoad", "[INTERBUSINESS] Show current"}));
}

TEST_F(Facades, TheInterstitialFacadeHoldsLoadsBackButNotShows) {
  Settings()._androidInterstitialAdUnitID = "biz-held";
  Settings()._androidFastInterstitialAdUnitId = "";
  // No time is run after StartMax, so a requested load stays pending, and the counts below concern
  // requests alone, not fills.
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin, {{"units", {{"biz-held", {{"load", {{"delaySeconds", 5}}}}}}}}));
  StartMax();
  BusinessInterstitialAd ad;
  ad.Initialize();
  const std::size_t from = ServiceLines().size();
  ad.BlockLoad();
  for (int i = 0; i < 3; ++i) ad.Load();
  // Nothing has been loaded at this point, yet the request reaches MAX together with its tag: a
  // show is neither held back by the block nor refused for want of a fill.
  ad.Show("VictoryScreenIntersShow");
  EXPECT_TRUE(Called("ShowInterstitial(\"biz-held\", \"VictoryScreenIntersShow\""));
  EXPECT_EQ(CallCount("LoadInterstitial"), 0u);
  // The held requests are remembered as one, not counted. This unblock turns the three into a
  // single load and uses the request up, so the next unblock adds its log line but no call.
  ad.UnblockLoad();
  EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
  ad.UnblockLoad();
  EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
  EXPECT_EQ(TaggedFrom(from, "[INTERBUSINESS]"),
            (Texts{"[INTERBUSINESS] Block loading", "[INTERBUSINESS] Load is blocked, will load once unblocked...",
                   "[INTERBUSINESS] Load is blocked, will load once unblocked...",
                   "[INTERBUSINESS] Load is blocked, will load once unblocked...", "[INTERBUSINESS] Show current",
                   "[INTERBUSINESS] Unblock loading", "[INTERBUSINESS] Load was requested while blocked, will load now...",
                   "[INTERBUSINESS] Load current", "[INTERBUSINESS] Unblock loading"}));
  EXPECT_TRUE(TaggedFrom(from, "[UNITINTERAD] Load blocked").empty()) << "the unit itself is never blocked";
}

TEST_F(Facades, WithRevenueOptimizationTheInterstitialFacadeServesTheFastUnitFirst) {
  Settings()._androidInterstitialAdUnitID = "biz-default";
  Settings()._androidFastInterstitialAdUnitId = "biz-fast";
  StartMax();
  const std::size_t from = ServiceLines().size();
  BusinessInterstitialAd ad;
  ad.Initialize();
  EXPECT_EQ(TaggedFrom(from, "[INTERBUSINESS]").front(), "[INTERBUSINESS] Select multi ad");
  // The fast unit is requested during Initialize itself, whereas a facade with the default unit
  // alone waits for a Load.
  EXPECT_EQ(CallCount("LoadInterstitial(\"biz-fast\")"), 1u);
  EXPECT_EQ(CallCount("LoadInterstitial(\"biz-default\")"), 0u) << "the first-ad phase";
}

TEST_F(Facades, TheRewardedFacadeInBothConfigurations) {
  struct Case {
    const char* name;
    const char* defaultId;
    const char* fastId;
    std::size_t subscribed;  // the facade's units on MAX's rewarded list
    Texts firstLoads;        // what MAX is asked at Initialize
  };
  const Case cases[] = {
      {"optimization off", "rw-default-1", "", 1, {}},
      {"optimization on", "rw-default-2", "rw-fast", 2, {"LoadRewardedAd(\"rw-fast\")"}},
  };
  // With 0 no timeout runs for the first unit, so the default unit cannot be requested by a
  // timeout in the middle of a case.
  Settings()._androidFirstRewardedVideoTimeout = 0;
  StartMax();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings()._androidRewardedVideoAdUnitID = c.defaultId;
    Settings()._androidFastRewardedVideoAdUnitId = c.fastId;
    const std::size_t from = ServiceLines().size();
    // MAX's event lists are shared by all the ads in the process, so a case checks by how much the
    // list grew and not its absolute size.
    const std::size_t lists = MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size();
    BusinessRewardedVideoAd ad;
    EXPECT_TRUE(TaggedFrom(from, "[REWARDEDBUSINESS]").empty()) << "no line at construction";
    ad.Initialize();
    EXPECT_EQ(MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size(), lists + c.subscribed)
        << "the candidate that does not serve never subscribes";
    Texts loads;
    for (const std::string& call : MaxSdkTesting::calls()) {
      if (call.starts_with("LoadRewardedAd")) loads.push_back(call);
    }
    EXPECT_EQ(loads, c.firstLoads);
    ad.BlockLoad();
    // In both cases the held loads end as one request for the default unit. In the first case it
    // is the sole unit; in the second the fast unit was already requested at Initialize, which
    // leaves the default unit to be asked.
    for (int i = 0; i < 3; ++i) ad.Load();
    ad.Show("DoubleCoins");
    EXPECT_TRUE(Called("ShowRewardedAd(\"" + std::string(*c.fastId ? c.fastId : c.defaultId) + "\", \"DoubleCoins\""));

    ad.UnblockLoad();
    EXPECT_EQ(CallCount("LoadRewardedAd(\"" + std::string(c.defaultId) + "\")"), 1u) << "three held loads become one";
    // The expected texts are the same for both cases, since they name the kind of unit and not its
    // id. Unlike the interstitial facade, this one writes no line for each load it holds back.
    EXPECT_EQ(TaggedFrom(from, "[REWARDEDBUSINESS]"),
              (Texts{"[REWARDEDBUSINESS] Init request for ad UnitRewardedVideoAd",
                     "[REWARDEDBUSINESS] Loading is blocked! Any load request will be carried out when unblocked",
                     "[REWARDEDBUSINESS] Show request for ad UnitRewardedVideoAd",
                     "[REWARDEDBUSINESS] Loading is no longer blocked!",
                     "[REWARDEDBUSINESS] Load was requested while blocked, load now...",
                     "[REWARDEDBUSINESS] Load request for ad UnitRewardedVideoAd"}));
    // Pending loads get time to finish before the call list is emptied, so that the next case
    // starts its count of loads from nothing.
    Run(5);
    MaxSdkTesting::ClearCalls();
  }
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
