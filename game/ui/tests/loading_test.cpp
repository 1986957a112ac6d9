// The loading scene as the game ships it: the bar following the start-up orchestrator (driven by
// probe modules) on a virtual clock, the tester check after the ads module, the memory release on
// resume and focus, the SDK's image bar and the splash managers. The shipped game scene holds the
// gameplay layer, which these tests do not link: the loading scene hands over to a plain game scene
// beside it (the app's tests hand over to the shipped one).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/UIModule.h"
#include "game/ui/loading/ForceOfferUpdate.h"
#include "game/ui/loading/GameInitializer.h"
#include "game/ui/loading/SplashManagers.h"
#include "platform/debug/OptionsPanel.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Scenes.h"
#include "platform/os/Phone.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/corvane/CorvaneServices.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/orchestrator/GameInitializeManager.h"
#include "sdk/startup/orchestrator/SplashUIManager.h"
#include "sdk/startup/tests/ChainProbe.h"

namespace {

using QuillmoorGames::GameUtilities::Managers::ChainModule;
using QuillmoorGames::GameUtilities::Managers::GameInitializeManager;
using QuillmoorGames::GameUtilities::Managers::StartupChain;
using QuillmoorGames::GameUtilities::Managers::testing::Probe;
using QuillmoorGames::Toskel::InitializationResult;
using QuillmoorGames::Toskel::testing::SdkRun;
using QuillmoorGames::Toskel::testing::TestApplication;

constexpr double kFrame = 1.0 / 60;

// One run of the shipped loading scene from the test's content folder, in the test's data folder,
// the chain on probes.
class LoadingRun : public SdkRun {
 public:
  explicit LoadingRun(const std::string& folder) : SdkRun(TestApplication(folder + "/content", {}, folder + "/data")) {
    QuillmoorGames::Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    SetOnline(true);
  }

  // The loading scene with its orchestrator on the probes; the test listens to its progress.
  void Boot() {
    engine::Scenes::LoadScene(0);
    manager = engine::FindFirstOfType<GameInitializeManager>();
    ASSERT_NE(manager, nullptr);
    auto* initializer = engine::FindFirstOfType<Controller::GameInitializer>();
    ASSERT_NE(initializer, nullptr);
    slider = initializer->loading;
    ASSERT_TRUE(slider.get());
    StartupChain chain;
    for (ChainModule* module : {&chain.ulbrin, &chain.playerData, &chain.fendrel, &chain.vibrator, &chain.privacyPolicy,
                                &chain.consent, &chain.ondrel, &chain.cavish, &chain.gravish, &chain.wistane,
                                &chain.ashveld}) {
      *module = probes[module == &chain.ulbrin ? "Ulbrin" : "other"].Module();
    }
    chain.tolvane = probes["Tolvane"].Module();
    chain.startTracking = [](const std::string&) {};
    chain.stopTracking = [](const std::string&, const std::string&) {};
    manager->SetChain(std::move(chain));
  }

  // Frames of real time, each followed by whatever the vendors' threads had due.
  void Run(double seconds) {
    for (double at = 0; at + 1e-9 < seconds; at += kFrame) {
      Advance(kFrame);
      engine.RunFrame(kFrame);
      vendor::WaitForCallbacks();
    }
  }

  std::map<std::string, Probe> probes;
  GameInitializeManager* manager = nullptr;
  engine::Ref<engine::ui::Slider> slider;  // gone with the loading scene
};

class LoadingTest : public ::testing::Test {
 protected:
  // The shipped content with the shipped loading scene and a game scene of one plain object.
  LoadingTest() {
    char pattern[] = "/tmp/loading_test_XXXXXX";
    folder_ = mkdtemp(pattern);
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(SNIPER_SOURCE_DIR) / "content";
    const fs::path content = fs::path(folder_) / "content";
    fs::create_directories(content / "Scenes");
    fs::create_directories(fs::path(folder_) / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "Scenes") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    }
    for (const char* name : {"BuildList.json", "Loading.json"}) {
      fs::copy_file(shipped / "Scenes" / name, content / "Scenes" / name);
    }
    std::ofstream(content / "Scenes" / "Game.json") << R"({ "objects": [ { "name": "Game" } ] })";
  }
  ~LoadingTest() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

// The bar stays where it was until the vendor's services have answered (or the shared timeout ran
// out), and from then on shows every progress value times 100, keeping just below full at the end.
TEST_F(LoadingTest, TheBarFollowsStartUpOnceTheVendorServicesHaveAnswered) {
  struct Case {
    const char* name;
    nlohmann::json behaviour;  // the services' start
    double answeredAt;         // seconds after the scene loaded when the bar begins to follow
    const char* line;          // the line that says why, if any
  };
  const std::vector<Case> cases = {
      {"answered before any progress", {{"result", "succeed"}, {"thread", "main"}}, 0, nullptr},
      {"answered after the first progress", {{"result", "succeed"}, {"delaySeconds", 1.0}, {"thread", "main"}}, 1.0,
       nullptr},
      {"failed", {{"result", "fail"}, {"message", "no project"}, {"delaySeconds", 1.0}, {"thread", "main"}}, 1.0,
       "The engine vendor's services did not start: no project"},
      {"never answers", {{"result", "succeed"}, {"delaySeconds", 60.0}, {"thread", "main"}}, 10.0,
       "The engine vendor's services did not start in time; the loading bar follows start-up without them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadingRun run(folder_);
    ASSERT_TRUE(vendor::WriteBehaviour(vendor::kCorvane, {{"initialize", c.behaviour}}));
    run.probes["Tolvane"].reportAtStart = false;  // start-up waits for the ads module, so progress keeps coming
    run.Boot();
    std::vector<float> raised;
    engine::ScopedConnection progress =
        run.manager->InitializationProgressChanged().Connect([&](float value) { raised.push_back(value); });

    double at = 0;
    for (; at + 1e-9 < c.answeredAt - 0.1; at += kFrame) {
      run.Run(kFrame);
      ASSERT_EQ(run.slider.get()->value(), 0) << "not following yet at " << at;
    }
    ASSERT_FALSE(c.answeredAt > 0 && raised.empty()) << "progress was raised before the bar followed";
    run.Run(c.answeredAt - at + 0.5);
    ASSERT_FALSE(raised.empty());
    EXPECT_FLOAT_EQ(run.slider.get()->value(), raised.back() * 100);

    float atFinish = -1;
    engine::ScopedConnection finished =
        run.manager->InitializationFinished().Connect([&] { atFinish = run.slider.get()->value(); });
    run.probes["Tolvane"].Report(InitializationResult::Initialized);
    run.Run(1.0);
    EXPECT_EQ(engine::Scenes::GetActiveScene().name(), "Game");
    EXPECT_NEAR(atFinish, (0.9f + 12) / 13 * 100, 1e-3) << "about 99.2, never full";
    EXPECT_TRUE(run.capture.ContainsFragment("Loading bar at 99.2"));
    if (c.line) {
      EXPECT_TRUE(run.capture.ContainsFragment(c.line)) << c.line;
    }
  }
}

// Coming back from a pause and gaining focus each give memory back once; pausing and losing focus
// do nothing.
TEST_F(LoadingTest, ResumeAndFocusEachReleaseMemoryOnce) {
  LoadingRun run(folder_);
  run.Boot();
  // (memory released, assets unloaded) so far.
  auto releases = [&] {
    std::pair<long, long> counts;
    for (const engine::LogEntry& entry : run.capture.entries()) {
      if (entry.type != engine::LogType::Debug || entry.tag != "Memory") continue;
      if (entry.message == "Released unused memory") ++counts.first;
      if (entry.message.starts_with("Unloaded ") && entry.message.ends_with(" unreferenced assets")) ++counts.second;
    }
    return counts;
  };
  struct Step {
    const char* name;
    void (engine::Engine::*change)(bool);
    bool value;
    long expected;  // releases so far
  };
  const std::vector<Step> steps = {{"paused", &engine::Engine::SetApplicationPaused, true, 0},
                                   {"resumed", &engine::Engine::SetApplicationPaused, false, 1},
                                   {"focus lost", &engine::Engine::SetApplicationFocused, false, 1},
                                   {"focus back", &engine::Engine::SetApplicationFocused, true, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    (run.engine.*step.change)(step.value);
    EXPECT_EQ(releases(), std::make_pair(step.expected, step.expected));
  }
}

// On a tester device the debug options panel opens once the ads module is ready; when the module
// fails (no mediation service), it stays shut even on a listed device.
TEST_F(LoadingTest, TheDebugPanelOpensOnATesterDeviceOnceTheAdsModuleIsReady) {
  using QuillmoorGames::TolvaneModule::Tolvane;
  using QuillmoorGames::TolvaneModule::testing::FakeMediationService;
  for (bool serviceRegistered : {true, false}) {
    SCOPED_TRACE(serviceRegistered ? "the ads module starts" : "the ads module fails");
    LoadingRun run(folder_);
    os::Phone::Current().setAdvertisingId("tester-1");
    auto config = Tolvane::Config();
    ASSERT_NE(config, nullptr);
    config->TestDeviceIds = {"tester-1"};
    run.probes["Tolvane"].reportAtStart = false;  // the loading scene stays
    run.Boot();
    run.Run(0.5);
    if (serviceRegistered) Tolvane::RegisterService(&FakeMediationService::Instance());
    QuillmoorGames::CavishModule::Cavish::Instance().Initialize();
    QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
    Tolvane::Instance().Initialize();
    run.Run(0.5);
    EXPECT_FALSE(debug::OptionsPanel::Instance().isInitialized()) << "not before the module is ready";
    if (serviceRegistered) FakeMediationService::Instance().report(InitializationResult::Initialized);
    run.Run(0.5);
    EXPECT_EQ(Tolvane::Instance().Ready(), serviceRegistered);
    EXPECT_EQ(debug::OptionsPanel::Instance().isInitialized(), serviceRegistered);
  }
}

// The SDK's own bar fills an image from 0 to 1 with the hidden enter button, and lets go at the end.
TEST_F(LoadingTest, TheImageBarFillsWithTheProgressAndTheEnterButtonStaysHidden) {
  using QuillmoorGames::GameUtilities::Managers::SplashUIManager;
  LoadingRun run(folder_);
  run.probes["Tolvane"].reportAtStart = false;
  run.Boot();
  engine::SceneObject enter = engine::SceneObject::Create("Enter");
  auto* button = enter.AddComponent<engine::ui::Button>();
  auto* image = engine::SceneObject::Create("Bar").AddComponent<engine::ui::Image>();
  engine::SceneObject splash = engine::SceneObject::Create("Splash");
  splash.SetActive(false);
  auto* bar = splash.AddComponent<SplashUIManager>();
  bar->_enterButton = button;
  bar->_loadingBar = image;
  splash.SetActive(true);
  EXPECT_EQ(image->fillAmount(), 0);
  EXPECT_FALSE(enter.activeSelf());
  float last = 0;
  engine::ScopedConnection progress = run.manager->InitializationProgressChanged().Connect([&](float value) { last = value; });
  run.Run(1.0);
  ASSERT_GT(last, 0);
  EXPECT_FLOAT_EQ(image->fillAmount(), last);
  float atFinish = -1;
  bool enterShown = true;
  engine::ScopedConnection finished = run.manager->InitializationFinished().Connect([&] {
    atFinish = image->fillAmount();
    enterShown = enter.activeSelf();
  });
  run.probes["Tolvane"].Report(InitializationResult::Initialized);
  run.Run(1.0);
  EXPECT_NEAR(atFinish, (0.9f + 12) / 13, 1e-4);
  EXPECT_FALSE(enterShown);
}

// The splash managers: the consent popup's callback comes at once; without the update popup in the
// registry, an Error line and nothing else; with it, the popup takes the close action and opens.
TEST_F(LoadingTest, TheConsentPopupClosesAtOnceAndTheUpdatePopupNeedsItsScreen) {
  LoadingRun run(folder_);
  int consentClosed = 0;
  Managers::SplashUIManager::Instance()->ShowGDPRPopup([&] { ++consentClosed; });
  EXPECT_EQ(consentClosed, 1);

  int updateClosed = 0;
  Managers::SplashUIManager::Instance()->OpenUpdatePopup([&] { ++updateClosed; });
  EXPECT_TRUE(run.capture.Contains(engine::LogType::Error,
                                   "[SplashUIManager] The splash screens have no update popup; it can't open"));
  EXPECT_EQ(updateClosed, 0);
}

TEST_F(LoadingTest, TheSplashManagerOpensTheUpdatePopupWithItsCloseAction) {
  LoadingRun run(folder_);

  // The registry with the popup, as a loading scene would hold it.
  const engine::Json document = engine::Json::parse(R"({ "objects": [
    { "name": "Splash Screens", "components": [ { "type": "SplashUIModule",
                                                   "fields": { "viewModels": ["Update Popup:ForceOfferUpdateViewModel"] } } ] },
    { "name": "Update Popup",
      "components": [
        { "type": "ForceOfferUpdateViewModel", "fields": { "view": "Update Popup:ForceOfferUpdateView" } },
        { "type": "ForceOfferUpdateView", "fields": { "contentRoot": "Update Popup/Content", "openAnimation": "#open",
                                                      "closeAnimation": "#close" } },
        { "type": "ScaleAnimation", "id": "open", "fields": { "open": true, "duration": 0.1 } },
        { "type": "ScaleAnimation", "id": "close", "fields": { "duration": 0.1 } } ],
      "children": [ { "name": "Content" } ] } ] })");
  std::shared_ptr<engine::ObjectFile> file = engine::ObjectFile::Read(document, "SplashScreens.json");
  ASSERT_TRUE(file);
  engine::InstantiateAll(*file, engine::Scenes::GetActiveScene());
  Managers::SplashUIManager::Instance()->Initialize();
  auto* popup = SplashUIModule::Instance()->Get<ViewModels::ForceOfferUpdateViewModel>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->View()->IsActive()) << "set up closed";

  int updateClosed = 0;
  Managers::SplashUIManager::Instance()->OpenUpdatePopup([&] { ++updateClosed; });
  run.Run(0.2);
  EXPECT_TRUE(popup->View()->IsActive());
  ASSERT_TRUE(popup->Model->CloseAction);
  popup->Model->CloseAction();
  EXPECT_EQ(updateClosed, 1);
}

}  // namespace
