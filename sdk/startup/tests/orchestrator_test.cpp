// The start-up chain driven by probe modules: which module starts when, how steps are counted, the
// progress raised, and the hand-over from the loading scene to the game scene.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/debug/OptionsPanel.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/os/Phone.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/GameConfig.h"
#include "sdk/startup/PlayerData.h"
#include "sdk/startup/PlayerDataManager.h"
#include "sdk/storage/KordinPlayerPrefs.h"
#include "sdk/startup/orchestrator/GameInitializeManager.h"
#include "sdk/startup/tests/ChainProbe.h"

namespace QuillmoorGames::GameUtilities::Managers {
namespace {

using Toskel::InitializationResult;

using testing::Probe;

// The fixture boots the start-up chain on twelve probes in place of the SDK modules and records
// module starts, tracking calls, progress values and finishes. A test that wants other probes or
// settings changes them before Boot and then runs engine time, because the chain moves only while
// frames run.
class OrchestratorTest : public ::testing::Test {
 protected:
  OrchestratorTest() : engine_(Settings()) {
    for (const char* name : {"Ulbrin", "PlayerDataManager", "Fendrel", "Vibrator", "PrivacyPolicy",
                             "DataUsageConsentManager", "Ondrel", "Cavish", "Gravish", "Wistane", "Ashveld", "Tolvane"}) {
      probes_[name] = Probe{name, &starts_};
    }
    config_ = Toskel::QVUtility::LoadConfig<Models::GameConfig>();
  }

  // Static because the constructor calls it while the members are still being built, and because
  // the table tests call it again for the engine of each case.
  static engine::ApplicationSettings Settings() {
    engine::ApplicationSettings settings;
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/startup/tests/data/content";
    return settings;
  }

  // The loading scene with an orchestrator on the probes, as the app starts it.
  GameInitializeManager& Boot() {
    // The loading scene comes first, since the orchestrator is looked up among the objects that
    // exist once it is loaded. EXPECT is used because the ASSERT macros return without a value,
    // which a function returning a reference can't do.
    engine::Scenes::LoadScene(0);
    GameInitializeManager* manager = engine::FindFirstOfType<GameInitializeManager>();
    EXPECT_NE(manager, nullptr);
    StartupChain chain;
    chain.ulbrin = probes_["Ulbrin"].Module();
    chain.playerData = playerData_ ? *playerData_ : probes_["PlayerDataManager"].Module();
    chain.fendrel = probes_["Fendrel"].Module();
    chain.vibrator = probes_["Vibrator"].Module();
    chain.privacyPolicy = probes_["PrivacyPolicy"].Module();
    chain.consent = probes_["DataUsageConsentManager"].Module();
    chain.ondrel = probes_["Ondrel"].Module();
    chain.cavish = probes_["Cavish"].Module();
    chain.gravish = probes_["Gravish"].Module();
    chain.wistane = probes_["Wistane"].Module();
    chain.ashveld = probes_["Ashveld"].Module();
    chain.tolvane = probes_["Tolvane"].Module();
    chain.startTracking = [this](const std::string& name) { tracked_.push_back("start " + name); };
    chain.stopTracking = [this](const std::string& name, const std::string& result) {
      tracked_.push_back("stop " + name + " " + result);
    };
    // The chain has to be in place before a test runs frames, as the first module starts after
    // 0.25 s. Boot runs none itself.
    manager->SetChain(std::move(chain));
    progressConnection_ = manager->InitializationProgressChanged().Connect([this](float value) { progress_.push_back(value); });
    finishedConnection_ = manager->InitializationFinished().Connect([this] { ++finished_; });
    return *manager;
  }

  void RunSeconds(double seconds) { engine_.RunFor(seconds, 1.0 / 60); }

  // Declared ahead of engine_: members are built in this order and destroyed in reverse, so the
  // fresh state is there before the engine starts and outlasts it.
  Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
  std::shared_ptr<Models::GameConfig> config_;
  std::map<std::string, Probe> probes_;
  std::optional<ChainModule> playerData_;  // the chain's player data, when not its probe
  std::vector<std::string> starts_;
  std::vector<std::string> tracked_;
  std::vector<float> progress_;
  int finished_ = 0;
  engine::ScopedConnection progressConnection_, finishedConnection_;
};

TEST_F(OrchestratorTest, StartsTheChainInOrderAndHandsOverToTheGameScene) {
  GameInitializeManager& manager = Boot();
  RunSeconds(0.2);
  EXPECT_TRUE(starts_.empty()) << "nothing starts before 0.25 s of real time";
  RunSeconds(2.0);

  EXPECT_EQ(starts_, (std::vector<std::string>{"Ulbrin", "PlayerDataManager", "Fendrel", "Vibrator", "PrivacyPolicy",
                                               "DataUsageConsentManager", "Ondrel", "Cavish", "Gravish", "Wistane",
                                               "Ashveld", "Tolvane"}));
  // Thirteen steps are planned, but InitializationProgress counts only the twelve modules even
  // when start-up has finished. The remaining step shows in the progress value checked below.
  EXPECT_EQ(manager.totalSteps(), 13);
  EXPECT_EQ(GameInitializeManager::InitializationProgress(), 12);
  EXPECT_EQ(finished_, 1);
  EXPECT_TRUE(manager.IsReady());
  EXPECT_EQ(engine::Scenes::GetActiveScene().name(), "Game");
  EXPECT_FALSE(engine::Scenes::GetSceneByName("Loading").IsValid());
  // The lookup runs after the Loading scene is gone, so a hit means the object was not destroyed
  // along with the scene it was found in.
  EXPECT_TRUE(engine::FindFirstOfType<GameInitializeManager>()) << "the orchestrator survives the swap";
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);
  ASSERT_FALSE(progress_.empty());
  // Sorted allows equal neighbours, so the same value may be raised twice; what it rules out is a
  // bar that moves back.
  EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
  // Twelve counted modules plus 0.9 for the last step give 12.9 / 13, about 0.9923.
  EXPECT_NEAR(progress_.back(), (0.9f + 12) / 13, 1e-4) << "the bar stops just below full";
  // Of the twelve modules only the player data is tracked through the chain's callbacks. Its pair
  // lies inside the LoadingScene pair, so the outer duration covers it.
  EXPECT_EQ(tracked_, (std::vector<std::string>{"start LoadingScene", "start PlayerDataManager",
                                                "stop PlayerDataManager Initialized", "stop LoadingScene Initialized"}));
}

TEST_F(OrchestratorTest, AFailedModuleCountsLikeOneThatStarted) {
  probes_["PrivacyPolicy"].reportAtStart = false;
  Boot();
  RunSeconds(1.0);
  EXPECT_EQ(starts_.back(), "PrivacyPolicy") << "consent waits for the popup";
  // The popup's failure releases the chain just as a success would: the seven modules after it
  // start and start-up finishes.
  probes_["PrivacyPolicy"].Report(InitializationResult::FailedToInitialize);
  RunSeconds(1.0);
  EXPECT_EQ(starts_.size(), 12u);
  EXPECT_EQ(finished_, 1);
}

TEST_F(OrchestratorTest, AModuleThatNeverReportsHoldsStartUpOnTheLoadingScene) {
  probes_["Gravish"].reportAtStart = false;  // a forced update never reports ready
  Boot();
  RunSeconds(5.0);
  EXPECT_EQ(finished_, 0);
  EXPECT_EQ(engine::Scenes::GetActiveScene().name(), "Loading");
  // Tolvane is the module to look for, because it waits for Gravish; its absence shows that the
  // chain is held and not just unfinished.
  EXPECT_EQ(std::count(starts_.begin(), starts_.end(), "Tolvane"), 0);
  EXPECT_LT(progress_.back(), 1.0f);
}

// One row sets three inputs and gives the expected Wistane start and step count. The count is
// taken with Tolvane held, so it is 11 when Tolvane's step waits for the report and 12 when the
// step was counted ahead.
struct SwitchCase {
  const char* name;
  bool essential;
  bool internetForWistane;
  bool online;
  bool wistaneStarts;
  int countedBeforeTolvaneReports;  // steps counted while Tolvane is still starting
};

TEST_F(OrchestratorTest, TheAdsAndNotificationSwitches) {
  // The third row still expects 11: Wistane's step is counted although it never starts, and the
  // one step missing from twelve is Tolvane's, as in the first row.
  const std::vector<SwitchCase> cases = {
      {"ads essential: counted when the ads module reports", true, false, true, true, 11},
      {"ads not essential: counted before it starts", false, false, true, true, 12},
      {"notifications need internet and the device is offline: counted at once, never started", true, true, false,
       false, 11},
      {"notifications need internet and the device is online", true, true, true, true, 11},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset has to come before the engine, the config and the phone are set up, as these
    // belong to the new run. The config is then loaded again instead of using config_, which was
    // loaded before the reset.
    Toskel::testing::FreshState::Reset();
    engine::Engine engine(Settings());
    starts_.clear();
    for (auto& [name, probe] : probes_) probe = Probe{name, &starts_};
    probes_["Tolvane"].reportAtStart = false;
    auto config = Toskel::QVUtility::LoadConfig<Models::GameConfig>();
    config->IsTolvaneInitializationEssential = c.essential;
    config->IsInternetRequiredForWistane = c.internetForWistane;
    const auto reachability =
        c.online ? os::NetworkReachability::ReachableViaLocalAreaNetwork : os::NetworkReachability::NotReachable;
    os::Phone::Current().OverrideReachability(reachability);
    Toskel::Managers::InternetConnectionManager::SetNetworkReachability(reachability);
    Boot();
    engine.RunFor(1.0, 1.0 / 60);
    EXPECT_EQ(std::count(starts_.begin(), starts_.end(), "Wistane"), c.wistaneStarts ? 1 : 0);
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), c.countedBeforeTolvaneReports);
    // Tolvane's report completes the count in the three rows that stood at 11. In the second row,
    // where its step was counted before, the total stays at 12.
    probes_["Tolvane"].Report(InitializationResult::FailedToInitialize);
    engine.RunFor(1.0, 1.0 / 60);
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), 12);
    EXPECT_EQ(finished_, 1) << GameInitializeManager::InitializationProgress();
    finished_ = 0;
  }
}

// One module held at a time: the modules that start show which steps wait for it. Notifications
// and cross-promotion never start before the forced-update check, and ads only once both the
// forced-update check and analytics (its second wait) have reported.
TEST_F(OrchestratorTest, EachHeldModuleHoldsOnlyTheStepsThatWaitForIt) {
  const std::vector<std::string> chain = {"Ulbrin", "PlayerDataManager", "Fendrel", "Vibrator", "PrivacyPolicy",
                                          "DataUsageConsentManager", "Ondrel", "Cavish", "Gravish", "Wistane",
                                          "Ashveld", "Tolvane"};
  const std::set<std::string> all(chain.begin(), chain.end());
  auto allBut = [&](std::initializer_list<const char*> held) {
    std::set<std::string> started = all;
    for (const char* name : held) started.erase(name);
    return started;
  };
  const std::set<std::string> beforeConsent = {"Ulbrin", "PlayerDataManager", "Fendrel", "Vibrator", "PrivacyPolicy"};
  struct Case {
    const char* held;
    std::set<std::string> started;
  };
  // A held module is in its own started set, since it does start and only withholds its report.
  // The rows read as a map of who waits for whom: holding Ondrel stops Tolvane alone, holding
  // Cavish stops Gravish and what follows it, and holding Fendrel, Vibrator, Wistane, Ashveld or
  // Tolvane stops no other module.
  const std::vector<Case> cases = {
      {"Ulbrin", {"Ulbrin"}},
      {"PlayerDataManager", {"Ulbrin", "PlayerDataManager"}},
      {"Fendrel", all},
      {"Vibrator", all},
      {"PrivacyPolicy", beforeConsent},
      {"DataUsageConsentManager", allBut({"Ondrel", "Cavish", "Gravish", "Wistane", "Ashveld", "Tolvane"})},
      {"Ondrel", allBut({"Tolvane"})},
      {"Cavish", allBut({"Gravish", "Wistane", "Ashveld", "Tolvane"})},
      {"Gravish", allBut({"Wistane", "Ashveld", "Tolvane"})},
      {"Wistane", all},
      {"Ashveld", all},
      {"Tolvane", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("holding ") + c.held);
    Toskel::testing::FreshState::Reset();
    engine::Engine engine(Settings());
    starts_.clear();
    finished_ = 0;
    for (auto& [name, probe] : probes_) probe = Probe{name, &starts_};
    probes_[c.held].reportAtStart = false;
    Boot();
    engine.RunFor(2.0, 1.0 / 60);
    EXPECT_EQ(std::set<std::string>(starts_.begin(), starts_.end()), c.started);
    EXPECT_EQ(finished_, 0);

    probes_[c.held].Report(InitializationResult::Initialized);
    engine.RunFor(2.0, 1.0 / 60);
    // The set comparison below would hide a repeated start; the size of the vector shows it, as
    // one repeat would make 13.
    EXPECT_EQ(starts_.size(), chain.size()) << "each module starts once";
    EXPECT_EQ(std::set<std::string>(starts_.begin(), starts_.end()), all);
    EXPECT_EQ(finished_, 1);
  }
}

// Once remote settings are ready the orchestrator looks the advertising id up in the test
// devices (exactly, case included); a listed device gets the debug panel and is an ad test user.
// The check never holds start-up.
TEST_F(OrchestratorTest, TheTestDeviceCheckOpensTheDebugPanelOnlyForAListedAdvertisingId) {
  constexpr const char* kListed = "Ad Id is in the testers list. Opening debug panel.";
  constexpr const char* kNotListed = "Ad Id isn't in the testers list.";
  constexpr const char* kInvalid = "Ad ID is invalid.";
  struct Case {
    const char* name;
    bool openOnTestDevices;
    std::optional<std::string> advertisingId;  // none: the lookup fails
    const char* line;                          // none: no check at all
  };
  const std::vector<Case> cases = {
      {"a listed id", true, "dev-1", kListed},
      {"an id that differs in case", true, "DEV-1", kNotListed},
      {"an id not listed", true, "dev-2", kNotListed},
      {"a failed lookup", true, std::nullopt, kInvalid},
      {"the check switched off", false, "dev-1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toskel::testing::FreshState::Reset();
    engine::Engine engine(Settings());
    starts_.clear();
    finished_ = 0;
    for (auto& [name, probe] : probes_) probe = Probe{name, &starts_};
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();  // runs the lookup's answer
    auto config = Toskel::QVUtility::LoadConfig<Models::GameConfig>();
    config->OpenDebugMenuOnTestDevices = c.openOnTestDevices;
    // The id that matches stands second, so the search has to go past the first entry.
    config->TestDeviceIds = {"abc-123", "dev-1"};
    os::Phone& phone = os::Phone::Current();
    if (c.advertisingId) {
      phone.setAdvertisingId(*c.advertisingId);
    } else {
      phone.setAdvertisingIdMode(os::AdvertisingIdMode::LookupFails);
    }
    // The capture belongs to the fixture and spans the cases, so a line from the previous one
    // would otherwise match here.
    log_.Clear();
    Boot();
    engine.RunFor(2.0, 1.0 / 60);

    // All three lines are tested in each case, so a wrong extra line fails as well as a missing
    // one. The null test must come first, because a string_view can't be built from a null
    // pointer.
    for (const char* line : {kListed, kNotListed, kInvalid}) {
      EXPECT_EQ(log_.ContainsFragment(line), c.line != nullptr && std::string_view(line) == c.line) << line;
    }
    if (!c.line) {
      EXPECT_EQ(phone.advertisingIdLookups(), 0);
    }
    // Compares pointers, not text. That works because the table row holds kListed itself.
    const bool listed = c.line == kListed;
    EXPECT_EQ(debug::OptionsPanel::Instance().isInitialized(), listed);
    EXPECT_EQ(GameInitializeManager::IsAdTestUser(), listed);
    EXPECT_EQ(finished_, 1);
  }
}

// With the SDK player data in the chain: WhenFirstSessionDecided answers once it is ready (first
// run or update, update, the version before), and the quit handler ends the first session.
TEST_F(OrchestratorTest, TheFirstRunAnswerComesWithThePlayerDataAndTheQuitEndsTheFirstSession) {
  using Answer = std::tuple<bool, bool, std::optional<std::string>>;
  struct Case {
    const char* name;
    std::optional<std::string> storedVersion;  // none: a new install
    Answer answer;
  };
  // Settings() names no version, and the rows count on the app running as 1.0.0: a stored 0.9.0 is
  // then an update and a stored 1.0.0 is not.
  const std::vector<Case> cases = {
      {"a new install", std::nullopt, {true, false, std::nullopt}},
      {"an update", "0.9.0", {true, true, "0.9.0"}},
      {"the same version again", "1.0.0", {false, false, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toskel::testing::FreshState::Reset();
    engine::Engine engine(Settings());
    for (auto& [name, probe] : probes_) probe = Probe{name, &starts_};
    if (c.storedVersion) {
      // This name must be the one the player data opens, or the stored version would not be found
      // and the case would look like a new install.
      auto store = KordinModule::Kordin::PlayerPrefs(engine::Application::identifier() + "_playerData");
      store->Set(std::string(Models::PlayerData::kAppVersionKey), *c.storedVersion);
      store->Set(std::string(Models::PlayerData::kFirstSessionKey), false);
      ASSERT_TRUE(store->Save());
    }
    playerData_ = ChainModule::Of<PlayerDataManager>();
    GameInitializeManager& manager = Boot();
    std::vector<Answer> answers;
    manager.WhenFirstSessionDecided([&](bool firstOrUpdated, bool updated, const std::optional<std::string>& previous) {
      answers.emplace_back(firstOrUpdated, updated, previous);
    });
    EXPECT_TRUE(answers.empty()) << "the player data has not started";
    engine.RunFor(2.0, 1.0 / 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.answer);
    // This is narrower than the answer's first value: after an update from 0.9.0 that value is
    // true, while FirstSession is false.
    EXPECT_EQ(Models::PlayerData::FirstSession(), !c.storedVersion);

    engine.Quit();
    EXPECT_FALSE(Models::PlayerData::FirstSession());
  }
}

TEST_F(OrchestratorTest, CustomProcessesAddStepsAndAreReportedByName) {
  config_->CustomProcesses = {"Ads", "Tutorial"};
  GameInitializeManager& manager = Boot();
  RunSeconds(1.0);
  EXPECT_EQ(manager.totalSteps(), 15);
  EXPECT_TRUE(log_.ContainsFragment("Custom Process Status:\nAds-Waiting\nTutorial-Waiting\n["));
  EXPECT_EQ(finished_, 0);
  manager.OnCustomProcessInitializationCompleted("Unknown");
  manager.OnCustomProcessInitializationCompleted("Tutorial");
  manager.OnCustomProcessInitializationCompleted("Tutorial");  // a second report changes nothing
  RunSeconds(0.5);
  // Twelve modules and one Tutorial make 13. The unknown name and the second Tutorial report added
  // nothing.
  EXPECT_EQ(GameInitializeManager::InitializationProgress(), 13);
  EXPECT_EQ(finished_, 0);
  manager.OnCustomProcessInitializationCompleted("Ads");
  RunSeconds(0.5);
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(engine::Scenes::GetActiveScene().name(), "Game");
}

TEST_F(OrchestratorTest, AGameSceneOutsideTheBuildListFallsBackToTheShippedOne) {
  // Seven lies outside the test content's build list, so the fallback to scene 1 is taken and
  // start-up still ends in the Game scene.
  config_->sceneId = 7;
  Boot();
  RunSeconds(2.0);
  EXPECT_TRUE(log_.ContainsFragment("The game scene 7 is not in the build list; loading 1 instead."));
  EXPECT_EQ(engine::Scenes::GetActiveScene().name(), "Game");
}

}  // namespace
}  // namespace QuillmoorGames::GameUtilities::Managers
