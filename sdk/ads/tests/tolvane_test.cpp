/*
 * Drives the ads module through its life against a fake mediation service: registration, start,
 * tester and no-ads state, loss and return of the network, and the values kept between runs. A
 * start passes through remote settings and then the inventory before it reaches the service, and
 * the test ends it by calling report() on the fake. The modules are shared instances, so tests
 * with several cases call FreshState::Reset() for each case, create the dispatcher again and fetch
 * the instances anew. Log lines and ad calls are compared in order, so their wording and sequence
 * are part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the managers' Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "platform/debug/OptionsPanel.h"
#include "platform/os/Phone.h"
#include "sdk/ads/MediationService.h"
#include "sdk/ads/tests/AdsFixture.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/utilities/DateTimeUtility.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using testing::FakeMediationService;
using CavishModule::Cavish;
using FendrelModule::Fendrel;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;


// A second service type, needed to show that a later registration does not replace the first. It
// has no ads to offer and returns null for them.
class OtherMediationService : public MediationService<OtherMediationService, testing::FakeMediationConfig> {
 public:
  using MediationService::Initialize;
  std::string SDKVersion() const override { return "2.0"; }
  testing::FakeMediationConfig* ServiceConfig() const override { return nullptr; }
  void OpenDebugMenu() override {}
  IAdPartialScreen* Banner() override { return nullptr; }
  IAdFullScreen* Interstitial() override { return nullptr; }
  IAdFullScreen* RewardedVideo() override { return nullptr; }
  Utilities::ILog& Logger() override { return *logger_; }

 protected:
  // This override would hide the other Initialize overloads of the base class, which the using
  // declaration above brings back. It drops the callback, so it reports no result.
  void Initialize(SetResult) override {}

 private:
  // The shared pointer keeps the logger alive as long as the service, so the reference returned by
  // Logger() stays valid.
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("OtherMediationService");
};

// A remote-configuration provider that starts at once and has no values.
class ProbeRemoteSettings : public CavishModule::IRemoteSettingsService {
 public:
  void Initialize() override {}
  bool Ready() const override { return true; }
  // Calls back before returning, so a caller goes on in the same call. An empty callback is
  // skipped, because calling an empty std::function throws.
  void WhenReady(ReadyCallback callback) override {
    if (callback) callback(R::Initialized);
  }
  KordinModule::StoredValue GetValue(const CavishModule::RemoteValueType&, std::string_view) override { return {}; }
};

// How far remote settings have got when the ads module starts.
enum class RemoteSettings { NotStarted, Failed, Ready };

// Gives the start tests their steps: register the fake, bring remote settings to a chosen outcome,
// start the inventory. The tests call the steps themselves, because their order and absence are
// what several of them check.
class TolvaneStart : public testing::AdsFixture {
 protected:
  // The first call to Instance() creates the dispatcher, so it exists before a test body starts
  // the module. A test that resets the state has to repeat this call.
  TolvaneStart() { Toskel::Utilities::CorvaneMainThreadDispatcher::Instance(); }

  // Keeps the lines logged under "Tolvane", so output of the other modules does not disturb exact
  // comparisons.
  std::vector<Line> Lines() const { return LinesOf(capture, "Tolvane"); }
  bool HasLine(const Line& line) const {
    const std::vector<Line> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void RegisterProbe() { Tolvane::RegisterService(&service); }
  // Without a provider remote settings fail their start with NoService, which the ads module takes
  // as well as a success; with one they wait for consent (switched off here) and are Ready.
  void StartRemoteSettings(RemoteSettings outcome = RemoteSettings::Failed) {
    if (outcome == RemoteSettings::Ready) {
      // The provider has to be registered before Initialize() below, which otherwise fails with
      // NoService.
      Cavish::RegisterService("ProbeRemoteSettings", &remoteSettings);
      // Switched off before the consent manager starts, so that its start finds consent disabled
      // and remote settings need not wait for a user's answer.
      DataUsageConsent::DataUsageConsentManager::Config()->Enabled = false;
      DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
    }
    Cavish::Instance().Initialize();
    // A fatal assertion in a helper leaves the helper alone; the calling test still runs on.
    ASSERT_EQ(Cavish::Instance().Ready(), outcome == RemoteSettings::Ready);
  }
  // The inventory starts from an empty store.
  static void StartInventory() { Fendrel::Instance().Initialize(); }

  // Registered by address, so it lives in the fixture and not in the helper that registers it.
  ProbeRemoteSettings remoteSettings;
  // Both references are bound while the fixture is built. Tests that call FreshState::Reset()
  // fetch the instances again instead of using these.
  Tolvane& module = Tolvane::Instance();
  FakeMediationService& service = FakeMediationService::Instance();
};

// A null registration is ignored without a log line. The second real registration logs the name of
// the service that was kept, which is why OtherMediationService does not appear.
TEST_F(TolvaneStart, TheFirstRegisteredServiceStaysAndEveryRegistrationNamesIt) {
  Tolvane::RegisterService(nullptr);
  EXPECT_EQ(Tolvane::Service(), nullptr);
  FakeMediationService::Inject();  // its hook registers it
  Tolvane::RegisterService(&OtherMediationService::Instance());
  EXPECT_EQ(Tolvane::Service(), &service);
  EXPECT_EQ(Lines(), (std::vector<Line>{Debug("Registering Service: FakeMediationService"),
                                        Debug("Registering Service: FakeMediationService")}));
  // The call reaches the registered service although the module has not been initialized.
  Tolvane::OpenDebugMenu();
  EXPECT_EQ(service.debugMenus, 1);
}

// The missing service is noticed before the module waits for anything: remote settings and the
// inventory are not started here, yet no wait line is logged. The hint to import a service follows
// the failure line.
TEST_F(TolvaneStart, WithoutAServiceItFailsWithNoServiceAndSaysSoAfterReporting) {
  std::vector<R> results;
  module.WhenReady([&](R result) { results.push_back(result); });
  Tolvane::OpenDebugMenu();  // nothing to open
  module.Initialize();
  EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(module.FailureReason(), F::NoService);
  EXPECT_EQ(Lines(), (std::vector<Line>{
                         Info("Initializing..."),
                         Error("Initialization failed with reason: NoService. It took 0 seconds."),
                         Error("There isn't any tolvane service registered. Please import a tolvane service"),
                     }));
}

// Covers the order of the two waits and which states end them. A failed start of remote settings
// lets the module go on just as a successful one does.
TEST_F(TolvaneStart, WaitsForRemoteSettingsThenTheInventoryAndTakesAnyFinalStateOfEither) {
  struct Case {
    const char* name;
    RemoteSettings remoteSettingsBefore;
    bool inventoryBefore;
    std::vector<Line> waits;
  };
  // The wait line depends on readiness at the moment of the check. Remote settings that have
  // already failed are not ready, so the line is logged, although the start then continues at
  // once.
  const Line cavishWait = Warn("Cavish is required for Tolvane. Will continue after Cavish initialization");
  const Line fendrelWait = Warn("Fendrel is required for Tolvane. Will continue after Fendrel initialization");
  const std::vector<Case> cases = {
      {"neither started", RemoteSettings::NotStarted, false, {cavishWait, fendrelWait}},
      {"remote settings ready", RemoteSettings::Ready, false, {fendrelWait}},
      {"remote settings failed, inventory ready", RemoteSettings::Failed, true, {cavishWait}},
      {"both ready", RemoteSettings::Ready, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    FakeMediationService& probe = FakeMediationService::Instance();
    Tolvane::RegisterService(&probe);
    // NotStarted leaves remote settings alone, so the module finds them without a final state.
    if (c.remoteSettingsBefore != RemoteSettings::NotStarted) StartRemoteSettings(c.remoteSettingsBefore);
    if (c.inventoryBefore) StartInventory();
    // Drops the lines of the setup, so the comparison starts at the module's own
    // "Initializing...".
    capture.Clear();

    Tolvane::Instance().Initialize();
    if (c.remoteSettingsBefore == RemoteSettings::NotStarted) {
      EXPECT_EQ(probe.starts, 0) << "waits for remote settings";
      // Uses the default outcome, Failed, so this case also shows that a failure arriving during
      // the wait releases the module.
      StartRemoteSettings();
    }
    if (!c.inventoryBefore) {
      EXPECT_EQ(probe.starts, 0) << "waits for the inventory";
      StartInventory();
    }
    // Exactly one start, whichever path led here. The module then stays in Initializing until the
    // service reports.
    ASSERT_EQ(probe.starts, 1);
    EXPECT_EQ(Tolvane::Instance().State().Value(), R::Initializing);

    probe.report(R::Initialized);
    EXPECT_EQ(Tolvane::Instance().State().Value(), R::Initialized);
    std::vector<Line> expected{Info("Initializing...")};
    expected.insert(expected.end(), c.waits.begin(), c.waits.end());
    expected.push_back(Debug("Initializing Service: FakeMediationService"));
    expected.push_back(Debug("NoAds Status: False"));
    expected.push_back(Info("Initialization completed in 0 seconds."));
    std::vector<Line> lines = LinesOf(capture, "Tolvane");
    // More lines may follow the completion line, so the list is cut to the expected length. The
    // minimum keeps resize() from padding a short list with blank lines.
    lines.resize(std::min(lines.size(), expected.size()));
    EXPECT_EQ(lines, expected);
  }
}

// Both ways of failing end in the same reason and the same last line; they differ in what is
// logged before it.
TEST_F(TolvaneStart, AServiceThatFailsOrThrowsFailsTheModuleWithThirdParty) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "reports a failure");
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    FakeMediationService& probe = FakeMediationService::Instance();
    // Set before the module starts, because the fake throws from inside its own start.
    probe.throwOnStart = throws;
    Tolvane::RegisterService(&probe);
    StartRemoteSettings(RemoteSettings::Ready);
    StartInventory();
    capture.Clear();

    std::vector<R> results;
    Tolvane::Instance().WhenReady([&](R result) { results.push_back(result); });
    Tolvane::Instance().Initialize();
    // A service that throws has no result to report; the module has to settle the failure itself.
    if (!throws) probe.report(R::FailedToInitialize);
    EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
    EXPECT_EQ(Tolvane::Instance().FailureReason(), F::ThirdParty);
    std::vector<Line> expected{Info("Initializing..."), Debug("Initializing Service: FakeMediationService")};
    if (throws) {
      expected.push_back(Error("Error occured while initializing service. "));
      // An exception is logged as its type name followed by its message, in a line of its own
      // after the error line.
      expected.push_back({engine::LogType::Exception, "std::runtime_error: mediation SDK missing"});
    } else {
      expected.push_back(Error("FakeMediationService Service initialization failed."));
    }
    expected.push_back(Error("Initialization failed with reason: ThirdParty. It took 0 seconds."));
    EXPECT_EQ(LinesOf(capture, "Tolvane"), expected);
  }
}

// The id is looked up after the start and compared with TestDeviceIds, and the service starts
// without waiting for it. The verdict's log line needs one more frame than the lookup.
TEST_F(TolvaneStart, TheAdvertisingIdDecidesTheTesterFlagAndTheVerdictIsLoggedAtTheNextDrain) {
  struct Case {
    const char* name;
    os::AdvertisingIdMode mode;
    std::vector<std::string> testDevices;
    bool tester;
    std::string verdict;
  };
  const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
  // The comparison is exact, so the same id in capitals does not match. An id that is missing or
  // empty is invalid before the list counts: the last case lists an empty string and the device is
  // still no tester.
  const std::vector<Case> cases = {
      {"listed", os::AdvertisingIdMode::Available, {"other", id}, true, "Ad ID is in the testers list."},
      {"listed in another case", os::AdvertisingIdMode::Available, {"38400000-8CF0-11BD-B23E-10B96E40000D"}, false,
       "Ad ID isn't in the testers list."},
      {"no list", os::AdvertisingIdMode::Available, {}, false, "Ad ID isn't in the testers list."},
      {"lookup fails", os::AdvertisingIdMode::LookupFails, {id}, false, "Ad ID is invalid."},
      {"empty id", os::AdvertisingIdMode::Empty, {""}, false, "Ad ID is invalid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    os::Phone& phone = os::Phone::Current();
    phone.setAdvertisingId(id);
    phone.setAdvertisingIdMode(c.mode);
    // Filled in after the reset, which would discard it, and before the module starts its lookup.
    Tolvane::Config()->TestDeviceIds = c.testDevices;
    Tolvane::RegisterService(&FakeMediationService::Instance());
    StartRemoteSettings();
    StartInventory();
    capture.Clear();

    Tolvane::Instance().Initialize();
    EXPECT_EQ(FakeMediationService::Instance().starts, 1) << "the service does not wait for the verdict";
    RunFrame();  // the lookup
    RunFrame();  // the verdict's line
    EXPECT_EQ(Tolvane::IsTesterDevice(), c.tester);
    const std::vector<Line> lines = LinesOf(capture, "Tolvane");
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Debug(c.verdict));
  }
}

TEST_F(TolvaneStart, TheNoAdsStateIsReadFromTheInventoryWhenTheServiceIsReady) {
  RegisterProbe();
  StartRemoteSettings();
  StartInventory();
  // The item is owned before the module starts, so no change event can tell the module about it;
  // it has to read the inventory itself.
  Fendrel::AddItem("no_ads", 1);
  module.Initialize();
  EXPECT_FALSE(Tolvane::NoAds()) << "not before the service is ready";
  service.report(R::Initialized);
  EXPECT_TRUE(Tolvane::NoAds());
  EXPECT_TRUE(HasLine(Debug("NoAds Status: True")));

  // The manual switch is meant for a game without the inventory. With the inventory present it
  // logs a warning and does nothing else.
  Tolvane::SetNoAdsActive();
  EXPECT_EQ(Lines().back(),
            Warn("Attempting to set no ads active state when fendrel is available. This will be ignored!"));
}

// Being offline fails the start before the service is touched, but the module keeps watching the
// network and makes a late start by itself.
TEST_F(TolvaneStart, OfflineItFailsWithNoInternetAndStartsLateWhenTheNetworkReturns) {
  RegisterProbe();
  StartRemoteSettings();
  StartInventory();
  SetOnline(false);
  std::vector<R> results;
  module.WhenReady([&](R result) { results.push_back(result); });
  module.Initialize();
  EXPECT_EQ(results, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(module.FailureReason(), F::NoInternet);
  EXPECT_EQ(service.starts, 0);

  bool initialized = false;
  // WhenInitialized waits for a success and so outlasts the failure above, whereas the WhenReady
  // waiter was already served by it.
  module.WhenInitialized([&] { initialized = true; });
  // With the five ad kinds marked as loaded, the return of the network logs no reload lines, so
  // the last two lines compared below are the network changes alone.
  for (testing::FakeAdBase<IAdFullScreen>* ad : {&service.interstitial, &service.rewardedVideo, &service.appOpen}) {
    ad->isLoaded = true;  // nothing to reload when the network returns
  }
  service.banner.isLoaded = service.mrec.isLoaded = true;
  SetOnline(true);
  ASSERT_EQ(service.starts, 1);
  service.report(R::Initialized);
  EXPECT_TRUE(initialized);
  EXPECT_EQ(results.size(), 1u) << "a served WhenReady waiter is not called again";

  // From then on the module follows the network.
  SetOnline(false);
  SetOnline(true);
  const std::vector<Line> lines = Lines();
  // Guards the step back by two from end() in the next check.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<Line>(lines.end() - 2, lines.end()),
            (std::vector<Line>{Debug("Game is OFFLINE"), Debug("Game is ONLINE")}));
  EXPECT_TRUE(HasLine(Info("LateInitializing...")));
  EXPECT_TRUE(HasLine(Info("Late Initialization completed in 0 seconds.")));
}

// The hook adds the debug page but leaves the module unstarted. The page shows the service under
// its own name, and opening the service's debug menu sits behind ExpandOptions.
TEST_F(TolvaneStart, ItsHookAddsThePageWithTheServiceAndTheNoAdsStateAndStartsNothing) {
  RegisterProbe();
  Tolvane::Inject();
  EXPECT_EQ(module.State().Value(), R::NotInitialized) << "the shipped settings leave the start to the start-up chain";
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.Initialize();
  RunFrame();
  std::vector<std::string> rows;
  for (const auto& option : panel.Options()) {
    if (option->category() != "Tolvane") continue;
    // A button has no value to read, so its row is the bare name; other options show name=value.
    rows.push_back(option->name() + (option->kind() == debug::OptionKind::Button ? "" : "=" + option->ReadText()));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Enabled=true", "Ready=false", "State=NotInitialized",
                                            "FailureReason=Unknown", "Initialize", "InitializationDuration=0",
                                            "FakeMediationService=false", "NoAds=false", "ExpandOptions"}));
  ASSERT_NE(panel.Find("Tolvane", "FakeMediationService"), nullptr);
  EXPECT_EQ(panel.Find("Tolvane", "FakeMediationService")->sortPriority(), TolvaneDebugger::kServiceReadyPriority);
  // OpenDebugMenu is not among the rows above; it can be found once this button has been pressed.
  panel.Find("Tolvane", "ExpandOptions")->Press();
  ASSERT_NE(panel.Find("Tolvane", "OpenDebugMenu"), nullptr);
  panel.Find("Tolvane", "OpenDebugMenu")->Press();
  EXPECT_EQ(service.debugMenus, 1);
}

// A reported success first starts the ad controllers, which log their state, and then loads ads in
// a fixed order. Owning no-ads changes which controllers start enabled and which switches count.
TEST_F(TolvaneStart, TheReadyServiceStartsTheControllersThenLoadsWhatTheSwitchesSay) {
  // The cases fill this by position, so reordering the members would silently change what they
  // test.
  struct Switches {
    bool banner, interstitial, interstitialWhileNoAds, appOpen, rewardedVideo, mrec;
  };
  struct Case {
    const char* name;
    bool ownNoAds;
    Switches autoLoad;
    std::vector<std::string> trace;
  };
  const std::string banner = "Tolvane: AutoLoadBannerAfterInit is enabled. Loading banner automatically.";
  const std::string interstitial =
      "Tolvane: AutoLoadInterstitialAfterInit is enabled. Loading interstitial automatically.";
  const std::string whileNoAds =
      "Tolvane: AutoLoadInterstitialAfterInitWhileNoAds is enabled. Loading interstitial automatically while no ads.";
  const std::string appOpen = "Tolvane: AutoLoadAppOpenAfterInit is enabled. Loading app open automatically.";
  const std::string rewarded = "Tolvane: AutoLoadRewardedVideoAfterInit is enabled. Loading rewarded video automatically.";
  const std::string start = "Tolvane: Initializing ads...";
  // The first-session cap of the shipped settings (30 s) from the tests' clock.
  const std::string nextShow = "Tolvane: InterstitialAdNextShowTime is 12/20/2019 00:00:30";
  // The app-open ad's first-session cap (0 s in the shipped settings) when it starts enabled.
  const std::string appOpenNextShow = "Tolvane: AppOpenAdNextShowTime is 12/20/2019 00:00:00";
  // Under no-ads the interstitial still logs its next show time, because it can be loaded through
  // its own no-ads switch. The app-open ad logs that it is disabled in place of its time.
  const std::vector<std::string> disabledUnderNoAds = {start, "Tolvane: Banner is disabled", nextShow,
                                                       "Tolvane: App open is disabled", "Tolvane: Mrec is disabled"};
  // Takes the head by value, so the shared list above is not lengthened from one case to the next.
  auto under = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // With no-ads owned, the ordinary interstitial switch does nothing and the WhileNoAds one loads
  // it; without no-ads it is the other way round. The rewarded video follows its switch in both
  // states, and the MREC switch adds no load to a trace.
  const std::vector<Case> cases = {
      {"the defaults", false, {true, true, false, false, true, false},
       {start, nextShow, appOpenNextShow, banner, "banner.Load", interstitial, "interstitial.Load", rewarded,
        "rewardedVideo.Load"}},
      {"every switch on: no MREC, and the no-ads switch does not count", false, {true, true, true, true, true, true},
       {start, nextShow, appOpenNextShow, banner, "banner.Load", interstitial, "interstitial.Load", appOpen,
        "appOpen.Load", rewarded, "rewardedVideo.Load"}},
      {"every switch off", false, {false, false, false, false, false, false}, {start, nextShow, appOpenNextShow}},
      {"no-ads: only the rewarded video", true, {true, true, false, true, true, true},
       under(disabledUnderNoAds, {rewarded, "rewardedVideo.Load"})},
      {"no-ads with the interstitial switch for it", true, {true, false, true, true, true, false},
       under(disabledUnderNoAds, {whileNoAds, "interstitial.Load", rewarded, "rewardedVideo.Load"})},
      {"no-ads, nothing switched on for it", true, {true, true, false, true, false, false}, disabledUnderNoAds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
    // The switches are copied before StartReady, because the module reads them while it finishes
    // its start.
    config->AutoLoadBannerAfterInit = c.autoLoad.banner;
    config->AutoLoadInterstitialAfterInit = c.autoLoad.interstitial;
    config->AutoLoadInterstitialAfterInitWhileNoAds = c.autoLoad.interstitialWhileNoAds;
    config->AutoLoadAppOpenAfterInit = c.autoLoad.appOpen;
    config->AutoLoadRewardedVideoAfterInit = c.autoLoad.rewardedVideo;
    config->AutoLoadMrecAfterInit = c.autoLoad.mrec;
    capture.Clear();
    StartReady(c.ownNoAds);
    EXPECT_EQ(Tolvane::NoAds(), c.ownNoAds);
    // The trace merges log lines with the calls made on the fake ads, so it also proves that a
    // load follows its own log line.
    EXPECT_EQ(Trace(), c.trace);
  }
}

// Follows the no-ads state while the module runs. Adding the item switches it on once, and a
// removal of whatever item makes the module read the inventory again.
TEST_F(TolvaneStart, TheNoAdsItemTurnsAdsOffOnceAndRemovalsReadTheInventoryAgain) {
  StartReady();
  FakeMediationService& fake = FakeMediationService::Instance();
  fake.banner.isShowing = true;
  capture.Clear();
  // Another item leaves no trace, as the expected list below begins with the no-ads change.
  Fendrel::AddItem("aa-Player-Coin", 5);
  EXPECT_FALSE(Tolvane::NoAds());
  Fendrel::AddItem("no_ads", 1);
  EXPECT_TRUE(Tolvane::NoAds());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Tolvane: Banner is disabled", "banner.Destroy", "mrec.Destroy",
                                               "Tolvane: NoAds: True"}));
  capture.Clear();
  // The inventory now holds two of the item, which is why the removal at the end has to take two
  // to switch no-ads off.
  Fendrel::AddItem("no_ads", 1);
  EXPECT_TRUE(Trace().empty()) << "already on: nothing is destroyed twice";

  // Removing a coin still logs the unchanged state, which is the first "NoAds: True" in the final
  // trace.
  Fendrel::RemoveItem("aa-Player-Coin", 1);
  EXPECT_TRUE(Tolvane::NoAds()) << "an unrelated removal reads the inventory again";
  Fendrel::RemoveItem("no_ads", 2);
  EXPECT_FALSE(Tolvane::NoAds());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Tolvane: NoAds: True", "Tolvane: NoAds: False"}))
      << "nothing reloads when no-ads goes off";
}

TEST_F(TolvaneStart, WithoutANoAdsItemInventoryChangesAreSkipped) {
  // The item has only a getter in use here, so the field is cleared through the reflected table.
  // This happens before the start, so the module runs without an item from the beginning.
  engine::FieldsOf<TolvaneConfig>().Find("_noAdsItem")->Set(*Tolvane::Config(), engine::Json(nullptr));
  ASSERT_EQ(Tolvane::Config()->NoAdsItem(), nullptr);
  StartReady();
  capture.Clear();
  // The inventory does accept the item. The module has nothing to compare it with, so it logs one
  // skip line per change and leaves no-ads off.
  Fendrel::AddItem("no_ads", 1);
  Fendrel::RemoveItem("no_ads", 1);
  EXPECT_FALSE(Tolvane::NoAds());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Tolvane: No Ads item is not defined, skipping ItemAdded",
                                               "Tolvane: No Ads item is not defined, skipping ItemRemoved"}));
}

TEST_F(TolvaneStart, BackOnlineItReloadsTheKindsNeitherLoadedNorShowing) {
  struct Case {
    const char* name;
    bool noAds;
    bool online;
    std::function<void(FakeMediationService&)> arrange;
    std::vector<std::string> trace;
  };
  // Interstitial, app open, MREC and rewarded video are skipped when loaded or showing, but a
  // banner that is showing and not loaded is loaded again. The MREC is reloaded here although the
  // start does not load it. No-ads limits the reload to the rewarded video.
  const std::vector<Case> cases = {
      {"nothing loaded", false, true, [](FakeMediationService&) {},
       {"Tolvane: Game is ONLINE", "Tolvane: Reloading banner after being online", "banner.Load",
        "Tolvane: Reloading interstitial after being online", "interstitial.Load",
        "Tolvane: Reloading app open after being online", "appOpen.Load", "Tolvane: Reloading mrec after being online",
        "mrec.Load", "Tolvane: Reloading rewarded video after being online", "rewardedVideo.Load"}},
      {"loaded or showing; the banner judged by IsLoaded alone", false, true,
       [](FakeMediationService& fake) {
         fake.banner.isShowing = true;
         fake.interstitial.isShowing = true;
         fake.appOpen.isLoaded = true;
         fake.mrec.isShowing = true;
         fake.rewardedVideo.isLoaded = true;
       },
       {"Tolvane: Game is ONLINE", "Tolvane: Reloading banner after being online", "banner.Load"}},
      {"no-ads: the rewarded video alone", true, true, [](FakeMediationService&) {},
       {"Tolvane: Game is ONLINE", "Tolvane: Reloading rewarded video after being online", "rewardedVideo.Load"}},
      {"offline", false, false, [](FakeMediationService&) {}, {"Tolvane: Game is OFFLINE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    StartReady(c.noAds);
    // Moves the network to the opposite state first, so that the call under test is a real change.
    SetOnline(!c.online);
    FakeMediationService& fake = FakeMediationService::Instance();
    // The ads are arranged after that first change, so reloads it may cause do not disturb the
    // state under test.
    c.arrange(fake);
    capture.Clear();
    SetOnline(c.online);
    EXPECT_EQ(Trace(), c.trace);
  }
}

// The next show time becomes the later of its old value and now plus the cap. With a cap of 30 s,
// a show due in 10 s moves to 30 s and one due in 60 s stays; a time 5 s in the past also moves to
// 30 s. A cap of 0 leaves 10 s as it is.
TEST_F(TolvaneStart, ARewardedCloseOnlyEverPushesTheNextInterstitialLater) {
  struct Case {
    int cap;
    int aheadBefore;
    int aheadAfter;
  };
  for (const Case& c : std::vector<Case>{{30, 10, 30}, {30, 60, 60}, {30, -5, 30}, {0, 10, 10}}) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + ", next show in " + std::to_string(c.aheadBefore) + " s");
    FreshState::Reset();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    Tolvane::Config()->RewardedVideoInterstitialCap = c.cap;
    StartReady();
    InterstitialAd& interstitial = Tolvane::Interstitial();
    const auto now = Toskel::Utilities::DateTimeUtility::UtcNow();
    // Set after the start, which gives the interstitial a next show time of its own.
    interstitial.SetNextShowTime(now + std::chrono::seconds(c.aheadBefore));
    FakeMediationService::Instance().rewardedVideo.closed.Emit(false);
    // Allows a millisecond, since the clock may be read again when the close is handled.
    EXPECT_NEAR(std::chrono::duration<double>(interstitial.NextShowTime() - now).count(), c.aheadAfter, 1e-3);
  }
}

// Plays three runs on one store, with FreshState::Reset() standing for the end of a run. What was
// set without the save event is lost with the run; what was saved comes back in the next.
TEST_F(TolvaneStart, TheStoreKeepsItsValuesInMemoryUntilTheSaveEventWhichEndsTheFirstSession) {
  EXPECT_TRUE(Tolvane::FirstSession());
  const auto now = Toskel::Utilities::DateTimeUtility::UtcNow();
  EXPECT_NEAR(std::chrono::duration<double>(Tolvane::Interstitial().NextShowTime() - now).count(), 0, 1e-3)
      << "no stored next show time reads as now";
  StartReady();
  Tolvane::SetCumulativeRevenue(0.25);
  Tolvane::SetInterstitialImpressionCount(3);

  FreshState::Reset();  // a new run that never saved
  EXPECT_TRUE(Tolvane::FirstSession());
  EXPECT_EQ(Tolvane::CumulativeRevenue(), 0.0);

  // The reset took the dispatcher with it, so it is created again before the module starts.
  Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
  StartReady();
  Tolvane::SetCumulativeRevenue(0.25);
  Tolvane::SetInterstitialImpressionCount(3);
  // Saving writes the values and also ends the first session at once, within the same run.
  Toskel::Managers::GlobalEventsManager::Save().Raise();
  EXPECT_FALSE(Tolvane::FirstSession());

  FreshState::Reset();  // the next run
  EXPECT_FALSE(Tolvane::FirstSession());
  // An exact comparison works because 0.25 has an exact binary representation.
  EXPECT_EQ(Tolvane::CumulativeRevenue(), 0.25);
  EXPECT_EQ(Tolvane::InterstitialImpressionCount(), 3);
  // Counters that were not set read as zero even though the store now holds saved values.
  EXPECT_EQ(Tolvane::BannerImpressionCount() + Tolvane::RewardedImpressionCount(), 0);
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
