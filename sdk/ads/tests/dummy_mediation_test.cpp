/*
 * Drives the placeholder ads of the dummy mediation service and checks their events, log lines and
 * flags, first on the service alone and then through the whole ads module. The first fixture
 * connects handlers that append event names to one journal. A table crosses five ad kinds with
 * seven scenarios, and single tests cover what the table does not express. A load ends about three
 * seconds of stepped time after its call, so tests run 3.1 seconds before they read its result.
 * Service and settings are shared instances, so a loop resets them first, then writes settings and
 * connects handlers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/tests/AdsFixture.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/services/dummy/DummyMediationService.h"
#include "sdk/ads/tests/RecordingAnalytics.h"
#include "sdk/analytics/Ondrel.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {
namespace {

using namespace Toskel::testing;
using Texts = std::vector<std::string>;
using R = Toskel::InitializationResult;

// Wait and ClearEventsAndLines are public because the scenario lambdas call them through a
// DummyService reference, and a derived test class may not reach protected members that way.
class DummyService : public Toskel::testing::ShippedContentFixture {
 public:
  // For the scenarios of the family table.
  void Wait(double seconds) { RunSeconds(seconds, 0.1); }
  // Drops the history but leaves the connections live, so a scenario can compare only what follows
  // its own preparation.
  void ClearEventsAndLines() {
    events.clear();
    capture.Clear();
  }

 protected:
  // Called for its effect alone, the result is dropped; the table test repeats the call after each
  // reset.
  DummyService() { Toskel::Managers::CoroutineManager::Instance(); }

  DummyMediationService& Service() { return DummyMediationService::Instance(); }
  // Asks for the loaded settings on each call, so a write after a reset reaches the current object
  // and not one from an earlier pass.
  DummyMediationServiceConfig& Settings() { return *DummyMediationService::LoadedConfig(); }
  std::vector<Line> Lines() const { return LinesOf(capture, "Tolvane-Dummy"); }

  // Every event of `ad` noted in `events` by name, with the flags after Loaded.
  void Listen(IAd& ad) {
    // The generic argument pack lets one factory serve signals with different argument lists. The
    // name is copied into the handler, which outlives this call.
    const auto note = [this](std::string name) { return [this, name](auto&&...) { events.push_back(name); }; };
    listening.push_back(ad.FailedToLoad().Connect(note("FailedToLoad")));
    listening.push_back(ad.Loaded().Connect(note("Loaded")));
    listening.push_back(ad.LoadedStatusChanged().Connect(note("LoadedStatusChanged")));
    // Not built with note, because the record matters: a null one changes the text, so an expected
    // plain "Shown" also proves that a record came along.
    listening.push_back(ad.Shown().Connect([this](std::shared_ptr<AdDTO> record) {
      events.push_back(record ? "Shown" : "Shown without a record");
    }));
    // The pointer cast gives null for an ad without this interface, so a banner skips the block
    // and needs no kind flag here.
    if (auto* full = dynamic_cast<IAdFullScreen*>(&ad)) {
      listening.push_back(full->FailedToShow().Connect(note("FailedToShow")));
      // The flag becomes part of the text, so a comparison of events also checks whether the close
      // counted as watched.
      listening.push_back(full->Closed().Connect(
          [this](bool watched) { events.push_back(watched ? "Closed(true)" : "Closed(false)"); }));
    }
    if (auto* partial = dynamic_cast<IAdPartialScreen*>(&ad)) {
      listening.push_back(partial->Hidden().Connect(note("Hidden")));
      listening.push_back(partial->Destroyed().Connect(note("Destroyed")));
    }
  }

  Texts events;
  // Declared after events and so destroyed before it: the connections end while the vector their
  // handlers write to still exists.
  std::vector<engine::ScopedConnection> listening;
};

// One placeholder kind as the table walks it.
struct Kind {
  const char* name;
  // A function rather than a stored reference, so that the ad is taken from the service as it is
  // after the reset.
  std::function<IAd&(DummyMediationService&)> ad;
  bool partial;
  // Pointers to members let one loop set the right switch for each kind, as in
  // Settings().*kind.loadSuccessfully.
  bool DummyMediationServiceConfig::*loadSuccessfully;
  bool DummyMediationServiceConfig::*showSuccessfully;
  // Two names because load and show lines can spell a kind differently: "App Open" when loading,
  // "AppOpen" when showing.
  std::string loadName, showName;
};

const std::vector<Kind>& Kinds() {
  using C = DummyMediationServiceConfig;
  // Static, so the table is built once and the returned reference stays valid after the call.
  static const std::vector<Kind> kinds = {
      {"interstitial", [](DummyMediationService& s) -> IAd& { return *s.Interstitial(); }, false,
       &C::LoadInterstitialSuccessfully, &C::ShowInterstitialSuccessfully, "Interstitial", "Interstitial"},
      {"rewarded video", [](DummyMediationService& s) -> IAd& { return *s.RewardedVideo(); }, false,
       &C::LoadRewardedVideoSuccessfully, &C::ShowRewardedVideoSuccessfully, "Rewarded Video", "Rewarded Video"},
      {"app open", [](DummyMediationService& s) -> IAd& { return *s.AppOpen(); }, false, &C::LoadAppOpenSuccessfully,
       &C::ShowAppOpenSuccessfully, "App Open", "AppOpen"},
      {"banner", [](DummyMediationService& s) -> IAd& { return *s.Banner(); }, true, &C::LoadBannerSuccessfully,
       &C::ShowBannerSuccessfully, "Banner", "Banner"},
      {"MREC", [](DummyMediationService& s) -> IAd& { return *s.Mrec(); }, true, &C::LoadMrecSuccessfully,
       &C::ShowMrecSuccessfully, "Mrec", "Mrec"},
  };
  return kinds;
}

// What one scenario does to an ad, and what comes of it for a fullscreen and a partial-screen ad.
struct Scenario {
  const char* name;
  bool online = true;
  bool loadSucceeds = true;
  bool showSucceeds = true;
  // Runs after the handlers are connected and the log is cleared; everything it causes must appear
  // in the expected texts.
  std::function<void(IAd&, DummyService&)> run;
  // The two families differ in order and number of events, so each has its own list. An empty list
  // means that nothing may be raised.
  Texts fullEvents, partialEvents;
  // Lines with "{load}" and "{show}" for the kind's names; (Error when starting with "!").
  Texts fullLines, partialLines;
  bool loadedAfter = false;
  std::optional<bool> partialLoadedAfter = std::nullopt;  // none: as loadedAfter
};

TEST_F(DummyService, TheFamilyRaisesItsEventsInOrderWithItsLines) {
  // The wait is a little longer than the three-second delay, so the last 0.1 step surely passes
  // the end of the load.
  const auto load = [](IAd& ad, DummyService& test) {
    ad.Load();
    test.Wait(3.1);
  };
  // Fullscreen kinds report a status change only once loaded, while partial-screen kinds also
  // report one when the load starts. The offline scenario needs no wait, as its failure arrives
  // within the call to Load.
  const std::vector<Scenario> scenarios = {
      {"a load that succeeds", true, true, true, load, {"Loaded", "LoadedStatusChanged"},
       {"LoadedStatusChanged", "Loaded", "LoadedStatusChanged"}, {"Dummy {load} Loaded"}, {"Dummy {load} Loaded"}, true},
      {"a load that fails", true, false, true, load, {"FailedToLoad"}, {"LoadedStatusChanged", "FailedToLoad"},
       {"!Dummy {load} Load Failed"}, {"!Dummy {load} Load Failed"}, false},
      {"a load while offline", false, true, true, [](IAd& ad, DummyService&) { ad.Load(); }, {"FailedToLoad"},
       {"LoadedStatusChanged", "LoadedStatusChanged", "FailedToLoad"}, {}, {}, false},
      {"a second load during the delay", true, true, true,
       [](IAd& ad, DummyService& test) {
         ad.Load();
         test.Wait(1);
         // Comes one second into the first load. A partial-screen ad runs both loads, which end 3
         // and 4 seconds after the first call, inside the 4.1 seconds waited, so Loaded comes
         // twice. A fullscreen ad still raises it once.
         ad.Load();
         test.Wait(3.1);
       },
       {"Loaded", "LoadedStatusChanged"},
       {"LoadedStatusChanged", "LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "Loaded", "LoadedStatusChanged"},
       {"Dummy {load} Loaded"}, {"Dummy {load} Loaded", "Dummy {load} Loaded"}, true},
      {"a show that succeeds, never loaded", true, true, true,
       [](IAd& ad, DummyService&) { ad.Show("tag"); },
       {"Shown", "Closed(true)", "LoadedStatusChanged"}, {"Shown"},
       {"Dummy {show} Shown", "Dummy {show} Closed"}, {"Dummy {show} is shown"}, false},
      {"a show that fails", true, true, false, [](IAd& ad, DummyService&) { ad.Show(std::nullopt); },
       {"FailedToShow", "LoadedStatusChanged"}, {}, {"!Dummy {show} is failed to be shown"},
       {"!Dummy {show} is failed to be shown"}, false},
      {"a loaded ad shown", true, true, true,
       [load](IAd& ad, DummyService& test) {
         load(ad, test);
         // Without this the events and lines of the load would stand before those of the show in
         // the comparison.
         test.ClearEventsAndLines();
         ad.Show("tag");
       },
       {"Shown", "Closed(true)", "LoadedStatusChanged"}, {"Shown"},
       {"Dummy {show} Shown", "Dummy {show} Closed"}, {"Dummy {show} is shown"}, false,
       true},  // a partial-screen show leaves the load alone
  };
  for (const Kind& kind : Kinds()) {
    for (const Scenario& scenario : scenarios) {
      SCOPED_TRACE(std::string(kind.name) + ": " + scenario.name);
      // The reset has to precede the settings and the ad lookup below, so that both belong to the
      // new pass and no flag leaks from the previous scenario.
      FreshState::Reset();
      Toskel::Managers::CoroutineManager::Instance();
      SetOnline(scenario.online);
      Settings().*kind.loadSuccessfully = scenario.loadSucceeds;
      Settings().*kind.showSuccessfully = scenario.showSucceeds;
      IAd& ad = kind.ad(Service());
      events.clear();
      listening.clear();
      // Drops lines logged while the pass was set up; only those the scenario causes are compared.
      capture.Clear();
      Listen(ad);
      scenario.run(ad, *this);

      EXPECT_EQ(events, kind.partial ? scenario.partialEvents : scenario.fullEvents);
      std::vector<Line> lines;
      // Taken by value, since the marker and the fields are edited in place and the table is read
      // again for the next kind.
      for (std::string text : kind.partial ? scenario.partialLines : scenario.fullLines) {
        const bool error = text.starts_with("!");
        if (error) text.erase(0, 1);
        // For the app open kind, "!Dummy {load} Load Failed" becomes the Error "Dummy App Open
        // Load Failed", and "Dummy {show} Closed" becomes the Info "Dummy AppOpen Closed". One
        // occurrence of each field is replaced.
        for (auto [field, value] : {std::pair{"{load}", kind.loadName}, std::pair{"{show}", kind.showName}}) {
          if (auto at = text.find(field); at != std::string::npos) text.replace(at, std::string(field).size(), value);
        }
        lines.push_back(error ? Error(text) : Info(text));
      }
      EXPECT_EQ(Lines(), lines);
      EXPECT_EQ(ad.IsLoaded(), kind.partial ? scenario.partialLoadedAfter.value_or(scenario.loadedAfter)
                                            : scenario.loadedAfter);
      EXPECT_FALSE(ad.IsLoading());
      // Partial-screen kinds are left out because a shown banner stays showing until it is hidden.
      if (!kind.partial) {
        EXPECT_FALSE(ad.IsShowing()) << "a fullscreen placeholder never says it shows";
      }
    }
  }
}

TEST_F(DummyService, ABannerHidesOnlyWhileShowingAndADestroyedLoadStillEnds) {
  IAdPartialScreen& banner = *Service().Banner();
  Listen(banner);
  banner.Hide();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(Lines().empty()) << "hiding what does not show says nothing";

  banner.Show(std::nullopt);
  EXPECT_TRUE(banner.IsShowing());
  banner.Hide();
  EXPECT_FALSE(banner.IsShowing());

  // Only the journal is cleared. The log keeps its lines, so the last check covers the show and
  // the hide as well.
  events.clear();
  banner.Load();
  RunSeconds(1, 0.1);
  // Comes one second into the load. The 2.1 seconds run afterwards complete the delay, and the
  // load then still raises its events and sets the loaded flag.
  banner.Destroy();
  EXPECT_TRUE(banner.IsDestroyed());
  EXPECT_EQ(events, (Texts{"LoadedStatusChanged", "Destroyed"})) << "destroyed at once";
  RunSeconds(2.1, 0.1);
  EXPECT_EQ(events, (Texts{"LoadedStatusChanged", "Destroyed", "Loaded", "LoadedStatusChanged"}));
  EXPECT_TRUE(banner.IsLoaded());
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Dummy Banner is shown"), Info("Dummy Banner is hidden"),
                                        Info("Dummy Banner is destroyed"), Info("Dummy Banner Loaded")}));
}

TEST_F(DummyService, TheRewardedVideoClosesWithTheRewardSetting) {
  for (bool reward : {true, false}) {
    SCOPED_TRACE(reward);
    FreshState::Reset();
    // Written before the show, because the close happens inside Show and takes its flag from this
    // setting.
    Settings().GiveRewardAfterRewardedVideo = reward;
    events.clear();
    listening.clear();
    Listen(*Service().RewardedVideo());
    Service().RewardedVideo()->Show("tag");
    EXPECT_EQ(events, (Texts{"Shown", reward ? "Closed(true)" : "Closed(false)", "LoadedStatusChanged"}));
  }
}

TEST_F(DummyService, TheStartReportsAtOnceAsTheSettingsSay) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    FreshState::Reset();
    Settings().InitializeSuccessfully = succeeds;
    Service().RegisterToModule();
    EXPECT_EQ(Tolvane::Service(), &Service());
    Service().Initialize();
    // Read straight after Initialize with no time run, so the result must be there when the call
    // returns.
    EXPECT_EQ(Service().State().Value(), succeeds ? R::Initialized : R::FailedToInitialize);
    EXPECT_EQ(Service().FailureReason(), Toskel::FailureReason::Unknown);
    EXPECT_EQ(Service().Ready(), succeeds);
    EXPECT_EQ(Service().SDKVersion(), "1.0.0");
  }
  // Going to the service interface first makes the second cast a run-time question to the object,
  // with null meaning that it does not implement the MREC handler. The ad itself still exists,
  // only disabled.
  EXPECT_EQ(dynamic_cast<IMrecAdHandler*>(static_cast<IMediationService<>*>(&Service())), nullptr)
      << "the MREC is not offered";
  EXPECT_FALSE(Service().Mrec()->Enabled());
  EXPECT_TRUE(Service().Banner()->Enabled());
  EXPECT_TRUE(Service().AppOpen()->Enabled());
}

TEST_F(DummyService, EachAdHoldsARecordAndEachLoadStartsANewOne) {
  IAdFullScreen& interstitial = *Service().Interstitial();
  // Holding the first record keeps it alive after the load replaces it, so the two identifiers can
  // be compared.
  const std::shared_ptr<AdDTO> first = interstitial.Data();
  ASSERT_NE(first, nullptr) << "a record from construction";
  EXPECT_EQ(first->Id, "Interstitial") << "the shipped settings name no unit";
  EXPECT_EQ(first->Format, "INTER");
  EXPECT_EQ(first->MediationSource, "Dummy");
  EXPECT_EQ(first->Source, "Dummy");
  EXPECT_EQ(Service().Banner()->Data()->Format, "BANNER");
  EXPECT_EQ(Service().RewardedVideo()->Data()->Format, "REWARDED");
  EXPECT_EQ(Service().AppOpen()->Data()->Format, "APPOPEN");
  EXPECT_EQ(Service().Mrec()->Data()->Format, "MREC");

  // Changed after the ad was built: the new record carries this unit, which shows that Load reads
  // the setting at the time of the call.
  Settings().interstitialID = "inter-unit";
  // Exact equality below works because no time is run between this reading and the load.
  const auto start = Toskel::Utilities::DateTimeUtility::UtcNow();
  interstitial.Load();
  const std::shared_ptr<AdDTO> loaded = interstitial.Data();
  EXPECT_NE(loaded->UID, first->UID);
  EXPECT_EQ(loaded->Id, "inter-unit");
  EXPECT_EQ(loaded->StartLoadingTime, start);
  RunSeconds(3.1, 0.1);
  // The load ends on a 0.1-second step, so the tolerance allows one step and a little rounding.
  EXPECT_NEAR(loaded->LoadingDuration(), 3.0, 0.11);

  std::shared_ptr<AdDTO> shown;
  engine::ScopedConnection spy = interstitial.Shown().Connect([&](std::shared_ptr<AdDTO> record) { shown = record; });
  // Moves the clock on, so the display time cannot be mistaken for the moment the load ended.
  RunSeconds(1, 0.1);
  const auto showAt = Toskel::Utilities::DateTimeUtility::UtcNow();
  interstitial.Show("tag");
  EXPECT_EQ(shown, loaded);
  EXPECT_EQ(loaded->StartDisplayingTime, showAt);
  EXPECT_EQ(loaded->EndDisplayingTime, showAt) << "closed within the call";
}

// The whole ads module over the placeholder service, on the stepped clock.
class DummyEndToEnd : public testing::AdsFixture {
 protected:
  DummyEndToEnd() {
    Toskel::Managers::CoroutineManager::Instance();
    // The journal is a member and therefore already built when the constructor body hands it to
    // the recorder.
    OndrelModule::Ondrel::RegisterService(std::make_shared<testing::RecordingFirebase>(sent));
  }
  // Registered by hand, the ads module started after remote settings and the inventory.
  void Start() {
    DummyMediationService::Instance().RegisterToModule();
    Cavish::Instance().Initialize();
    Fendrel::Instance().Initialize();
    Tolvane::Instance().Initialize();
  }
  Texts SentNamed(std::string_view name) const {
    Texts named;
    for (const std::string& line : sent) {
      // The space after the name makes the match exact: "ad_watched" does not pick up a longer
      // event name that begins with it.
      if (line.starts_with("firebase " + std::string(name) + " ")) named.push_back(line);
    }
    return named;
  }
  testing::SentJournal sent;
};

TEST_F(DummyEndToEnd, TheModuleRunsOnThePlaceholdersFromStartToAWatchedInterstitial) {
  // Set before the start, so that no first-show wait stands in the way of the show a few seconds
  // later.
  Tolvane::Config()->FirstInterstitialShowCap = 0;
  Start();
  EXPECT_EQ(Tolvane::Instance().State().Value(), R::Initialized);
  EXPECT_TRUE(DummyMediationService::Instance().Ready());
  EXPECT_FALSE(Tolvane::Banner().IsShowing());
  EXPECT_FALSE(Tolvane::Interstitial().IsLoaded());

  RunSeconds(3.1, 0.1);  // the first loads end after their delays
  EXPECT_TRUE(Tolvane::Interstitial().IsLoaded());
  EXPECT_TRUE(Tolvane::Banner().IsLoaded());
  EXPECT_TRUE(Tolvane::Banner().IsShowing()) << "the banner shows itself after its load";

  // Taken before the show, since any later load would give the ad a new record.
  const std::shared_ptr<AdDTO> record = DummyMediationService::Instance().Interstitial()->Data();
  Tolvane::Interstitial().Show("VictoryScreenIntersShow");
  const Texts watched = SentNamed("ad_watched");
  // Stops the test here on a wrong count, as the checks below index the first element.
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_NE(watched[0].find("ad_format=INTER"), std::string::npos) << watched[0];
  EXPECT_NE(watched[0].find("ad_platform=Dummy"), std::string::npos) << watched[0];
  EXPECT_NE(watched[0].find("ad_unit_name=" + record->Id), std::string::npos) << watched[0];
}

TEST_F(DummyEndToEnd, ARewardedVideoThatGivesNoRewardRunsTheFailureCallbackOnce) {
  DummyMediationService::LoadedConfig()->GiveRewardAfterRewardedVideo = false;
  Start();
  RunSeconds(3.1, 0.1);
  ASSERT_TRUE(Tolvane::RewardedVideo().IsLoaded());
  int rewarded = 0, failed = 0;
  Tolvane::RewardedVideo().Show([&] { ++rewarded; }, [&] { ++failed; }, "DoubleCoins");
  RunSeconds(3.1, 0.1);  // the reload after the close ends too
  // Checked after the reload has ended, so a callback run late or a second time would be counted
  // too.
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(Tolvane::RewardedVideo().IsLoaded()) << "loaded again after the close";
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
