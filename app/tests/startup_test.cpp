// The game's real start-up, end to end: the load-time hooks, the loading scene and every SDK module
// over the vendor stand-ins, stepped on a virtual clock until the game scene takes over.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "platform/engine/Input.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/base/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/async/Task.h"
#include "platform/os/Notifications.h"
#include "platform/os/Phone.h"
#include "platform/render/tests/MediaFiles.h"
#include "platform/standins/adjust/Adjust.h"
#include "platform/standins/corvane/CorvaneAnalytics.h"
#include "platform/standins/firebase/Analytics.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/usercentrics/Usercentrics.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/LoopbackServer.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/RegulationLookupServices.h"
#include "sdk/consent/views/DetailedConsentView.h"
#include "sdk/privacy/PrivacyPolicyView.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/testing/LogLines.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/crosspromo/tests/CardObjects.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/GameConfig.h"
#include "sdk/startup/gravish/GravishConfig.h"
#include "sdk/startup/gravish/UpdateRequiredPopup.h"
#include "sdk/startup/orchestrator/GameInitializeManager.h"

namespace app {
namespace {

using QuillmoorGames::DataUsageConsent::DataUsageConsentManager;
using QuillmoorGames::DataUsageConsent::UserResponse;
using QuillmoorGames::GameUtilities::Managers::GameInitializeManager;
using QuillmoorGames::Toskel::InitializationResult;
using QuillmoorGames::Toskel::testing::Info;

constexpr double kFrame = 1.0 / 60;

// The chain's modules in the order their start lines must come.
const std::vector<std::string> kChainOrder = {"Ulbrin",   "Fendrel", "Vibrator", "PrivacyPolicy", "DataUsageConsentManager",
                                              "Ondrel",   "Cavish",  "Gravish",  "Wistane",       "Ashveld",
                                              "Tolvane"};

// An empty folder of this test's own: the process id and the test's name tell them apart.
std::filesystem::path FreshFolder(const std::string& prefix) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 (prefix + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  return folder;
}

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    dataDir_ = FreshFolder("sniper-startup-");
    HostOptions options;
    options.dataDir = dataDir_.string();
    host_ = std::make_unique<GameHost>(options);
  }
  ~StartupTest() override {
    host_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  void SetOnline(bool online) {
    auto reachability = online ? os::NetworkReachability::ReachableViaLocalAreaNetwork : os::NetworkReachability::NotReachable;
    os::Phone::Current().OverrideReachability(reachability);
    QuillmoorGames::Toskel::Managers::InternetConnectionManager::SetNetworkReachability(reachability);
  }

  // A new run of the game in a data folder of its own: the last run's engine goes first, as a
  // process would end, then every singleton starts fresh.
  void Relaunch(const std::string& folder, HostOptions options = {}) {
    host_.reset();
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    options.dataDir = (dataDir_ / folder).string();
    host_ = std::make_unique<GameHost>(options);
    finishedCount_ = 0;
  }

  // Starts the game and listens to the orchestrator of the loading scene. A player who answered
  // the consent popup in an earlier run is not asked again; a first run waits at the popup.
  void Start(bool firstRun = false) {
    if (!firstRun) {
      engine::StoredPreferences::Current().SetInt(DataUsageConsentManager::UserConsentKey, int(UserResponse::Yes));
    }
    host_->Start();
    GameInitializeManager* manager = engine::FindFirstOfType<GameInitializeManager>();
    ASSERT_NE(manager, nullptr);
    progress_ = manager->InitializationProgressChanged().Connect([this](float value) { progressValues_.push_back(value); });
    finished_ = manager->InitializationFinished().Connect([this] { ++finishedCount_; });
  }

  // Frames of real time; after each the workers and the vendors' threads have done what was due,
  // so that a loaded machine sees the same answers at the same frames.
  void RunSeconds(double seconds) {
    for (double at = 0; at < seconds; at += kFrame) {
      host_->RunFrame(kFrame);
      engine::Tasks::WaitForWorkers();
      vendor::WaitForCallbacks();
    }
  }

  // Whether the logger `tag` wrote `line` (its text without the application's identifier).
  bool Logged(std::string_view tag, const QuillmoorGames::Toskel::testing::Line& line) const {
    const std::vector<QuillmoorGames::Toskel::testing::Line> lines = QuillmoorGames::Toskel::testing::LinesOf(log_, tag);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // A finger down and up at a screen point.
  void TapScreen(engine::Vector2 point) {
    engine::InputState& input = host_->engine().input();
    input.SetTouches({{0, point, {}, engine::TouchPhase::Began}});
    RunSeconds(kFrame);
    input.SetTouches({{0, point, {}, engine::TouchPhase::Ended}});
    RunSeconds(kFrame);
    input.SetTouches({});
    RunSeconds(kFrame);
  }

  // The chain modules in the order their first start line came.
  std::vector<std::string> ChainStarts() const {
    std::set<std::string> chain(kChainOrder.begin(), kChainOrder.end());
    std::vector<std::string> order;
    for (const engine::LogEntry& entry : log_.entries()) {
      bool start = entry.message.starts_with("Initializing...") || entry.message.starts_with("LateInitializing...");
      if (start && chain.contains(entry.tag) && std::find(order.begin(), order.end(), entry.tag) == order.end()) {
        order.push_back(entry.tag);
      }
    }
    return order;
  }

  bool HandedOver() const {
    return engine::Scenes::GetActiveScene().name() == "Game" &&
           !engine::Scenes::GetSceneByName("Loading").IsValid();
  }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::LogCapture log_;
  std::filesystem::path dataDir_;
  std::unique_ptr<GameHost> host_;
  engine::ScopedConnection progress_, finished_;
  std::vector<float> progressValues_;
  int finishedCount_ = 0;
};

TEST(ShippedScenes, TheLoadingSceneAndTheGameSceneLoadCleanly) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::LogCapture log;
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  engine::Engine engine(settings);
  ASSERT_EQ(engine::Scenes::buildListCount(), 2);
  EXPECT_EQ(engine::Scenes::LoadScene(0).name(), "Loading");
  EXPECT_EQ(engine::Scenes::LoadScene(1).name(), "Game");
  EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 0u);
}

TEST_F(StartupTest, TheModulesStartInChainOrderAndTheGameSceneTakesOver) {
  Start();
  RunSeconds(3);

  EXPECT_EQ(ChainStarts(), kChainOrder);
  GameInitializeManager* manager = engine::FindFirstOfType<GameInitializeManager>();
  ASSERT_NE(manager, nullptr) << "the orchestrator survives the swap";
  EXPECT_EQ(manager->totalSteps(), 13);
  EXPECT_EQ(GameInitializeManager::InitializationProgress(), 12);
  EXPECT_EQ(finishedCount_, 1);
  EXPECT_TRUE(HandedOver());
  ASSERT_FALSE(progressValues_.empty());
  EXPECT_TRUE(std::is_sorted(progressValues_.begin(), progressValues_.end()));
  EXPECT_NEAR(progressValues_.back(), (0.9f + 12) / 13, 1e-4);
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);
  // The loading bar on the log, filling up to just below full before the game scene took over.
  std::vector<std::string> bar;
  for (const std::string& message : log_.messages(engine::LogType::Debug)) {
    if (message.starts_with("Loading bar at ")) bar.push_back(message);
  }
  ASSERT_GE(bar.size(), 3u);
  EXPECT_EQ(bar.back(), "Loading bar at 99.2");
}

// Every module of a run is started once: none says that its start was already under way.
// Every remote key of the shipped modules' settings reaches the remote-settings module before the
// first scene, and the module's settings name a registered provider for each.
TEST_F(StartupTest, EveryRemoteKeyOfTheShippedSettingsIsRegisteredWithAProvider) {
  using QuillmoorGames::CavishModule::Cavish;
  const std::vector<std::string> keys = {
      // the advertising core
      "adsEnabled", "autoLoadBannerAfterInit", "autoShowBannerAfterLoad", "autoLoadInterstitialAfterInit",
      "autoLoadInterstitialAfterInitWhileNoAds", "autoLoadInterstitialAfterClose", "autoLoadRewardedVideoAfterInit",
      "autoLoadRewardedVideoAfterClose", "autoLoadAppOpenAfterInit", "autoLoadAppOpenAfterClose",
      "autoLoadMrecAfterInit", "fullscreenAdWrapperEnabled", "sendEcpmEventsToAdjust", "sendAdRevenueEventsToAdjust",
      "sendCumulativeRevenueEventsToAdjust", "sendEcpmEventsToFirebase", "sendAdRevenueEventsToFirebase",
      "sendCumulativeRevenueEventsToFirebase", "openMediationDebuggerOnTestDevices", "firstInterstitialShowCap",
      "rewardedVideoInterstitialCap", "interstitialShowCap", "firstAppOpenShowCap", "appOpenShowCap",
      "fullscreenAdWrapperIntersBeforeForcedRewarded", "adsTestDevices",
      // start-up settings
      "gameSceneId", "openDebugMenuOnTestDevices", "IsTolvaneInitializationEssential", "IsInternetRequiredForWistane",
      "gameTestDeviceIds",
      // forced update, notifications, cross-promotion
      "gravishEnabled", "forceUpdate", "minimumVersion", "notificationsEnabled", "manualNotificationPermissionRequest",
      "notificationTimeRangeStart", "notificationTimeRangeEnd", "crossPromoEnabled",
      "crossPromoUseLocalVideoWhileDownloading", "crossPromoData",
      // the AppLovin mediation service
      "enableAndroidExtraBannerFeatures", "enableAndroidExtraInterstitialFeatures",
      "enableAndroidExtraRewardedVideoFeatures", "enableIosExtraBannerFeatures", "enableIosExtraInterstitialFeatures",
      "enableIosExtraRewardedVideoFeatures", "androidFastBannerTimeout", "androidBannerPlacement",
      "androidBannerVerticalOffset", "androidFirstInterstitialTimeout", "androidInterstitialForceSwitchInterval",
      "androidFirstRewardedVideoTimeout", "androidRewardedVideoForceSwitchInterval", "iosFastBannerTimeout",
      "iosBannerPlacement", "iosBannerVerticalOffset", "iosFirstInterstitialTimeout",
      "iosInterstitialForceSwitchInterval", "iosFirstRewardedVideoTimeout", "iosRewardedVideoForceSwitchInterval",
      "bannerInitialPollDelay", "bannerRevenuePollInterval", "bannerForceSwitchInterval", "adaptiveBannerEnabled",
      // the game's own
      "showStartMenu", "showMap", "hitRewardShow", "levelIndex", "moreIndex"};
  Start();
  RunSeconds(3);

  const auto& defaults = Cavish::Instance().DefaultRemoteVariables();
  const auto config = Cavish::Config();
  ASSERT_NE(config, nullptr);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(defaults.contains(key)) << "registered";
    auto provider = config->settingProviderMap.find(key);
    ASSERT_NE(provider, config->settingProviderMap.end());
    EXPECT_NE(Cavish::FindService(provider->second), nullptr) << provider->second << " is registered";
  }
}

TEST_F(StartupTest, EveryModuleStartsOnceInARun) {
  Start();
  RunSeconds(3);
  ASSERT_TRUE(HandedOver());
  std::vector<std::string> again;
  for (const engine::LogEntry& entry : log_.entries()) {
    if (entry.message.starts_with("Initialization already started or done!")) again.push_back(entry.tag);
  }
  EXPECT_EQ(again, std::vector<std::string>{});
}

TEST_F(StartupTest, OfflineAtStartTheChainStillEndsAndTheBridgesStartLateWhenTheNetworkReturns) {
  SetOnline(false);
  Start();
  RunSeconds(3);
  EXPECT_EQ(finishedCount_, 1);
  EXPECT_TRUE(HandedOver());
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "App is offline, will initialize again after being online.\n[" +
                                                        engine::Application::identifier() + "]"));

  SetOnline(true);
  RunSeconds(3);
  std::set<std::string> late;
  for (const engine::LogEntry& entry : log_.entries()) {
    if (entry.message.starts_with("LateInitializing...")) late.insert(entry.tag);
  }
  EXPECT_TRUE(late.contains("Firebase Bridge"));
  EXPECT_TRUE(late.contains("Gravish"));
}

TEST_F(StartupTest, AnUpdatePopupHoldsStartUpUntilSkippedOrForEverWhenForced) {
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "forced update" : "soft update");
    Relaunch(forced ? "forced" : "soft");
    auto gravish = QuillmoorGames::Toskel::QVUtility::LoadConfig<QuillmoorGames::GravishModule::GravishConfig>();
    ASSERT_TRUE(gravish);
    gravish->minimumVersion = "9.0.0";
    gravish->forceUpdate = forced;
    Start();
    RunSeconds(3);
    EXPECT_NE(engine::FindFirstOfType<QuillmoorGames::GravishModule::UpdateRequiredPopup>(), nullptr);
    EXPECT_EQ(finishedCount_, 0);

    host_->engine().input().TapKey(engine::KeyCode::Escape);
    RunSeconds(3);
    EXPECT_EQ(finishedCount_, forced ? 0 : 1);
    EXPECT_EQ(HandedOver(), !forced);
  }
}

TEST_F(StartupTest, TheAdsStepCountsEitherWayWhetherOrNotTheAdsModuleIsEssential) {
  for (bool essential : {true, false}) {
    SCOPED_TRACE(essential ? "ads essential" : "ads not essential");
    Relaunch(essential ? "essential" : "optional");
    auto config = QuillmoorGames::Toskel::QVUtility::LoadConfig<QuillmoorGames::GameUtilities::Models::GameConfig>();
    ASSERT_TRUE(config);
    config->IsTolvaneInitializationEssential = essential;
    Start();
    RunSeconds(3);
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), 12);
    EXPECT_EQ(finishedCount_, 1);
    EXPECT_TRUE(HandedOver());
  }
}

// A notification the game scheduled falls due, shows, and the player taps it: the event its data
// names reaches each started analytics vendor once per tap, however often the app pauses after.
// The cross-promotion end to end: the remote promotion data names images on a loopback server; the
// start caches them, a card placed in the game scene shows the promotion with one impression, and
// the next start downloads nothing.
TEST_F(StartupTest, RemotePromotionsAreCachedAtStartShownOnACardAndNotFetchedAgainNextStart) {
  using QuillmoorGames::AshveldModule::Ashveld;
  engine::web::testing::LoopbackServer server;
  const std::vector<std::uint8_t> png = engine::render::testing::PngBytes(16, 8, 40);
  server.Route("/heist-hr.png", 200, "image/png", std::string(png.begin(), png.end()));
  server.Route("/heist-lr.png", 200, "image/png", std::string(png.begin(), png.end()));
  server.Route("/impression", 200, "text/plain", "");
  const engine::Json promotions = {
      {"PinnedPromoId", "heist"},
      {"Promos",
       {{"heist",
         {{"title", "Heist"}, {"clickUrl", "https://store.example/heist"}, {"impressionUrl", server.Url("/impression")},
          {"localImagePath", "CrossPromo/Fallback"}, {"hrImages", {server.Url("/heist-hr.png")}}, {"mrImages", engine::Json::array()},
          {"lrImages", {server.Url("/heist-lr.png")}}, {"videoUrl", ""}, {"remoteVideoExtension", ""},
          {"localVideoPath", ""}, {"iosAppID", 0}, {"iosDeeplinkUrl", ""}}}}}};
  auto asked = [&server](const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == path;
    return count;
  };
  auto runUntil = [this](const std::function<bool()>& done) {
    for (int frame = 0; frame < 600 && !done(); ++frame) {
      RunSeconds(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };

  auto startOver = [&] {
    Relaunch("promotions");  // every run in one data folder
    engine::Json behaviour = vendor::LoadBehaviour(vendor::kFirebase);
    behaviour["remoteConfig"]["values"]["crossPromoData"] = promotions;
    ASSERT_TRUE(vendor::WriteBehaviour(vendor::kFirebase, behaviour));
    Start();
    runUntil([&] { return Ashveld::Instance().Ready() && HandedOver(); });
    ASSERT_TRUE(Ashveld::Instance().Ready());
    EXPECT_TRUE(HandedOver());
    EXPECT_EQ(asked("/heist-hr.png"), 1u);
    EXPECT_EQ(asked("/heist-lr.png"), 1u);
    const auto& images = Ashveld::ModuleDataInUse().images;
    EXPECT_EQ(images.size(), 2u);
    for (const auto& [url, file] : images) EXPECT_TRUE(std::filesystem::exists(file)) << url;
  };

  {
    SCOPED_TRACE("the first start caches the images");
    startOver();
    QuillmoorGames::AshveldModule::testing::CardObjects shown;
    shown.card->SetShowPinnedPromo(true);
    shown.card->SetResolution(QuillmoorGames::AshveldModule::Models::Resolution::LowResolution);
    shown.Enable();
    runUntil([&] { return asked("/impression") >= 1; });
    EXPECT_TRUE(shown.content.activeSelf());
    EXPECT_EQ(shown.title->text(), "Heist");
    ASSERT_TRUE(shown.raw->textureObject());
    EXPECT_EQ(shown.raw->textureObject()->width(), 16) << "the cached image, decoded";
    RunSeconds(0.5);
    EXPECT_EQ(asked("/impression"), 1u);
  }
  {
    SCOPED_TRACE("the next start fetches nothing");
    startOver();
  }
}

class NotificationTapTest : public StartupTest {
 protected:
  NotificationTapTest() {
    // Midday on the device, so the delivery falls inside the day's window whatever the real hour.
    clock_.Set(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15} + std::chrono::hours(12));
    host_->engine().SetClock(&clock_);
  }
  ~NotificationTapTest() override { host_->engine().SetClock(nullptr); }

  struct Counts {
    std::size_t firebase = 0, attribution = 0, engineVendor = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
  };
  // How often each vendor stand-in was sent the catalogue event `key`.
  static Counts Sent(const std::string& key) {
    const auto catalogue = QuillmoorGames::OndrelModule::Ondrel::Config();
    const QuillmoorGames::OndrelModule::Models::AnalyticsEvent& event = catalogue->events.at(key);
    Counts counts;
    for (const auto& logged : vendor::firebase::FirebaseAnalytics::events()) counts.firebase += logged.name == event.token;
    for (const auto& tracked : vendor::adjust::Adjust::trackedEvents()) {
      counts.attribution += tracked.EventToken == event.adjustToken();
    }
    for (const auto& sent : vendor::corvane::CorvaneAnalytics::sentEvents()) counts.engineVendor += sent.name == key;
    return counts;
  }
  // Schedules the notification a minute ahead, lets the device clock pass it and taps it.
  void DeliverAndTap(int id, const std::string& data) {
    using namespace QuillmoorGames::WistaneModule;
    Wistane::GetBuilder()->WithId(id).WithExtraData(data).WithDeliveryDelay(Models::Minutes(1))->Build();
    clock_.Advance(std::chrono::minutes(2));
    RunSeconds(0.1);
    ASSERT_TRUE(os::PhoneNotifications::Current().Tap(id));
    RunSeconds(0.1);
  }

  engine::ManualDeviceClock clock_;
};

TEST_F(NotificationTapTest, EachTapSendsItsEventToEveryVendorOnce) {
  using QuillmoorGames::WistaneModule::Wistane;
  Start();
  RunSeconds(3);
  ASSERT_EQ(Wistane::Instance().State().Value(), QuillmoorGames::Toskel::InitializationResult::Initialized);
  EXPECT_EQ(os::PhoneNotifications::Current().promptsShown(), 1);

  // The game ships no notification event; any event of the catalogue shows the road.
  const std::string key = "ad_shown";
  const Counts before = Sent(key);
  DeliverAndTap(1, R"({"Name":"ad_shown"})");
  for (int change = 0; change < 3; ++change) {
    host_->engine().SetApplicationPaused(true);
    RunSeconds(0.05);
    host_->engine().SetApplicationPaused(false);
    RunSeconds(0.05);
  }
  EXPECT_EQ(Sent(key), (Counts{before.firebase + 1, before.attribution + 1, before.engineVendor + 1}));

  DeliverAndTap(2, R"({"Name":"ad_shown"})");
  EXPECT_EQ(Sent(key), (Counts{before.firebase + 2, before.attribution + 2, before.engineVendor + 2}));
}

// ---- consent on a first run ----

// Where the default consent popup's OK button stands on the 1080 x 1920 screen.
constexpr engine::Vector2 kConsentOk{540, 540};

// The screen point of the middle of the link `id` of a text on a screen canvas.
engine::Vector2 LinkPoint(const engine::ui::Text& text, const std::string& id) {
  for (const engine::ui::TextLink& link : text.links()) {
    if (link.id != id) continue;
    const engine::ui::Rect box = text.CharacterBoxes()[std::size_t(link.firstCharacter + link.length / 2)];
    const engine::Vector3 world = text.transform().TransformPoint({box.center().x, box.center().y, 0});
    return {world.x, world.y};
  }
  ADD_FAILURE() << "no link " << id << " in " << text.text();
  return {};
}

// Outside any regulated area (the shipped lookup has no host: Safe), a first run shows the default
// popup and waits; its links open the policies over it, and its OK stores the answer, plays the
// closing clip and lets the start-up go on.
TEST_F(StartupTest, AFirstRunWaitsAtTheConsentPopupUntilItsOkIsTapped) {
  using QuillmoorGames::DataUsageConsent::DetailedConsentView;
  using QuillmoorGames::PrivacyPolicyPopup::PrivacyPolicyView;
  Start(/*firstRun=*/true);
  RunSeconds(3);
  DetailedConsentView* popup = engine::FindFirstOfType<DetailedConsentView>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(finishedCount_, 0);
  EXPECT_EQ(DataUsageConsentManager::Instance().State().Value(), InitializationResult::Initializing);
  EXPECT_TRUE(Logged("DataUsageConsentManager", Info("Waiting for the player's answer at the default popup...")));
  EXPECT_EQ(popup->thanksForDownloadingText->text(), "Thanks for downloading " + engine::Application::productName() + "!");
  const engine::ui::Text& consent = *popup->consentText;
  ASSERT_EQ(consent.links().size(), 2u) << consent.text();
  std::array<engine::Vector3, 4> ok = popup->okButton->sceneObject().FindComponent<engine::ui::RectTransform>()->GetWorldCorners();
  EXPECT_EQ((engine::Vector2{(ok[0].x + ok[2].x) / 2, (ok[0].y + ok[2].y) / 2}), kConsentOk);

  // Each link opens its text over the popup; closed again, the popup is still there.
  struct Link {
    const char* id;
    const char* title;
  };
  for (const Link& link : {Link{"privacy", "Privacy Policy"}, Link{"terms", "Terms & Conditions"}}) {
    SCOPED_TRACE(link.id);
    TapScreen(LinkPoint(consent, link.id));
    PrivacyPolicyView* shown = engine::FindFirstOfType<PrivacyPolicyView>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title->text(), link.title);
    EXPECT_TRUE(engine::ui::PointerRouter::Click(shown->closeButton->sceneObject()));
    RunSeconds(1);
    EXPECT_EQ(engine::FindFirstOfType<PrivacyPolicyView>(), nullptr);
    EXPECT_EQ(engine::FindFirstOfType<DetailedConsentView>(), popup);
  }
  // Between the links (on the "and" after the first), a tap opens nothing.
  const std::size_t gap = consent.plainText().find(" and our ") + 2;
  ASSERT_LT(gap, consent.plainText().size()) << consent.plainText();
  const engine::ui::Rect gapBox = consent.CharacterBoxes()[gap];
  const engine::Vector3 between = consent.transform().TransformPoint({gapBox.center().x, gapBox.center().y, 0});
  TapScreen({between.x, between.y});
  EXPECT_EQ(engine::FindFirstOfType<PrivacyPolicyView>(), nullptr);
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Unknown);

  // OK: the answer is stored at once, the closing clip plays, and its end dismisses the popup.
  TapScreen(kConsentOk);
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);
  EXPECT_EQ(engine::FindFirstOfType<DetailedConsentView>(), popup) << "still closing";
  RunSeconds(0.3);
  EXPECT_EQ(engine::FindFirstOfType<DetailedConsentView>(), nullptr);
  EXPECT_EQ(DataUsageConsentManager::Instance().State().Value(), InitializationResult::Initialized);
  RunSeconds(3);
  EXPECT_EQ(finishedCount_, 1);
  EXPECT_TRUE(HandedOver());
}

// A first run played from an input script on the virtual clock: its tap on OK answers the consent
// popup as the finger would, and the seed asked for is the engine's and is on the log.
TEST_F(StartupTest, AScriptedTapAnswersTheConsentPopupOfAFirstRunOnTheVirtualClock) {
  HostOptions options;
  options.virtualClock = true;
  options.seed = 4242;
  std::string problem;
  options.input = engine::InputScript::Parse("2.5 down 540 540\n2.55 up\n", &problem);
  ASSERT_TRUE(options.input) << problem;
  Relaunch("scripted", options);
  Start(/*firstRun=*/true);
  for (int frame = 0; frame < 60 * 2; ++frame) host_->RunVirtualFrame();
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Unknown) << "before the tap";
  ASSERT_NE(engine::FindFirstOfType<QuillmoorGames::DataUsageConsent::DetailedConsentView>(), nullptr);
  for (int frame = 0; frame < 60 * 5 && !HandedOver(); ++frame) host_->RunVirtualFrame();
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);
  EXPECT_TRUE(HandedOver());
  EXPECT_EQ(engine::RandomNumbers::Get().seed(), 4242u);
  EXPECT_TRUE(log_.Contains(engine::LogType::Info, "Random seed 4242, on the virtual clock"));
  EXPECT_TRUE(log_.Contains(engine::LogType::Info, "Input from a script of 2 events"));
}

// In the European area (the lookup answers "gdpr") the consent platform asks to collect consent:
// its first layer is shown instead of the default popup, and once the player has closed it the
// queries answer from the platform's consents and TC string.
TEST_F(StartupTest, InTheEuropeanAreaTheConsentPlatformsFirstLayerAsksAndItsAnswersAreUsed) {
  using QuillmoorGames::DataUsageConsent::CorvaneRegulationLookupService;
  engine::web::testing::LoopbackServer server{engine::web::testing::Scheme::Https};
  server.Route(CorvaneRegulationLookupService::Path, 200, "application/json", R"({"identifier":"gdpr"})");
  engine::web::WebClient::Current().setCaFile(server.caFile());
  auto lookup = std::dynamic_pointer_cast<CorvaneRegulationLookupService>(
      DataUsageConsentManager::Config()->DataRegulationLookupService.get());
  ASSERT_TRUE(lookup);
  lookup->Host = "127.0.0.1:" + std::to_string(server.port());

  Start(/*firstRun=*/true);
  // The lookup's answer comes over a real socket: short frames with a little wall time each, far
  // inside the lookup's time limit.
  for (int frame = 0; frame < 3000 && !log_.ContainsFragment("User Area: "); ++frame) {
    host_->RunFrame(1.0 / 600);
    engine::Tasks::WaitForWorkers();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(Logged("DataUsageConsentManager", Info("User Area: EuropeEconomicArea")));
  ASSERT_EQ(server.requests().size(), 1u);
  RunSeconds(2);
  EXPECT_TRUE(Logged("DUCM - Usercentrics", Info("Showing first layer...")));
  EXPECT_EQ(finishedCount_, 0) << "the player has the first layer before them";
  RunSeconds(4);  // the stand-in's player closes it after 3 s
  EXPECT_TRUE(Logged("DUCM - Usercentrics", Info("First layer closed.")));
  EXPECT_EQ(engine::FindFirstOfType<QuillmoorGames::DataUsageConsent::DetailedConsentView>(), nullptr);
  EXPECT_EQ(DataUsageConsentManager::Instance().State().Value(), InitializationResult::Initialized);
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);

  const engine::Json choice = vendor::LoadBehaviour(vendor::usercentrics::kUsercentrics)["firstLayer"]["choice"];
  ASSERT_FALSE(choice["consents"].empty());
  for (const engine::Json& consent : choice["consents"]) {
    const std::string id = consent["templateId"].get<std::string>();
    SCOPED_TRACE(id);
    EXPECT_EQ(DataUsageConsentManager::GetConsent(id), consent["status"].get<bool>() ? UserResponse::Yes : UserResponse::No);
  }
  EXPECT_EQ(DataUsageConsentManager::GetConsent("not-a-template"), UserResponse::Unknown);
  EXPECT_EQ(DataUsageConsentManager::GetConsent(755, {1, 3, 4, 7, 9, 10}), UserResponse::Yes);
  RunSeconds(3);
  EXPECT_EQ(finishedCount_, 1);
  EXPECT_TRUE(HandedOver());
}

// ---- the host as a user meets it ----

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    root_ = FreshFolder("sniper-host-");
    std::filesystem::create_directories(root_);
  }
  ~HostTest() override {
    std::error_code ignored;
    std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  HostOptions Options(const std::filesystem::path& dataDir) const {
    HostOptions options;
    options.dataDir = dataDir.string();
    return options;
  }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::LogCapture log_;
  std::filesystem::path root_;
};

TEST_F(HostTest, EachRunStartsAFreshLogAndKeepsTheOneBefore) {
  const std::filesystem::path data = root_ / "data";
  {
    GameHost host(Options(data));
    engine::Log::Info("Test", "first run");
  }
  QuillmoorGames::Toskel::testing::FreshState::Reset();
  {
    GameHost host(Options(data));
    engine::Log::Info("Test", "second run");
  }
  const std::string log = ReadFile(data / "engine.log");
  const std::string before = ReadFile(data / "engine-prev.log");
  EXPECT_NE(log.find("Test: second run"), std::string::npos);
  EXPECT_EQ(log.find("first run"), std::string::npos);
  EXPECT_NE(before.find("Test: first run"), std::string::npos);
  EXPECT_EQ(before.find("second run"), std::string::npos);
}

TEST_F(HostTest, ADataFolderThatCantBeMadeOrIsNoFolderIsAnErrorNamingIt) {
  std::ofstream(root_ / "file") << "not a folder";
  struct Case {
    const char* name;
    std::filesystem::path path;
    const char* problem;
  };
  const Case cases[] = {
      {"a file", root_ / "file", "it is not a folder"},
      {"under a file", root_ / "file" / "data", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    const DataFolder folder = ResolveDataDir(c.path.string());
    EXPECT_FALSE(folder.usable);
    EXPECT_FALSE(folder.problem.empty());
    if (c.problem) {
      EXPECT_EQ(folder.problem, c.problem);
    }
    EXPECT_EQ(RunGame(Options(c.path)), kExitDataFolder);
    const std::vector<std::string> errors = log_.messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The data folder " + c.path.string() + " can't be used (" + folder.problem +
                             "); nothing is read or saved");
    QuillmoorGames::Toskel::testing::FreshState::Reset();
  }
}

// A folder that can be read but not written: the saved game is read, the game says once that
// nothing will be saved, and the folder is left as it was.
TEST_F(HostTest, AReadOnlyDataFolderIsReadAndNothingIsSaved) {
  const std::filesystem::path data = root_ / "data";
  {
    GameHost host(Options(data));
    engine::StoredPreferences::Current().SetInt("Coins", 120);
  }
  QuillmoorGames::Toskel::testing::FreshState::Reset();
  std::filesystem::permissions(data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (ResolveDataDir(data.string()).writable) GTEST_SKIP() << "this user may write into a read-only folder";
  const std::string prefsBefore = ReadFile(data / engine::StoredPreferences::kFileName);
  log_.Clear();
  {
    GameHost host(Options(data));
    EXPECT_EQ(engine::StoredPreferences::Current().GetInt("Coins"), 120);
    engine::StoredPreferences::Current().SetInt("Coins", 5);
    EXPECT_FALSE(engine::StoredPreferences::Current().Save());
  }
  EXPECT_EQ(log_.messages(engine::LogType::Warning),
            std::vector<std::string>{"The data folder " + data.string() +
                                     " is read-only: the saved game is read, but nothing will be saved this run"});
  EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(ReadFile(data / engine::StoredPreferences::kFileName), prefsBefore);
}

TEST(Seed, IsAnUnsignedThirtyTwoBitWholeNumberAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> seed;
  };
  const Case cases[] = {{"0", 0u}, {"4294967295", 4294967295u}, {"4294967296", std::nullopt}, {"-1", std::nullopt},
                        {"12x", std::nullopt}, {"", std::nullopt}, {" 3", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseSeed(c.text), c.seed);
  }
}

TEST(FrameCount, IsAWholeNumberAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<long long> frames;
  };
  const Case cases[] = {
      {"12", 12},      {"0", 0},         {"-1", -1},         {"12abc", std::nullopt}, {"1e3", std::nullopt},
      {" 5", std::nullopt}, {"5 ", std::nullopt}, {"+5", std::nullopt}, {"", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFrameCount(c.text), c.frames);
  }
}

}  // namespace
}  // namespace app
