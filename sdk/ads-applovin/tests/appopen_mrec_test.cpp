/*
 * Drives the MREC and app-open ads directly, without starting the mediation service. A test
 * connects to an ad's events through Trace, calls the ad or raises a MAX callback, and compares
 * the names collected, in order. Raise runs a frame, so a callback has been handled before the
 * next check. The two ads differ in how loads can be held back and in what they ask MAX, but both
 * take callbacks for whatever unit id they are given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/standins/applovin/MaxSdk.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/Behaviour.h"
#include "sdk/ads-applovin/AppOpenAd.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/MrecAd.h"
#include "sdk/ads-applovin/tests/MaxFixture.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::ErrorCode;
using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

// Sets the unit ids in the loaded config before a test body builds its ads. A test that needs
// other ids overwrites them first.
class AppOpenAndMrec : public testing::MaxFixture {
 protected:
  AppOpenAndMrec() {
    Settings()._androidMrecAdUnitID = "mrec-1";
    Settings()._androidAppOpenAdUnitID = "appopen-1";
  }
  ApplovinMediationServiceConfig& Settings() { return *ApplovinMediationService::LoadedConfig(); }
  // A MAX callback (for any unit id), handled at the next frame.
  void Raise(AdFormat format, AdEvent event, const std::string& id, const std::string& placement = "net-7") {
    AdInfo info;
    info.AdUnitIdentifier = id;
    info.NetworkName = "AppLovin";
    info.NetworkPlacement = placement;
    info.Revenue = 0.01;
    // The NoFill error goes along with each event, though it shows in the trace just for failures,
    // as "Error -2". A failed ASSERT here leaves this helper, not the calling test.
    ASSERT_TRUE(MaxSdkTesting::Raise(format, event, id, info, {ErrorCode::NoFill, "no fill"}, {},
                                     vendor::Delivery::MainThread));
    // One pass of the frame loop, so a caller may check the trace as soon as this returns.
    Run(0.1);
  }
  static std::size_t Count(const std::string& prefix) {
    std::size_t count = 0;
    // Prefixes that end in "(" keep out calls whose longer names merely begin the same way.
    for (const std::string& call : MaxSdkTesting::calls()) count += call.starts_with(prefix);
    return count;
  }
  // The events of an ad, by name, as they come.
  template <class Ad>
  std::vector<engine::ScopedConnection> Trace(Ad& ad, Texts& trace) {
    // Connects the events both ad classes share; Hidden, Destroyed and Closed are added by the
    // tests that use them. The handlers hold the trace by reference, so callers declare the trace
    // before the connections and it outlives them.
    std::vector<engine::ScopedConnection> watching;
    watching.push_back(ad.Loaded().Connect([&] { trace.push_back("Loaded"); }));
    watching.push_back(ad.FailedToLoad().Connect([&] { trace.push_back("FailedToLoad"); }));
    watching.push_back(ad.LoadedStatusChanged().Connect([&] { trace.push_back("LoadedStatusChanged"); }));
    watching.push_back(ad.Shown().Connect([&](std::shared_ptr<AdDTO>) { trace.push_back("Shown"); }));
    watching.push_back(ad.Clicked().Connect([&] { trace.push_back("Clicked"); }));
    watching.push_back(ad.AdDataObtained().Connect([&](std::shared_ptr<AdDTO>) { trace.push_back("AdDataObtained"); }));
    watching.push_back(ad.ErrorDataObtained().Connect(
        [&](std::shared_ptr<AdDTO>, std::shared_ptr<AdErrorDTO> error) { trace.push_back("Error " + error->Reason.value_or("")); }));
    return watching;
  }
};

TEST_F(AppOpenAndMrec, TheMrecsLoadsStatesAndEvents) {
  MrecAd mrec;
  mrec.Initialize();
  Texts trace;
  std::vector<engine::ScopedConnection> watching = Trace(mrec, trace);
  watching.push_back(mrec.Hidden().Connect([&] { trace.push_back("Hidden"); }));
  watching.push_back(mrec.Destroyed().Connect([&] { trace.push_back("Destroyed"); }));
  EXPECT_TRUE(mrec.IsDestroyed());
  ASSERT_TRUE(mrec.Data()) << "a record from construction on";

  // Loads asked while blocked are remembered as a single pending one, which UnblockLoad then runs.
  // The second UnblockLoad finds nothing pending.
  mrec.BlockLoad();
  mrec.Load();
  mrec.Load();
  mrec.Load();
  EXPECT_EQ(Count("CreateMRec("), 0u);
  mrec.UnblockLoad();
  EXPECT_EQ(Count("CreateMRec(\"mrec-1\", 3)"), 1u) << "three loads while blocked are one";
  EXPECT_TRUE(Called("SetMRecCustomData(\"mrec-1\", \"" + CustomDataText() + "\")"));
  mrec.UnblockLoad();
  mrec.Load();
  EXPECT_EQ(Count("CreateMRec("), 1u) << "nothing pending, and nothing while loading";
  EXPECT_FALSE(mrec.IsDestroyed());
  // Four Load calls and two unblocks raise one event in all, from the load that really began.
  EXPECT_EQ(trace, Texts{"LoadedStatusChanged"});

  trace.clear();
  mrec.Show("Pause");
  mrec.Hide();
  EXPECT_EQ(trace, (Texts{"Shown", "Hidden"})) << "at once, loaded or not";
  EXPECT_TRUE(Called("SetMRecPlacement(\"mrec-1\", \"Pause\")"));

  trace.clear();
  Advance(2);
  // Raised for a unit this ad was not set up with; the ad takes it nevertheless.
  Raise(AdFormat::MRec, AdEvent::Loaded, "another-mrec");
  EXPECT_EQ(trace, (Texts{"Loaded", "LoadedStatusChanged", "AdDataObtained"})) << "every MREC callback is its own";
  EXPECT_TRUE(mrec.IsLoaded());
  // The record's start and end are both expected to equal the present, although Load was called
  // earlier in the test.
  const auto now = Toskel::Utilities::DateTimeUtility::UtcNow();
  EXPECT_EQ(mrec.Data()->NetworkPlacement, "net-7");
  EXPECT_EQ(mrec.Data()->EndLoadingTime, now);
  EXPECT_EQ(mrec.Data()->StartLoadingTime, now);

  trace.clear();
  mrec.Destroy();
  EXPECT_TRUE(mrec.IsDestroyed());
  EXPECT_FALSE(mrec.IsLoaded());
  // A destroyed ad can load again. The LoadedStatusChanged in the trace comes from this Load,
  // between the Destroy before it and the failure after it.
  mrec.Load();
  Raise(AdFormat::MRec, AdEvent::LoadFailed, "mrec-1");
  EXPECT_EQ(trace, (Texts{"Destroyed", "LoadedStatusChanged", "FailedToLoad", "Error -2"}))
      << "no status change on a destroy or a failure";
  // After a failed load all three flags are down, so "not loaded" must not be taken to mean
  // "destroyed".
  EXPECT_FALSE(mrec.IsLoading() || mrec.IsLoaded() || mrec.IsDestroyed());
  EXPECT_EQ(mrec.ErrorData()->OpType, AdOpError::Load);
}

// Both ads write to one trace, so an event from either would show.
TEST_F(AppOpenAndMrec, EmptyIdsLogAndRaiseNothing) {
  Settings()._androidMrecAdUnitID = "";
  Settings()._androidAppOpenAdUnitID = "";
  MrecAd mrec;
  AppOpenAd appOpen;
  Texts trace;
  std::vector<engine::ScopedConnection> a = Trace(mrec, trace);
  std::vector<engine::ScopedConnection> b = Trace(appOpen, trace);
  mrec.Load();
  appOpen.Load();
  EXPECT_EQ(trace, Texts{});
  EXPECT_FALSE(mrec.Enabled() || appOpen.Enabled() || appOpen.IsLoaded());
  EXPECT_FALSE(Called("CreateMRec") || Called("LoadAppOpenAd"));
  const std::vector<Toskel::testing::Line> lines = Toskel::testing::LinesOf(capture, "Tolvane-Applovin");
  // The whole list under this tag is compared: one error for each Load, in call order, and no line
  // from building the ads or asking for their state.
  EXPECT_EQ(lines, (std::vector<Toskel::testing::Line>{Toskel::testing::Error("Mrec ID is invalid"),
                                                       Toskel::testing::Error("App Open ID is invalid")}));
}

TEST_F(AppOpenAndMrec, TheAppOpenAdAsksMaxAndIsNeverHeldBack) {
  AppOpenAd appOpen;
  // The cast goes through IAd, so the object's real type is tested at run time; an app-open ad
  // that took on IApplovinAd would fail here.
  EXPECT_EQ(dynamic_cast<IApplovinAd*>(static_cast<IAd*>(&appOpen)), nullptr) << "no load blocking";
  appOpen.Initialize();
  Texts trace;
  std::vector<engine::ScopedConnection> watching = Trace(appOpen, trace);
  std::vector<bool> closed;
  watching.push_back(appOpen.Closed().Connect([&](bool completed) { closed.push_back(completed); }));
  // Starts as true so that the later check proves the handler ran and saw IsLoading still false.
  bool loadingWhenRaised = true;
  watching.push_back(appOpen.LoadedStatusChanged().Connect([&] { loadingWhenRaised = appOpen.IsLoading(); }));

  EXPECT_FALSE(appOpen.IsLoaded()) << "not before MAX has started";
  // The runs below are fitted to this script: 0.5 s outlasts the 0.2 s load and 2 s outlasts the 1
  // s show.
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin,
                                     {{"initialize", {{"delaySeconds", 0}, {"thread", "main"}}},
                                      {"formats", {{"appOpen", {{"load", {{"delaySeconds", 0.2}, {"thread", "main"}}},
                                                                 {"show", {{"durationSeconds", 1}, {"thread", "main"}}}}}}}}));
  // MAX is started by hand, since the app-open ad asks MAX itself whether an ad is ready.
  MaxSdk::SetSdkKey("key");
  MaxSdk::InitializeSdk();
  Run(0.2);
  appOpen.Load();
  EXPECT_FALSE(loadingWhenRaised) << "raised before the flag is set";
  EXPECT_TRUE(appOpen.IsLoading());
  appOpen.Load();
  EXPECT_EQ(Count("LoadAppOpenAd("), 1u) << "nothing while loading";
  Run(0.5);
  EXPECT_TRUE(appOpen.IsLoaded()) << "MAX has it ready";
  // The first entry comes from Load, the other three from MAX's callback, in the same order as for
  // the MREC.
  EXPECT_EQ(trace, (Texts{"LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained"}));
  EXPECT_EQ(appOpen.Data()->NetworkPlacement, "") << "the app-open record leaves it";
  appOpen.Show("Resume");
  Run(2);
  EXPECT_EQ(closed, std::vector<bool>{true});
  EXPECT_FALSE(appOpen.IsShowing());
  // No show is running now, yet the callback still raises Closed with true, which makes the second
  // entry.
  Raise(AdFormat::AppOpen, AdEvent::Hidden, "any-unit");
  EXPECT_EQ(closed, (std::vector<bool>{true, true})) << "every app-open callback is its own, always true";
  trace.clear();
  Raise(AdFormat::AppOpen, AdEvent::LoadFailed, "appopen-1");
  EXPECT_EQ(trace, (Texts{"FailedToLoad", "Error -2"})) << "no status change on a failure";
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
