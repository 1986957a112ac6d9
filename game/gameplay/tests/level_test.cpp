#include "game/gameplay/level/LevelManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/foundation/AppSettings.h"
#include "game/foundation/DateCode.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/screens/commanderspeech/CommanderSpeechViewModel.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "platform/os/Phone.h"
#include "platform/standins/admost/Admost.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"

namespace {

using engine::SceneObject;
using Managers::LevelManager;
using Models::PlayerData;
using nlohmann::json;

// Both paths lie under the test's own folder, so the engine's data goes away with it when the
// fixture is destroyed.
engine::ApplicationSettings InFolder(const std::string& folder) {
  engine::ApplicationSettings settings;
  settings.dataPath = folder + "/data";
  settings.contentPath = folder + "/content";
  return settings;
}

std::string MakeFolder() {
  // mkdtemp writes the unique name over the six X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/level_test_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::create_directories(folder + "/data");
  std::filesystem::create_directories(folder + "/content/Resources/LevelPrefabs");
  // What the shipped screens are built from: their files, the widgets they instance and the coin
  // counter's controller.
  for (const char* shipped : {"Screens", "Animations"}) {
    // The Resources folder must exist by now, since the copy creates only the last directory of
    // its target. The recursive option brings the subfolders along.
    std::filesystem::copy(std::string(SNIPER_SOURCE_DIR) + "/content/Resources/" + shipped,
                          folder + "/content/Resources/" + shipped, std::filesystem::copy_options::recursive);
  }
  return folder;
}

// The game manager's list reading and pause value without the game's start.
class ListsOnlyGameManager : public Managers::GameManager {
 protected:
  void OnCreate() override {}
};

// A scene of the game's level road: the screen manager with a clear overlay and the screens a load
// touches (from the shipped files), and the level manager over fixture levels written per test.
class LevelTest : public ::testing::Test {
 protected:
  // The engine is given paths inside folder_, so the folder has to be made first. Members are
  // initialised in the order they are declared, which is why folder_ stands before engine_ below.
  LevelTest() : folder_(MakeFolder()), engine_(std::make_unique<engine::Engine>(InFolder(folder_))) {
    SceneObject root = SceneObject::Create("Game");
    root.AddComponent<ListsOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"Settings", "Mission", "TopBar", "CommanderSpeech", "DailyReward", "Shop"});
    SceneObject overlay = SceneObject::Create("Fade");
    fade_ = overlay.AddComponent<engine::ui::WidgetGroup>();
    // Alpha 0 is a clear overlay: a test that loads without calling DarkScene first gets its level
    // installed within the call.
    fade_->setAlpha(0);
    ui_->_fade = fade_;
    // The screens and the overlay are in place before the UI is initialised, and the level manager
    // joins after it, so a load finds the screens ready.
    ui_->InitializeUi();
    levels_ = root.AddComponent<LevelManager>();
  }
  ~LevelTest() override {
    // The engine goes first, so nothing in it can still use the folder when it is deleted. Holding
    // it by pointer is what allows this order.
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  // A level object "LevelPrefabs/<name>" with its two skin objects.
  void WriteLevel(const std::string& name) {
    // The skins carry the level's name, so a test can tell whose gun it is looking at. In these
    // braces a list of pairs that begin with a string becomes a JSON object, and one more pair of
    // braces makes an array. The stream is a temporary, so the file is closed and complete when
    // the function returns.
    std::ofstream(folder_ + "/content/Resources/LevelPrefabs/" + name + ".json") << json{
        {"objects",
         {{{"name", name},
           {"components", {{{"type", "LevelBehaviour"}}}},
           {"children",
            {{{"name", name + " gun"}, {"tag", "PlayerWeaponSkin"}},
             {{"name", name + " armor"}, {"tag", "PlayerArmorSkin"}}}}}}}};
  }
  // The Admost stand-in started, serving `remoteConfig` (its "values", or "throw").
  void ServeAdmost(const json& remoteConfig) {
    ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAdmost, {{"start", json::object()}, {"remoteConfig", remoteConfig}}));
    if (vendor::admost::AMRSDK::isInitialized()) return;
    vendor::admost::AMRSdkConfig config;
    config.ApplicationIdAndroid = "app-1";
    vendor::admost::AMRSDK::startWithConfig(config, [](bool, std::string) {});
    engine_->RunFor(1.0, 0.1);
    // The start reports back from another thread, so the helper waits for it; the frame of no
    // length then lets the engine handle what arrived without moving the clock.
    vendor::WaitForCallbacks();
    engine_->RunFrame(0);
  }
  // Gives an empty name when no level is installed, so that tests can compare this case too.
  std::string Current() const {
    LevelBehaviour* level = levels_->CurrentLevel.get();
    return level ? level->sceneObject().name() : "";
  }

  std::string folder_;
  std::unique_ptr<engine::Engine> engine_;
  // These point to components that live in the engine's scene. They hold until the destructor
  // resets the engine.
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  engine::ui::WidgetGroup* fade_ = nullptr;
  LevelManager* levels_ = nullptr;
};

// Numbers below the main count index the main list; beyond it, the count is taken off and the rest
// wraps around the loop list. With 3 main and 2 loop names, 5 gives (5 - 3) % 2 = 0, so L0.
// Without loop names the number wraps around the main list: 10 % 3 = 1, so M1. An empty main list
// or a negative number gives no name, even if there are loop names.
TEST_F(LevelTest, TheNameForALevelNumberRunsTheMainListOnceThenCyclesTheLoopList) {
  struct Case {
    std::vector<std::string> main, loop;
    int number;
    std::string name;
  };
  const std::vector<std::string> main{"M0", "M1", "M2"}, loop{"L0", "L1"};
  const Case cases[] = {
      {main, loop, 0, "M0"}, {main, loop, 2, "M2"}, {main, loop, 3, "L0"}, {main, loop, 4, "L1"},
      {main, loop, 5, "L0"}, {main, loop, 6, "L1"},
      // Without loop names the main list goes round again, also from twice its count on.
      {main, {}, 3, "M0"}, {main, {}, 4, "M1"}, {main, {}, 6, "M0"}, {main, {}, 10, "M1"},
      {{}, loop, 0, ""}, {{}, {}, 3, ""}, {main, loop, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.main.size()) + " main, " + std::to_string(c.loop.size()) + " loop, number " +
                 std::to_string(c.number));
    levels_->levelNameList = c.main;
    levels_->loopedLevelNameList = c.loop;
    EXPECT_EQ(levels_->LevelNameFor(c.number), c.name);
  }
}

TEST_F(LevelTest, TheRemoteListsReplaceTheBuiltInOnesWhenTheyRead) {
  struct Case {
    const char* name;
    json admost;       // remote values of the Admost stand-in; null: every read throws
    json firebase;     // remote values of the Firebase stand-in
    std::vector<std::string> main, loop;
    bool tutorial;
    const char* error;  // a fragment of the Error line, or none
  };
  // An entry without Order sorts as 0, so the first Tutorial_Level comes ahead of B and A, which
  // share order 2 and keep their places in the text. Off is disabled and NoFlag has no Enabled, so
  // both drop out. What remains is Tutorial_Level, B, A, Tutorial_Level, Extra.
  const std::string list =
      R"({"LevelList": [{"Name": "B", "Enabled": true, "Order": 2}, {"Name": "Tutorial_Level", "Enabled": true},
                         {"Name": "A", "Enabled": true, "Order": 2}, {"Name": "Off", "Enabled": false},
                         {"Name": "NoFlag", "Order": 1}, {"Name": "Tutorial_Level", "Enabled": true, "Order": 3},
                         {"Name": "Extra", "Enabled": true, "Order": 4, "Note": "ignored"}]})";
  const std::string loop = R"({"LoopLevelList": [{"Name": "L1", "Enabled": true, "Order": 1},
                                                  {"Name": "L0", "Enabled": true, "Order": 0}]})";
  // The same single name fills both lists before each case, so a list that was not replaced is
  // easy to recognise.
  const std::vector<std::string> builtIn{"Built"};
  const Case cases[] = {
      {"sorted by order, equal orders in place, disabled and flagless left out",
       {{"TutorialLevelEnable", true}},
       {{"Levels", list}, {"LoopLevels", loop}},
       {"Tutorial_Level", "B", "A", "Tutorial_Level", "Extra"},
       {"L0", "L1"},
       true,
       nullptr},
      {"the tutorial switch off removes only the first Tutorial_Level",
       {{"TutorialLevelEnable", false}},
       {{"Levels", list}},
       {"B", "A", "Tutorial_Level", "Extra"},
       builtIn,
       false,
       nullptr},
      {"LevelOrder other than A reads levelsB",
       {{"LevelOrder", "B"}},
       {{"Levels", list}, {"levelsB", R"({"LevelList": [{"Name": "Bee", "Enabled": true}]})"}},
       {"Bee"},
       builtIn,
       true,
       nullptr},
      {"throwing Admost reads: the main key and the tutorial in", nullptr, {{"Levels", list}},
       {"Tutorial_Level", "B", "A", "Tutorial_Level", "Extra"}, builtIn, true, nullptr},
      {"no remote text keeps both built-in lists", json::object(), json::object(), builtIn, builtIn, true, nullptr},
      {"bad JSON keeps the built-in list", json::object(), {{"Levels", "{\"LevelList\": ["}}, builtIn, builtIn, true,
       "\"Levels\" does not read (not valid JSON)"},
      {"a wrong type keeps the built-in list", json::object(), {{"Levels", R"({"LevelList": {"Name": "A"}})"}}, builtIn, builtIn,
       true, "\"Levels\" does not read"},
      {"no enabled level keeps the built-in list", json::object(), {{"Levels", R"({"LevelList": [{"Name": "A"}]})"}}, builtIn,
       builtIn, true, "\"Levels\" has no enabled level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeAdmost(c.admost.is_null() ? json{{"throw", "not ready"}}
                                   : json{{"values", c.admost.is_object() ? c.admost : json::object()}});
    std::map<std::string, vendor::firebase::DefaultValue> defaults;
    for (const auto& [key, value] : c.firebase.items()) defaults[key] = value.get<std::string>();
    // Keys the case does not mention are written as empty text, because the defaults are shared
    // and would otherwise keep the value of the case before. try_emplace leaves the keys that the
    // case did set.
    for (const char* key : {"Levels", "levelsB", "LoopLevels"}) defaults.try_emplace(key, std::string());
    auto set = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(defaults);
    // The defaults are set asynchronously; the load must not read them before they have arrived.
    vendor::Settle();
    ASSERT_TRUE(set.isCompleted());

    levels_->levelNameList = builtIn;
    levels_->loopedLevelNameList = builtIn;
    Managers::GameManager* game = Managers::GameManager::Instance();
    // Starts as true in each case, so only a remote value of false can turn it off. When the reads
    // throw, it stays as it was.
    game->TutorialLevelEnabled = true;
    engine::LogCapture log;
    game->LoadLevelsFromFireBase();
    EXPECT_EQ(levels_->levelNameList, c.main);
    EXPECT_EQ(levels_->loopedLevelNameList, c.loop);
    EXPECT_EQ(game->TutorialLevelEnabled, c.tutorial);
    // A rejected list logs exactly one error, and the accepted, absent and throwing cases log
    // none. A read that throws is therefore not reported as an error.
    EXPECT_EQ(log.Count(engine::LogType::Error), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_TRUE(log.ContainsFragment(c.error));
    }
    if (c.admost.is_null()) {
      EXPECT_TRUE(log.ContainsFragment("<AMRRemoteConfig> <getBoolean> TutorialLevelEnable failed! : not ready"));
    }
  }
}

TEST_F(LevelTest, ALoadInstallsTheLevelAtTheFadesStartAndRelaysItsEndOnce) {
  WriteLevel("Alpha");
  levels_->levelNameList = {"Alpha"};
  int loaded = 0;
  std::vector<bool> ends;
  // The scoped connections end with the test. That matters because the signals are static while
  // the handlers refer to its local variables.
  engine::ScopedConnection onLoaded = LevelManager::LevelLoaded().Connect([&] { ++loaded; });
  engine::ScopedConnection onEnded =
      LevelManager::LevelCompleted().Connect([&](Managers::LevelFinishedArgs args) { ends.push_back(args.success); });

  // Darkens the overlay first, which makes the load wait for the fade back instead of installing
  // the level within the call.
  ui_->DarkScene();
  levels_->LoadLevel(false);
  EXPECT_EQ(loaded, 0) << "not on return: the fade back has not started";
  EXPECT_EQ(Current(), "");
  engine_->RunFor(0.05);
  EXPECT_EQ(loaded, 1);
  ASSERT_EQ(Current(), "Alpha");
  LevelBehaviour* level = levels_->CurrentLevel.get();
  EXPECT_EQ(level->LevelType, Models::LevelTypes::City);
  EXPECT_EQ(level->playerWeaponSkin.name(), "Alpha gun");
  EXPECT_EQ(engine_->time().fixedDeltaTime, 0.02);
  auto* settings = module_->Get<ViewModels::SettingsViewModel>();
  EXPECT_TRUE(settings->View()->RestartButton()->sceneObject().activeSelf());

  level->LevelCompleteState(true);
  // The second result is the opposite of the first, so relaying it would show up in the list as an
  // extra false.
  level->LevelCompleteState(false);
  EXPECT_EQ(ends, std::vector<bool>{true}) << "a level ends once";
}

// A level of two waves: the first group's spawner makes two grunts, the second's one; a barrel
// stands outside the waves.
TEST_F(LevelTest, ALevelOfTwoSpawnedWavesIsWonByKillingThemAndABarrelBetweenChangesNothing) {
  // Builds one wave: a spawner that makes count copies of the Grunt template under the group
  // itself. The paths start at the level's root name, so renaming a node here means changing them
  // as well.
  auto group = [](const std::string& name, int count) {
    return json{{"name", name},
                {"children",
                 {{{"name", "Spawner"},
                   {"components",
                    {{{"type", "EnemySpawner"},
                      {"fields",
                       {{"Objectman", {"Waves/Templates/Grunt"}},
                        {"MaxObject", count},
                        {"PlayerEnter", false},
                        {"spawnerParent", "Waves/Enemies/" + name}}}}}}}}}};
  };
  // The templates sit under an inactive parent, so the Grunt there serves only to be copied and is
  // no enemy of its own. The barrel has the same DamageManager as the grunts but stands outside
  // the Enemies branch, which is the difference this test is about.
  std::ofstream(folder_ + "/content/Resources/LevelPrefabs/Waves.json") << json{
      {"objects",
       {{{"name", "Waves"},
         {"components", {{{"type", "LevelBehaviour"}}}},
         {"children",
          {{{"name", "gun"}, {"tag", "PlayerWeaponSkin"}},
           {{"name", "armor"}, {"tag", "PlayerArmorSkin"}},
           {{"name", "Templates"},
            {"active", false},
            {"children", {{{"name", "Grunt"}, {"components", {{{"type", "DamageManager"}, {"fields", {{"hp", 30}}}}}}}}}},
           {{"name", "Barrel"}, {"components", {{{"type", "DamageManager"}, {"fields", {{"hp", 5}}}}}}},
           {{"name", "Enemies"},
            {"components",
             {{{"type", "EnemyController"},
               {"fields", {{"enemyPosList", {"Waves/Enemies/First", "Waves/Enemies/Second"}}}}}}},
            {"children", {group("First", 2), group("Second", 1)}}}}}}}}};
  levels_->levelNameList = {"Waves"};
  std::vector<bool> ends;
  engine::ScopedConnection onEnded =
      LevelManager::LevelCompleted().Connect([&](Managers::LevelFinishedArgs args) { ends.push_back(args.success); });
  ui_->DarkScene();
  levels_->LoadLevel(false);
  // Long enough for the fade back to start, the level to be installed and the first wave to spawn.
  engine_->RunFor(0.2, 0.02);
  ASSERT_EQ(Current(), "Waves");

  EnemyManager* enemies = EnemyManager::Instance();
  auto killListed = [&] {
    // The loop runs over a copy, so it holds even if a kill changes the manager's list. Damage of
    // 100 against 30 hit points kills with one hit, and the frames afterwards give the next wave
    // time to open.
    std::vector<SceneObject> listed = enemies->enemyList;
    for (SceneObject enemy : listed) enemy.FindComponent<DamageManager>()->ApplyDamage(100, {}, enemy, 40);
    engine_->RunFor(0.1, 0.02);
    return listed.size();
  };
  EXPECT_EQ(enemies->enemyCounter, 2);
  EXPECT_EQ(killListed(), 2u);
  // Killing the first two grunts opens the second wave, so the counter for the current wave now
  // shows its single enemy.
  EXPECT_EQ(enemies->spawnOpenCounter, 1);
  EXPECT_EQ(enemies->currentLevel_enemyCounter, 1);

  SceneObject barrel = SceneObject::Find("Barrel");
  // Far more damage than its 5 hit points, so the barrel is certain to break. If it counted as an
  // enemy, the wave's counter would fall to 0 and the level would be won too early.
  barrel.FindComponent<DamageManager>()->ApplyDamage(2000, {}, barrel, 10);
  engine_->RunFor(0.1, 0.02);
  EXPECT_FALSE(barrel.activeSelf());
  EXPECT_EQ(enemies->currentLevel_enemyCounter, 1) << "the barrel was no enemy";
  EXPECT_TRUE(ends.empty());

  engine_->RunFor(0.1, 0.02);
  EXPECT_EQ(killListed(), 1u);
  // One success, reported only after the last wave is dead.
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_EQ(enemies->enemyCounter, 0);
}

TEST_F(LevelTest, ARetryDisposesAndReloadsInOneFrameAndInitiatesTheNewLevel) {
  WriteLevel("Alpha");
  levels_->levelNameList = {"Alpha"};
  levels_->LoadLevel(false);
  engine_->RunFor(0.05);
  LevelBehaviour* old = levels_->CurrentLevel.get();
  ASSERT_NE(old, nullptr);
  // Keeps a handle to the old gun. It turns false once the object is destroyed, which the last
  // checks use to see the old level go.
  const SceneObject oldGun = old->playerWeaponSkin;

  levels_->LoadLevel(true);  // the overlay is clear: installed at once, in this frame
  LevelBehaviour* fresh = levels_->CurrentLevel.get();
  ASSERT_NE(fresh, nullptr);
  // The addresses can be compared because the old level still exists at this point, so the new one
  // cannot have been given its memory.
  EXPECT_NE(fresh, old);
  EXPECT_NE(fresh->playerWeaponSkin, oldGun) << "the new level's skins, though the old one is there till the frame ends";
  // Both levels have an object tagged as the weapon skin during this frame, so the new level has
  // to take the one below itself and not the first one found.
  EXPECT_TRUE(fresh->playerWeaponSkin.transform().IsChildOf(fresh->transform()));
  engine_->RunFor(0.05);
  EXPECT_FALSE(oldGun) << "the old level is gone";
  EXPECT_EQ(levels_->CurrentLevel.get(), fresh);
}

TEST_F(LevelTest, MissingResourcesAreSkippedWithinOnePassOfTheLists) {
  struct Case {
    const char* name;
    std::vector<std::string> written;  // level objects that exist
    std::vector<std::string> main, loop;
    int start;
    std::string loads;  // empty: none
    // The level number held after the load. Skipping ahead moves it: from 1, B1 and BL0 are
    // missing and BL1, number 3, loads, so 3 is stored. Falling back to the first listed name does
    // not: from 1, C1, C2 and CL0 are missing, C0 loads and 1 stays.
    int stored;
    bool error;
  };
  // Each case has names of its own: a resource once loaded stays loaded.
  const Case cases[] = {
      {"missing at 5: level 6 loads and 6 is stored", {"A6"}, {"A0", "A1", "A2", "A3", "A4", "A5", "A6"}, {}, 5,
       "A6", 6, false},
      {"past the main list into the loop list", {"BL1"}, {"B0", "B1"}, {"BL0", "BL1"}, 1, "BL1", 3, false},
      {"none ahead: the first listed one, the stored level stays", {"C0"}, {"C0", "C1", "C2"}, {"CL0"}, 1, "C0", 1,
       false},
      {"no resource at all: no level", {}, {"D0", "D1"}, {"DL0"}, 0, "", 0, true},
      {"no names at all: no level", {}, {}, {}, 4, "", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : c.written) WriteLevel(name);
    // The level of the case before is removed and a frame is run, so that Current cannot report a
    // leftover when nothing loads.
    levels_->DisposeLevel();
    engine_->RunFor(0.02);
    levels_->levelNameList = c.main;
    levels_->loopedLevelNameList = c.loop;
    PlayerData::SetLastPlayedLevel(c.start);
    engine::LogCapture log;
    levels_->LoadFirstInitLevel();
    EXPECT_EQ(Current(), c.loads);
    EXPECT_EQ(PlayerData::LastPlayedLevel(), c.stored);
    EXPECT_EQ(log.ContainsFragment("[LevelManager] no listed level has a resource"), c.error);
    // C0 is the one case that goes back to the start of the list, so this line must be missing
    // from the log in the others.
    EXPECT_EQ(log.ContainsFragment("loads and the stored level stays"), c.loads == "C0");
  }
}

TEST_F(LevelTest, TheShootingRangeLeavesTheStoredLevelAndHidesTheRestartButton) {
  WriteLevel("ShootingRange");
  PlayerData::SetLastPlayedLevel(7);
  // The overlay is clear, so the range is there without a frame being run.
  levels_->LoadPolygonLevel();
  ASSERT_EQ(Current(), "ShootingRange");
  EXPECT_EQ(levels_->CurrentLevel->LevelType, Models::LevelTypes::Polygon);
  EXPECT_EQ(PlayerData::LastPlayedLevel(), 7);
  EXPECT_FALSE(module_->Get<ViewModels::SettingsViewModel>()->View()->RestartButton()->sceneObject().activeSelf());
}

// A placement stays when brands are on and no-ads was not bought. Otherwise it is hidden, and the
// replacement appears only if cross promotion is on: brands, no-ads and cross promotion together
// hide the billboard and show the poster, while without cross promotion both are hidden.
TEST(InGameAdsTest, PlacementsStayOnlyWithBrandsAndNoNoAds) {
  struct Case {
    bool brands, noAds, crossPromo;
    bool placementShown, replacementShown;
  };
  const Case cases[] = {
      {true, false, false, true, false},  // left as placed (the replacement was placed hidden)
      {true, true, true, false, true},    {true, true, false, false, false},
      {false, false, true, false, true},  {false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.brands) + std::to_string(c.noAds) + std::to_string(c.crossPromo));
    engine::Engine engine;
    Utilities::AppSettings::InGameBrandAndroid = c.brands;
    Utilities::AppSettings::NoAdsCrossPromoControl = c.crossPromo;
    PlayerData::SetNoAdsPurchased(c.noAds);
    SceneObject root = SceneObject::Create("Level");
    auto* level = root.AddComponent<LevelBehaviour>();
    SceneObject placement = SceneObject::Create("Billboard");
    SceneObject replacement = SceneObject::Create("Poster");
    replacement.SetActive(false);
    SceneObject gone = SceneObject::Create("Gone");
    level->inGameAdObjects = {placement, gone};
    level->inGameAdReplacementObjects = {replacement};
    // Destroyed at once and not at the end of the frame, so the list already holds a dead entry
    // when the control runs.
    SceneObject::DestroyNow(gone);
    level->InGameAdNoAdsControl();
    EXPECT_EQ(level->inGameAdObjects.size(), 1u) << "the missing entry is dropped";
    EXPECT_EQ(placement.activeSelf(), c.placementShown);
    EXPECT_EQ(replacement.activeSelf(), c.replacementShown);
  }
  // These settings are static and outlive the engines made above, so they are switched off again
  // for the tests that follow.
  Utilities::AppSettings::InGameBrandAndroid = false;
  Utilities::AppSettings::NoAdsCrossPromoControl = false;
}

TEST_F(LevelTest, TheDailyDeadlineMovesOneDayPerLoadUntilItIsAhead) {
  using namespace std::chrono;
  // Day D is 2026-03-10; the first load sets the deadline D 23:59:59.
  const auto at = [](int day, int hour) { return sys_days{2026y / March / day} + hours(hour); };
  // The clock is a local variable while the engine belongs to the fixture and lives longer, so the
  // engine must let go of it before the test returns.
  engine::ManualDeviceClock clock(at(10, 9));
  engine_->SetClock(&clock);
  levels_->MissionReset();
  const auto deadline = [] { return Models::DateCode::Decode(PlayerData::LastDailyMissionDate())->Civil(); };
  EXPECT_EQ(deadline(), (Models::CivilTime{2026, 3, 10, 23, 59, 59}));

  auto* missions = module_->Get<ViewModels::MissionViewModel>();
  PlayerData::SetDailyDeadCount(40);
  PlayerData::SetDailyHeadShotCount(3);
  PlayerData::SetDoesDailyDeadRewardTake(true);
  // Three days on, the deadline is still the end of the 10th. One load moves it by one day only:
  // the first three give the 11th, 12th and 13th and reset the counts each time. The end of the
  // 13th is ahead of 10:00, so the fourth load changes nothing.
  clock.Set(at(13, 10));  // D+3 10:00
  struct Step {
    int deadlineDay;
    bool reset;
  };
  for (const Step& step : {Step{11, true}, Step{12, true}, Step{13, true}, Step{13, false}}) {
    SCOPED_TRACE(step.deadlineDay);
    // Set again before every load, so that each step shows its own reset, or in the last step that
    // there was none.
    PlayerData::SetDailyHeadShotCount(3);
    levels_->MissionReset();
    EXPECT_EQ(deadline(), (Models::CivilTime{2026, 3, step.deadlineDay, 23, 59, 59}));
    EXPECT_EQ(PlayerData::DailyHeadShotCount(), step.reset ? 0 : 3);
  }
  // The kill count and the reward flag were set once, before the loop, so these checks cover them
  // being cleared along with the head shots. The two after them check that the mission screen
  // follows.
  EXPECT_EQ(PlayerData::DailyDeadCount(), 0);
  EXPECT_FALSE(PlayerData::DoesDailyDeadRewardTake());
  EXPECT_EQ(missions->View()->deadCurrentValue->text(), "0");
  EXPECT_FALSE(missions->View()->deadButton->interactable());
  engine_->SetClock(nullptr);
}

TEST_F(LevelTest, TheCommanderBriefsOnlyWhenSwitchedOnInEnglishOrTurkishWithAText) {
  std::filesystem::create_directories(folder_ + "/content/Resources/Localization");
  // Only an English table exists, so the Turkish case is answered with the English text. The
  // spaces around the first text must be trimmed before it is shown. Beta has no key, which is the
  // case without a text.
  std::ofstream(folder_ + "/content/Resources/Localization/Texts.json") << R"({
    "sharedKeys": [ { "id": 1, "key": "Alpha_Commander_Text" }, { "id": 2, "key": "Alpha_Loop_Commander_Text" } ],
    "tables": { "en": { "1": " Take the tower. ", "2": "Again." } } })";
  auto* localization = LocalizationManager::Instance();  // the one the top bar found at start-up
  localization->mtable = engine::AssetRef<engine::localization::StringTableCollection>("Localization/Texts");
  ASSERT_EQ(LocalizationManager::Instance(), localization);
  // Two names make the main list two long: numbers 0 and 1 use the plain key, while 3 lies past
  // the end and uses the loop key, which gives "Again."
  levels_->levelNameList = {"Alpha", "Beta"};
  auto* speech = module_->Get<ViewModels::CommanderSpeechViewModel>();
  struct Case {
    json showCommander;  // null: the read throws
    const char* language;
    const char* level;
    int levelNumber;
    const char* popup;  // the text shown, or none: the close callback runs instead
  };
  const Case cases[] = {
      {true, "en", "Alpha", 0, "Take the tower."},   {true, "tr-TR", "Alpha", 1, "Take the tower."},
      {true, "en", "Alpha", 3, "Again."},            {true, "de", "Alpha", 0, nullptr},
      {false, "en", "Alpha", 0, nullptr},            {true, "en", "Beta", 0, nullptr},
      {nullptr, "en", "Alpha", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showCommander.dump() + " " + c.language + " " + c.level + " " + std::to_string(c.levelNumber));
    ServeAdmost(c.showCommander.is_null() ? json{{"throw", "not ready"}}
                                          : json{{"values", {{"ShowCommander", c.showCommander}}}});
    os::Phone::Current().setSystemLanguage(c.language);
    PlayerData::SetLastPlayedLevel(c.levelNumber);
    int closed = 0;
    // The callback has to run exactly once on either path: right away when there is nothing to
    // show, or when the popup is closed.
    levels_->OpenCommanderTextPopup(c.level, [&] { ++closed; }, false);
    EXPECT_EQ(speech->View()->IsActive(), c.popup != nullptr);
    EXPECT_EQ(closed, c.popup ? 0 : 1);
    if (c.popup) {
      EXPECT_EQ(speech->Model->textSpeech, c.popup);
      speech->Model->CloseAction();
      EXPECT_EQ(closed, 1);
    }
    engine_->RunFor(0.3);
    // Hides the popup again, so the next case does not find it open from this one.
    speech->View()->ToggleView(false);
  }
}


// The inventory module over the shipped catalogue; the shop lists weapons "0" and "3" and armors
// "100" and "101".
class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() : engine_(gameplay_testing::ShippedContent()) {
    // The inventory has to be ready before the tests grant or take away items.
    QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
    EXPECT_TRUE(QuillmoorGames::FendrelModule::Fendrel::Instance().Ready());
    SceneObject root = SceneObject::Create("Shop");
    shop_ = root.AddComponent<Managers::ShopManager>();
    using Enumerations::ShopItemCategory;
    for (const auto& [id, path, category] : {std::tuple{"0", "Items/Weapon_0", ShopItemCategory::SniperGun},
                                             std::tuple{"3", "Items/Weapon_3", ShopItemCategory::SniperGun},
                                             std::tuple{"100", "Items/Armor_100", ShopItemCategory::Armor},
                                             std::tuple{"101", "Items/Armor_101", ShopItemCategory::Armor}}) {
      Models::ShopItemModel entry;
      entry.item = engine::AssetRef<Models::ItemData>(path);
      entry.category = category;
      // Fails here, with the path, if the catalogue lacks an item; otherwise the tests would go
      // wrong later in a less obvious way.
      EXPECT_TRUE(entry.item) << path;
      shop_->shopEntries[id] = entry;
    }
    level_ = SceneObject::Create("Level").AddComponent<LevelBehaviour>();
  }

  // Declared before the engine, so it is built first and destroyed last, and the engine's whole
  // life falls within the fresh state.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  Managers::ShopManager* shop_ = nullptr;
  LevelBehaviour* level_ = nullptr;
};

TEST_F(SelectionTest, TheEquippedWeaponFallsBackToTheDefaultWhenItIsNoOwnedShopWeapon) {
  struct Case {
    const char* name;
    const char* selected;
    bool ownsSelected;
    const char* settles;  // the selection and the record given
    const char* line;     // a line the choice writes
  };
  // The rejected cases fail for one reason at a time: "101" is owned and known to the shop but is
  // armor, and "3" is a shop weapon that is not owned. The default "0" is owned by nobody at the
  // start of a case, so the fallback has to grant it as well.
  const Case cases[] = {
      {"blank", " ", false, "0", "PLAYER DATA GUN NULL:  "},
      {"unknown to the shop", "9", false, "0", "Level behaviour if default: 9"},
      {"not a weapon", "101", true, "0", "Level behaviour if default: 101"},
      {"in no inventory", "3", false, "0", "----INVERTORY BUG Gun: 3"},
      {"owned", "3", true, "3", "Level In\u0131t: PlayerData.SelectedGun: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, including the default weapon that a fallback
    // granted.
    for (const char* id : {"0", "3", "101"}) {
      QuillmoorGames::FendrelModule::Fendrel::SetOwnedQuantity(id, 0);
    }
    if (c.ownsSelected) QuillmoorGames::FendrelModule::Fendrel::AddItem(c.selected, 1);
    PlayerData::SetSelectedGun(c.selected);
    engine::LogCapture log;
    std::shared_ptr<Models::WeaponItem> weapon = level_->GetSelectedWeapon();
    EXPECT_EQ(PlayerData::SelectedGun(), c.settles);
    // Stops the test on a missing weapon, since the next line reads through the pointer.
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->Id(), c.settles);
    EXPECT_TRUE(log.ContainsFragment(c.line));
  }
  // The default's stats went into the player record with its selection.
  EXPECT_EQ(PlayerData::GunAmmo(), std::dynamic_pointer_cast<Models::WeaponItem>(shop_->Find("0")->item.get())->gunAmmo);
}

TEST_F(SelectionTest, AMissingRecordLeavesTheSkinAsItIs) {
  // The item itself stays in the catalogue. Only the shop's record goes, so the default can still
  // be selected and granted, but the lookup comes back empty.
  shop_->shopEntries.erase("100");  // the armor default has no record
  PlayerData::SetSelectedArmor("");
  engine::LogCapture log;
  EXPECT_EQ(level_->GetSelectedArmor(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "PLAYER DATA ARMOR NULL: "));
  EXPECT_TRUE(log.Contains("Level In\u0131t: PlayerData.SelectedARMOR: 100")) << "granted and held, but no record";
  // Setting up the player must get past the missing armor and log it, not stop there.
  level_->InitializePlayer();
  EXPECT_TRUE(log.ContainsFragment("[LevelBehaviour] no armor record for \"100\"; the armor skin stays as it is"));
}

TEST_F(LevelTest, TheRangesFirstVisitShowsItsTargetsForFourSecondsOfGameTime) {
  WriteLevel("ShootingRange");
  PlayerData::SetDidPolygonOpen(false);
  SceneObject target = SceneObject::Create("Target");
  // The target exists before the range is loaded, because the level looks for it by this tag and
  // takes its animator during the load.
  target.setTag("HitPolygon");
  auto* animator = target.AddComponent<engine::anim::Animator>();
  auto* topBar = module_->Get<ViewModels::TopBarViewModel>()->View();
  levels_->LoadPolygonLevel();
  LevelBehaviour* range = levels_->CurrentLevel.get();
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->rotateAnimator.get(), animator);
  EXPECT_TRUE(topBar->polyGonText.activeSelf());
  EXPECT_FALSE(topBar->btnPolygonExit->sceneObject().activeSelf());
  // Five seconds pass with the time scale at 0, more than the text's four. A timer on unscaled
  // time would have hidden the text by now.
  engine_->time().timeScale = 0;
  engine_->RunFor(5);
  EXPECT_TRUE(topBar->polyGonText.activeSelf()) << "game time stands while paused";
  engine_->time().timeScale = 1;
  // None of the paused time counts, so the four seconds are still whole, and 4.1 s goes just past
  // them.
  engine_->RunFor(4.1);
  EXPECT_FALSE(topBar->polyGonText.activeSelf());
  EXPECT_TRUE(topBar->btnPolygonExit->sceneObject().activeSelf());
  EXPECT_TRUE(PlayerData::DidPolygonOpen());

  topBar->btnPolygonExit->sceneObject().SetActive(false);
  // The first visit has been recorded as done, so this load takes the other branch.
  levels_->LoadPolygonLevel();
  EXPECT_FALSE(topBar->polyGonText.activeSelf()) << "later visits show nothing";
}

TEST_F(LevelTest, EachLevelStartShowsItsVisionOnTheTopBar) {
  auto* shop = module_->Get<ViewModels::ShopViewModel>();
  auto* topBar = module_->Get<ViewModels::TopBarViewModel>();
  SceneObject root = SceneObject::Create("Level");
  auto* level = root.AddComponent<LevelBehaviour>();
  struct Case {
    Models::Visions vision;
    bool shown;
    const char* text;
  };
  // The order of the cases matters: a vision without a label leaves the text alone, so a hidden
  // case expects the words of the last shown one before it.
  const Case cases[] = {
      {Models::Visions::TrijiconThermal, true, "THERMAL VISION ACTIVE"},
      {Models::Visions::Default, false, "THERMAL VISION ACTIVE"},  // the text stays; the label hides
      {Models::Visions::VulcanMGNight, true, "NIGHT VISION ACTIVE"},
      {Models::Visions::NightDefaultMode, false, "NIGHT VISION ACTIVE"},
      {static_cast<Models::Visions>(7), false, "NIGHT VISION ACTIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.vision));
    level->levelVision = c.vision;
    shop->ItemVisionOnLevel(level);
    EXPECT_EQ(topBar->Model->VisionButtonState.Value(), c.shown);
    EXPECT_EQ(topBar->Model->VisionText.Value(), c.text);
  }
}


TEST_F(LevelTest, ADeliveredLevelIsInstalledAtTheFadesStartLikeALoadedOne) {
  WriteLevel("Delivered");
  WriteLevel("DeliveredRange");
  // The objects are loaded here and handed over directly, so no name list is set and the level
  // manager has nothing to look up.
  auto level = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/Delivered");
  auto range = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/DeliveredRange");
  ASSERT_TRUE(level && range);
  int loaded = 0;
  engine::ScopedConnection onLoaded = LevelManager::LevelLoaded().Connect([&] { ++loaded; });
  ui_->DarkScene();
  // The overlay is dark, so a delivered level waits for the fade back just as one chosen by name
  // does.
  levels_->NextLevelDelivered(level);
  EXPECT_EQ(loaded, 0);
  engine_->RunFor(0.05);
  EXPECT_EQ(Current(), "Delivered");
  EXPECT_EQ(levels_->CurrentLevel->LevelType, Models::LevelTypes::City);
  engine_->RunFor(0.6);  // the fade back ends
  levels_->DisposeLevel();
  levels_->PolygonLevelDelivered(range);
  EXPECT_EQ(Current(), "DeliveredRange") << "the overlay is clear by now: at once";
  EXPECT_EQ(levels_->CurrentLevel->LevelType, Models::LevelTypes::Polygon);
  // One signal for each delivery, so the range reports its loading in the same way as a normal
  // level.
  EXPECT_EQ(loaded, 2);
}

}  // namespace
