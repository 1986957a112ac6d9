/*
 * Tests the banner made for a given unit id: where and how wide it is placed, when loads are let
 * through, which callbacks it accepts, and what it leaves behind after Dispose. UnitBannerAd::New
 * hands out the unit, Initialize subscribes it to MAX's callbacks, Load creates the banner and
 * Show positions and reveals it. Tests set up settings and geometry before these steps, raise
 * MAX's answers by hand through the fixture, and compare the recorded calls and the unit's events
 * with exact lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/Behaviour.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/ads-applovin/tests/MaxFixture.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::BannerPosition;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

// The calls to MAX from `from` on whose text starts with one of `prefixes`.
Texts CallsSince(std::size_t from, const Texts& prefixes) {
  const Texts calls = MaxSdkTesting::calls();
  Texts picked;
  // Calls stay in the order they were made, whatever the order of the prefixes. A call that
  // matches two prefixes is picked twice, so the prefixes passed together must not overlap.
  for (std::size_t i = from; i < calls.size(); ++i) {
    for (const std::string& prefix : prefixes) {
      if (calls[i].starts_with(prefix)) picked.push_back(calls[i]);
    }
  }
  return picked;
}

// An answer from MAX with the fields the unit copies into its record filled in; the network name
// also decides the banner's width.
AdInfo Fill(const std::string& id, const std::string& network, double revenue = 0.001) {
  AdInfo info;
  info.AdUnitIdentifier = id;
  info.AdFormat = "Banner";
  info.NetworkName = network;
  info.Revenue = revenue;
  info.CreativeIdentifier = "creative-7";
  return info;
}

class UnitBanner : public testing::MaxFixture {
 protected:
  // A reference to the loaded configuration itself, so a change made by a test is what the unit
  // reads afterwards.
  ApplovinMediationServiceConfig& Settings() { return *ApplovinMediationService::LoadedConfig(); }
  // MAX's callback for the unit, as MAX's thread would give it, handled at the next frame.
  void Raise(AdEvent event, const std::string& id, const AdInfo& info = {},
             const vendor::applovin::ErrorInfo& error = {}) {
    // A failed assertion in this helper ends the helper, not the test that called it, which then
    // goes on to its own checks.
    ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Banner, event, id, info, error, {}, vendor::Delivery::MainThread));
    Run(0.1);
  }
  // The density turns pixels into points, and the adaptive height is taken off the vertical
  // position of a banner at the bottom.
  static void Geometry(float density, float adaptiveHeight) {
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin,
        {{"geometry", {{"screenDensity", density}, {"adaptiveBannerHeight", adaptiveHeight}}}}));
  }
};

TEST_F(UnitBanner, TheGeometryAtCreationAndAtShow) {
  struct Case {
    const char* name;
    BannerPosition position;
    int offset;
    float density;
    engine::render::DisplayArea safeArea;
    std::string network;  // the fill before the show; empty: shown before any load
    Texts atCreation;     // CreateBanner and SetBannerWidth calls of the load
    std::string widthAtShow;
  };
  // At the bottom, y is (height - offset) / density - 50: for g5 that is (2400 - 100) / 4 - 50 =
  // 525. For g4 it is (1800 - 10) / 2 - 50 = 845, where adding the area's own 80 pixels would give
  // another value. Creation uses the full width, as the network is not known before the fill. Show
  // then adapts it for AdMob: 400 points become 380 and 900 become 855, both 95%, while 300 become
  // 320.
  const std::vector<Case> cases = {
      {"no offset: the position alone, no width", BannerPosition::BottomCenter, 0, 2, {{0, 0}, {800, 2000}},
       "Unity Ads", {"CreateBanner(\"g0\", 7)"}, "400"},
      {"bottom, 50 px up: (2000 - 50) / 2 - 50", BannerPosition::BottomCenter, 50, 2, {{0, 0}, {800, 2000}},
       "google admob", {"CreateBanner(\"g1\", 0, 925)", "SetBannerWidth(\"g1\", 400)"}, "380"},
      {"top: 50 / 2, and 800 points of admob give 780", BannerPosition::TopLeft, 50, 2, {{0, 0}, {1600, 2000}},
       "Google AdMob", {"CreateBanner(\"g2\", 0, 25)", "SetBannerWidth(\"g2\", 800)"}, "780"},
      {"centred: y 0, and 900 points of admob give 855", BannerPosition::Centered, 30, 2, {{0, 0}, {1800, 2000}},
       "GOOGLE ADMOB", {"CreateBanner(\"g3\", 0, 0)", "SetBannerWidth(\"g3\", 900)"}, "855"},
      {"the safe area's own offset is not added; 300 points of admob give 320", BannerPosition::BottomRight, 10, 2,
       {{0, 80}, {600, 1800}}, "google admob", {"CreateBanner(\"g4\", 0, 845)", "SetBannerWidth(\"g4\", 300)"},
       "320"},
      {"density 4", BannerPosition::BottomLeft, 100, 4, {{0, 0}, {1200, 2400}}, "AppLovin",
       {"CreateBanner(\"g5\", 0, 525)", "SetBannerWidth(\"g5\", 300)"}, "300"},
      {"shown before any load: the safe area's width, not 0", BannerPosition::BottomCenter, 0, 2,
       {{0, 0}, {720, 1600}}, "", {}, "360"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ids follow the order of the rows, and the expected calls spell them out, so moving or
    // inserting a row means renumbering those texts.
    const std::string id = "g" + std::to_string(index++);
    Geometry(c.density, 50);
    engine::render::Display::setSafeArea(c.safeArea);
    // Position and offset have to be set before Load, since the banner is created there from these
    // settings.
    Settings().androidBannerPlacement = c.position;
    Settings().androidBannerVerticalOffset = c.offset;
    UnitBannerAd& unit = UnitBannerAd::New(id);
    unit.Initialize();
    const std::size_t before = MaxSdkTesting::calls().size();
    // The last row skips both the load and the fill, so Show has no network to go by and uses 720
    // / 2 = 360 points.
    if (!c.network.empty()) {
      unit.Load();
      EXPECT_EQ(CallsSince(before, {"CreateBanner", "SetBannerWidth"}), c.atCreation);
      Raise(AdEvent::Loaded, id, Fill(id, c.network));
    }
    // A second count, taken after the fill, keeps the width set at creation out of the check on
    // Show.
    const std::size_t beforeShow = MaxSdkTesting::calls().size();
    std::vector<std::shared_ptr<AdDTO>> shown;
    engine::ScopedConnection watch = unit.Shown().Connect([&](std::shared_ptr<AdDTO> record) { shown.push_back(record); });
    unit.Show("Menu");
    // The banner is hidden while its width changes and is shown last, so the order of these four
    // calls is part of the check.
    EXPECT_EQ(CallsSince(beforeShow, {"SetBannerPlacement", "HideBanner", "SetBannerWidth", "ShowBanner"}),
              (Texts{"SetBannerPlacement(\"" + id + "\", \"Menu\")", "HideBanner(\"" + id + "\")",
                     "SetBannerWidth(\"" + id + "\", " + c.widthAtShow + ")", "ShowBanner(\"" + id + "\")"}));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(shown[0]) << "a record from construction on";
    // Compares the pointers: the event hands out the unit's own record, not a copy with equal
    // contents.
    EXPECT_EQ(shown[0], unit.Data());
    EXPECT_EQ(shown[0]->Id, id);
    EXPECT_TRUE(unit.IsShowing());
  }
}

TEST_F(UnitBanner, ShownLaterTheLayoutLineAndTheCreationsOtherCalls) {
  // Set before Load, because the extra parameter and the colour are sent to MAX while the banner
  // is created.
  Settings().AdaptiveBanner = false;
  Settings().BannerBackgroundColor = {0, 0, 0, 1};
  UnitBannerAd& unit = UnitBannerAd::New("layout");
  unit.Initialize();
  unit.Load();
  EXPECT_EQ(CallsSince(0, {"SetBannerExtraParameter", "SetBannerBackgroundColor", "SetBannerCustomData"}),
            (Texts{"SetBannerExtraParameter(\"layout\", \"adaptive_banner\", \"false\")",
                   "SetBannerBackgroundColor(\"layout\", RGBA(0, 0, 0, 1))",
                   "SetBannerCustomData(\"layout\", \"" + CustomDataText() + "\")"}));
  unit.Show(std::nullopt);
  EXPECT_FALSE(Called("SetBannerPlacement")) << "no tag, no placement";
  EXPECT_FALSE(capture.ContainsFragment("[UNITBANNERAD] Banner layout: "));
  // The layout is read and logged some time after Show returns, so the line is first checked to be
  // absent and then, after the run, to be there.
  Run(0.2);
  EXPECT_TRUE(capture.ContainsFragment("[UNITBANNERAD] Banner layout:   x: "));
  EXPECT_TRUE(Called("GetBannerLayout(\"layout\")"));
}

TEST_F(UnitBanner, NewGivesOneUnitPerTrimmedId) {
  // The spaces and the tab are trimmed before the lookup, so both spellings lead to the same
  // object. BannerAd, by contrast, uses its id as stored.
  UnitBannerAd& padded = UnitBannerAd::New("  banner-1 \t");
  EXPECT_EQ(&UnitBannerAd::New("banner-1"), &padded);
  EXPECT_EQ(padded.AdUnitId(), "banner-1");
  EXPECT_NE(&UnitBannerAd::New("banner-2"), &padded);

  // A blank id still yields a unit, so callers get a usable reference; the unit is merely not
  // enabled, and Load logs the error with the trimmed, empty id in brackets.
  UnitBannerAd& blank = UnitBannerAd::New("   ");
  EXPECT_FALSE(blank.Enabled());
  blank.Initialize();
  blank.Load();
  EXPECT_FALSE(Called("CreateBanner")) << "an empty id never reaches MAX";
  EXPECT_FALSE(blank.IsLoading());
  EXPECT_TRUE(capture.ContainsFragment("[UNITBANNERAD] Banner ID is invalid ()"));
}

TEST_F(UnitBanner, LoadsAreGuardedAndStartAgainAfterDestroy) {
  UnitBannerAd& unit = UnitBannerAd::New("guarded");
  unit.Initialize();
  int statusChanges = 0;
  engine::ScopedConnection watch = unit.LoadedStatusChanged().Connect([&] { ++statusChanges; });
  // Counts from the start of the record, so each check gives the total number of banners created
  // up to that point.
  auto creations = [] { return CallsSince(0, {"CreateBanner"}).size(); };

  unit.BlockLoad();
  unit.Load();
  unit.Load();
  EXPECT_EQ(creations(), 0u) << "held back while blocked";
  EXPECT_TRUE(unit.IsDestroyed());
  // The two loads asked for while blocked are remembered as one request, and it is carried out
  // within this call.
  unit.UnblockLoad();
  EXPECT_EQ(creations(), 1u) << "carried out once at unblock";
  EXPECT_TRUE(unit.IsLoading());
  EXPECT_FALSE(unit.IsDestroyed());
  // Nothing is held any more, and the load from the first unblock is still running, so neither
  // this call nor the next Load creates a banner.
  unit.UnblockLoad();
  unit.Load();
  EXPECT_EQ(creations(), 1u) << "nothing while loading";

  Raise(AdEvent::Loaded, "guarded", Fill("guarded", "AppLovin", 0.004));
  EXPECT_TRUE(unit.IsLoaded());
  EXPECT_DOUBLE_EQ(unit.Revenue(), 0.004);
  unit.Load();
  EXPECT_EQ(creations(), 1u) << "nothing while loaded";

  unit.Destroy();
  EXPECT_TRUE(unit.IsDestroyed());
  EXPECT_FALSE(unit.IsLoaded());
  // Destroy has cleared the loaded state, so the guard that stopped the previous Load lets this
  // one through.
  unit.Load();
  EXPECT_EQ(creations(), 2u) << "a load after Destroy creates the banner again";
  // The changes come from the load at unblock, the fill, and the load after Destroy. Blocked or
  // refused loads and Destroy itself raise none.
  EXPECT_EQ(statusChanges, 3) << "two load starts and one fill";

  Raise(AdEvent::LoadFailed, "guarded", {}, {vendor::applovin::ErrorCode::NoFill, "no fill"});
  EXPECT_FALSE(unit.IsLoading());
  // The record keeps MAX's error code as text, so NoFill reads "-2".
  EXPECT_EQ(unit.ErrorData()->Reason, "-2");
  EXPECT_EQ(unit.ErrorData()->OpType, AdOpError::Load);
}

TEST_F(UnitBanner, AFillsEventsAndRecords) {
  UnitBannerAd& unit = UnitBannerAd::New("filled");
  unit.Initialize();
  Texts trace;
  std::vector<engine::ScopedConnection> watching;
  watching.push_back(unit.Loaded().Connect([&] { trace.push_back("Loaded"); }));
  watching.push_back(unit.LoadedStatusChanged().Connect([&] { trace.push_back("LoadedStatusChanged"); }));
  watching.push_back(unit.AdDataObtained().Connect([&](std::shared_ptr<AdDTO>) { trace.push_back("AdDataObtained"); }));
  watching.push_back(unit.Clicked().Connect([&] { trace.push_back("Clicked"); }));
  watching.push_back(unit.RevenueDataObtained().Connect(
      [&](std::shared_ptr<AdDTO>, std::shared_ptr<AdRevenueDTO> revenue) {
        trace.push_back("RevenueDataObtained " + std::to_string(revenue->Revenue()));
      }));
  // Starts the load with the handlers already connected, so the trace picks up a status change
  // that is cleared again before the fill.
  unit.Load();
  const auto started = unit.Data()->StartLoadingTime;
  trace.clear();
  // Moves the clock between the start of the load and the fill; without it the old and the new
  // start time could be equal and the last check on the record would prove nothing.
  Advance(3);

  // The unit is loading at this point, so it is the foreign id that gets these two callbacks
  // dropped and not a missing load.
  Raise(AdEvent::Loaded, "another-unit", Fill("another-unit", "AppLovin"));
  Raise(AdEvent::Clicked, "another-unit");
  EXPECT_TRUE(trace.empty()) << "other units' callbacks are dropped";
  EXPECT_FALSE(unit.IsLoaded());

  Raise(AdEvent::Loaded, "filled", Fill("filled", "Mintegral", 0.003));
  // Loaded comes before the status change and the data event last; a listener of Loaded must not
  // count on AdDataObtained having been raised.
  EXPECT_EQ(trace, (Texts{"Loaded", "LoadedStatusChanged", "AdDataObtained"}));
  const std::shared_ptr<AdDTO> record = unit.Data();
  EXPECT_EQ(record->Source, "Mintegral");
  EXPECT_EQ(record->CreativeId, "creative-7");
  EXPECT_EQ(record->Format, "Banner") << "the fill's format";
  const auto now = Toskel::Utilities::DateTimeUtility::UtcNow();
  EXPECT_EQ(record->EndLoadingTime, now);
  EXPECT_EQ(record->StartLoadingTime, now) << "the start is stamped again after the fill, not kept";
  EXPECT_NE(record->StartLoadingTime, started);

  trace.clear();
  Raise(AdEvent::Clicked, "filled");
  // The event carries the 0.5 of this callback, not the 0.003 of the fill. std::to_string writes
  // six decimals, hence 0.500000.
  Raise(AdEvent::RevenuePaid, "filled", Fill("filled", "Mintegral", 0.5));
  EXPECT_EQ(trace, (Texts{"Clicked", "RevenueDataObtained 0.500000"}));

  Raise(AdEvent::Expanded, "filled");
  // Looks for an entry with an empty tag; the same text written under the service's tag would not
  // satisfy the check.
  bool untagged = false;
  for (const engine::LogEntry& entry : capture.entries()) {
    untagged |= entry.tag.empty() && entry.message.starts_with("[UNITBANNERAD] OnBannerAdExpanded: filled");
  }
  EXPECT_TRUE(untagged) << "the expanded line goes to the engine log itself";
}

TEST_F(UnitBanner, DisposeLeavesMaxForGood) {
  // A reference to the live callback lists, so `handlers` sees every later change. The sum taken
  // before the unit exists is the baseline that Dispose must restore.
  const vendor::applovin::AdViewCallbacks& lists = vendor::applovin::MaxSdkCallbacks::Banner();
  const std::size_t before = lists.OnAdLoadedEvent.size() + lists.OnAdLoadFailedEvent.size() +
                             lists.OnAdClickedEvent.size() + lists.OnAdRevenuePaidEvent.size() +
                             lists.OnAdExpandedEvent.size() + lists.OnAdCollapsedEvent.size();
  UnitBannerAd& unit = UnitBannerAd::New("disposed");
  unit.Initialize();
  unit.Initialize();
  auto handlers = [&] {
    return lists.OnAdLoadedEvent.size() + lists.OnAdLoadFailedEvent.size() + lists.OnAdClickedEvent.size() +
           lists.OnAdRevenuePaidEvent.size() + lists.OnAdExpandedEvent.size() + lists.OnAdCollapsedEvent.size();
  };
  EXPECT_EQ(handlers(), before + 6) << "six handlers, once";
  unit.Load();
  // Shown first, so that Dispose has a visible banner to hide and raises Hidden as well as
  // Destroyed.
  unit.Show("Menu");
  int loaded = 0, hidden = 0, destroyed = 0;
  engine::ScopedConnection a = unit.Loaded().Connect([&] { ++loaded; });
  engine::ScopedConnection b = unit.Hidden().Connect([&] { ++hidden; });
  engine::ScopedConnection c = unit.Destroyed().Connect([&] { ++destroyed; });

  unit.Dispose();
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(unit.IsShowing());
  EXPECT_TRUE(unit.IsDestroyed());
  EXPECT_EQ(handlers(), before);
  // Initialized stays true after Dispose although the handlers are gone, so it does not tell
  // whether the unit still listens to MAX.
  EXPECT_TRUE(unit.Initialized());
  unit.Initialize();
  EXPECT_EQ(handlers(), before) << "Initialize adds nothing after Dispose";
  // Uses the unit's own id, so the silence comes from the removed handlers and not from the filter
  // on ids.
  Raise(AdEvent::Loaded, "disposed", Fill("disposed", "AppLovin"));
  EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
