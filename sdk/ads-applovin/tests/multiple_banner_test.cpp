/*
 * Tests a banner made of several MAX units: which unit a poll selects by revenue, when the polling
 * routine runs, what is relayed from the units, and what the banner answers without any. Fills are
 * raised by hand, so each unit has exactly the revenue a test needs. The selection test calls
 * SelectAdByRevenue directly, while the routine test lets time pass and follows the log.
 * UnitBannerAd::New gives the same object for the same id, so a test can compare it with
 * SelectedBanner, but must use fresh ids where it wants fresh units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/applovin/MaxSdkTesting.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/MultipleBannerAd.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/ads-applovin/tests/MaxFixture.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

class MultipleBanner : public testing::MaxFixture {
 protected:
  // In seconds. A selected unit has to make way once it has shown for 20, so the 19 and 25 in the
  // selection rows lie on either side of that limit.
  MultipleBanner() {
    Settings().bannerInitialPollDelay = 5;
    Settings().bannerRevenuePollInterval = 10;
    Settings().bannerForceSwitchInterval = 20;
  }
  ApplovinMediationServiceConfig& Settings() { return *ApplovinMediationService::LoadedConfig(); }
  // A fill of the unit with that revenue, handled at the next frame.
  void Fill(const std::string& id, double revenue) {
    AdInfo info;
    info.AdUnitIdentifier = id;
    info.NetworkName = "AppLovin";
    info.Revenue = revenue;
    // A failed ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Banner, AdEvent::Loaded, id, info, {}, {}, vendor::Delivery::MainThread));
    Run(0.1);
  }
  std::size_t Lines(std::string_view fragment) const {
    std::size_t count = 0;
    // Matches at the start of a message, so a fragment has to include the tag, but may stop before
    // a part that changes.
    for (const engine::LogEntry& entry : capture.entries()) count += entry.message.starts_with(fragment);
    return count;
  }
};

TEST_F(MultipleBanner, TheSelectionAtAPoll) {
  struct Case {
    const char* name;
    std::vector<double> revenues;  // of a, b, c; below 0: not loaded
    int selected;                  // the unit selected and shown before the poll
    bool showing;
    double secondsShown;  // of the selected unit, on the device clock, before the poll
    int expected;
    // False also when the selection changes while the banner is hidden. True for the same unit
    // when it has used up its interval and no other is loaded, since it is then hidden and shown
    // afresh.
    bool hideAndShow;
  };
  // The interval outranks the revenue: with 0.003 and 0.002, unit a keeps its place until 20 s are
  // reached, and at 25 s it gives way to b although b earns less.
  const std::vector<Case> cases = {
      {"the best unit wins", {0.002, 0.001, -1}, 1, true, 1, 0, true},
      {"a hidden banner is only reselected", {0.002, 0.001, -1}, 1, false, 1, 0, false},
      {"the best unit, current for less than the interval, stays", {0.002, 0.001, -1}, 0, true, 19, 0, false},
      {"current for the interval: the loaded unit shown longest ago", {0.003, 0.002, -1}, 0, true, 25, 1, true},
      {"current for the interval, the others shown as long ago: the earlier", {0.003, 0.002, 0.001}, 0, true, 25, 1,
       true},
      {"current for the interval and alone: shown again", {0.002, -1, -1}, 0, true, 25, 0, true},
      {"equal revenues: the earlier unit", {0.001, 0.001, 0.001}, 2, true, 1, 0, true},
      {"nothing loaded: nothing changes", {-1, -1, -1}, 1, true, 1, 1, false},
      {"a better unit that is not loaded does not count", {-1, 0.001, 0.002}, 0, true, 1, 2, true},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new prefix for each row gives it new units; with the same ids, revenues and show times of
    // the row before would take part in the selection.
    const std::string prefix = "sel" + std::to_string(round++) + "-";
    const Texts ids = {prefix + "a", prefix + "b", prefix + "c"};
    std::vector<UnitBannerAd*> units;
    for (const std::string& id : ids) units.push_back(&UnitBannerAd::New(id));
    // The selected unit was showing when the several-unit banner was made; its routine waits.
    units[static_cast<std::size_t>(c.selected)]->Show("Start");
    // The second argument names the units that are already showing, and the banner adopts that one
    // as selected instead of starting with the first id.
    MultipleBannerAd multi(ids, {units[static_cast<std::size_t>(c.selected)]});
    multi.Initialize();
    ASSERT_EQ(multi.SelectedBanner(), units[static_cast<std::size_t>(c.selected)]);
    // Each fill runs 0.1 s, and the 17 fills of all rows come to 1.7 s, short of the first poll at
    // 5 s, so it is the direct call below that makes the selection.
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (c.revenues[i] >= 0) Fill(ids[i], c.revenues[i]);
    }
    // The selected unit shows through the several-unit banner, with its tag.
    multi.Show("Menu");
    if (!c.showing) multi.Hide();
    Advance(c.secondsShown);
    Texts trace;
    // The listeners are attached after the set-up's own Show and Hide, so the trace holds nothing
    // but what the selection causes.
    std::vector<engine::ScopedConnection> watching;
    watching.push_back(multi.Hidden().Connect([&] { trace.push_back("Hidden"); }));
    watching.push_back(multi.Shown().Connect([&](std::shared_ptr<AdDTO> record) { trace.push_back("Shown " + record->Id); }));
    const std::size_t calls = MaxSdkTesting::calls().size();
    multi.SelectAdByRevenue();
    UnitBannerAd* expected = units[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(multi.SelectedBanner(), expected);
    const Texts switched = c.hideAndShow ? Texts{"Hidden", "Shown " + expected->AdUnitId()} : Texts{};
    EXPECT_EQ(trace, switched);
    if (c.hideAndShow) {
      // One copy is searched, so that both iterators belong to the same vector, and the search
      // starts after the calls the set-up made.
      const Texts madeCalls = MaxSdkTesting::calls();
      EXPECT_NE(std::find(madeCalls.begin() + static_cast<std::ptrdiff_t>(calls), madeCalls.end(),
                          "SetBannerPlacement(\"" + expected->AdUnitId() + "\", \"Menu\")"),
                madeCalls.end())
          << "the new unit shows with the last tag";
      EXPECT_TRUE(expected->IsShowing());
      // A repeat is checked just where the new unit has the highest revenue: it was shown a moment
      // ago, so its interval has not run out and it must stay. Where the best unit had to give
      // way, as from 0.003 to 0.002, a second poll could go straight back to it.
      if (c.revenues[static_cast<std::size_t>(c.expected)] == *std::max_element(c.revenues.begin(), c.revenues.end())) {
        trace.clear();
        multi.SelectAdByRevenue();
        EXPECT_EQ(trace, Texts{}) << "the new unit's show time starts now";
      }
    } else {
      // Without a switch, the expected unit is on screen just if the banner was showing and the
      // selection stayed the same. A unit selected while the banner is hidden must stay hidden.
      EXPECT_EQ(expected->IsShowing(), c.showing && c.expected == c.selected);
    }
    multi.Destroy();
  }
}

TEST_F(MultipleBanner, TheRoutineReadsItsDelaysAtEachWait) {
  const Texts ids = {"poll-a", "poll-b"};
  MultipleBannerAd multi(ids, {});
  multi.Initialize();
  EXPECT_EQ(Lines("[MULTIBANNERAD] Start select banner routine with initial delay of 5 and poll interval of 10"), 1u);
  Settings().bannerRevenuePollInterval = 2;  // read at the first poll's wait
  Run(4.9);
  EXPECT_EQ(Lines("[MULTIBANNERAD] Initial select ad call"), 0u);
  Run(0.2);
  EXPECT_EQ(Lines("[MULTIBANNERAD] Initial select ad call"), 1u);
  EXPECT_EQ(Lines("[MULTIBANNERAD] Empty selection, skip"), 1u) << "nothing loaded yet";
  EXPECT_EQ(Lines("[MULTIBANNERAD] Waiting 2 seconds..."), 1u);
  Fill("poll-b", 0.01);
  // Changed while a wait of 2 s is under way, which keeps its length. The new value applies from
  // the following wait, so 2.9 s after the poll there is still one line, and 0.2 s later there are
  // two.
  Settings().bannerRevenuePollInterval = 3;
  Run(2);
  EXPECT_EQ(Lines("[MULTIBANNERAD] POLL!"), 1u);
  EXPECT_EQ(multi.SelectedBanner(), &UnitBannerAd::New("poll-b"));
  EXPECT_EQ(Lines("[MULTIBANNERAD] Waiting 3 seconds..."), 1u);
  Run(2.9);
  EXPECT_EQ(Lines("[MULTIBANNERAD] POLL!"), 1u);
  Run(0.2);
  EXPECT_EQ(Lines("[MULTIBANNERAD] POLL!"), 2u);
  multi.Destroy();
  Run(3.1);
  EXPECT_EQ(Lines("[MULTIBANNERAD] POLL!"), 3u) << "Destroy does not stop the routine";
}

TEST_F(MultipleBanner, InitializeRunsOnceAndEveryUnitIsRelayed) {
  const Texts ids = {" relay-a", "relay-b ", "relay-a"};
  MultipleBannerAd multi(ids, {});
  EXPECT_EQ(multi.SelectedBanner(), &UnitBannerAd::New("relay-a")) << "trimmed, each once, the first selected";
  int loaded = 0, revenues = 0;
  engine::ScopedConnection a = multi.Loaded().Connect([&] { ++loaded; });
  engine::ScopedConnection b =
      multi.RevenueDataObtained().Connect([&](std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO>) { ++revenues; });
  multi.Initialize();
  // Had the second call subscribed again, the single fill below would be counted as two.
  multi.Initialize();
  EXPECT_EQ(Lines("[MULTIBANNERAD] Start select banner routine"), 1u) << "one routine";
  EXPECT_EQ(Lines("[MULTIBANNERAD] Already initialized"), 1u);

  Fill("relay-b", 0.001);
  EXPECT_EQ(loaded, 1) << "a unit that is not selected is relayed, once";
  ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Banner, AdEvent::RevenuePaid, "relay-a", {}, {}, {},
                                   vendor::Delivery::MainThread));
  Run(0.1);
  EXPECT_EQ(revenues, 1);
  EXPECT_FALSE(multi.IsLoaded()) << "the selected unit's state";

  multi.BlockLoad();
  multi.Load();
  EXPECT_FALSE(Called("CreateBanner"));
  // The held load goes to the units one by one: relay-a has no fill and is created, while relay-b
  // was filled above and is left alone.
  multi.UnblockLoad();
  EXPECT_TRUE(Called("CreateBanner(\"relay-a\""));
  EXPECT_FALSE(Called("CreateBanner(\"relay-b\"")) << "a loaded unit ignores the load";
}

TEST_F(MultipleBanner, WithoutUnitsItAnswersNone) {
  // With no ids there is no selected unit, so each call has to manage without one: Show writes a
  // line, the state queries answer false, Data is null, and a poll leaves the selection null.
  MultipleBannerAd multi(std::vector<std::string>{}, {});
  multi.Show("Menu");
  EXPECT_EQ(Lines("[MULTIBANNERAD] No banner selected"), 1u);
  EXPECT_FALSE(multi.IsLoaded() || multi.IsShowing() || multi.Enabled() || multi.IsDestroyed());
  EXPECT_EQ(multi.Data(), nullptr);
  multi.SelectAdByRevenue();
  EXPECT_EQ(multi.SelectedBanner(), nullptr);
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
