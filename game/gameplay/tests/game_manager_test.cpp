/*
 * Plays the game manager's level loop on a real engine, advanced frame by frame, then checks the
 * open screens, the stored player data and the analytics that came out. A test stores its player
 * data, calls Load or Start to build the scene and wake the manager, acts as the player or the
 * level would, and calls Run so that delays and fades can pass. Timed steps are checked on both
 * sides: closed a little before the delay ends, open a little after. Much of the state lives in
 * singletons and static data, so a test that loops over cases calls NewEngine before it stores
 * anything for the next case.
 */
#include "game/gameplay/level/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/foundation/AppSettings.h"
#include "game/foundation/ItemData.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/LootBoxData.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DeadReplace.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/leaderboard/RankManager.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/screens/rankup/RankUpViewModel.h"
#include "game/screens/rateus/RateUsViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/engine/Time.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/tests/SilentAdjustAnalytics.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"

namespace {

using engine::SceneObject;
using Managers::GameManager;
using Managers::LevelManager;
using Models::PlayerData;
using QuillmoorGames::OndrelModule::Ondrel;
using QuillmoorGames::OndrelModule::OndrelUtility;
using namespace ViewModels;

// Seconds of one step. A wait can be off by up to a frame, so the tests look 0.1 s or more before
// and after a delay, never exactly on it.
constexpr double kFrame = 1.0 / 60;

// Both analytics services at once, writing what they are sent into one list.
class RecordingAnalytics : public QuillmoorGames::OndrelModule::testing::SilentAdjustAnalytics,
                           public QuillmoorGames::OndrelModule::testing::SilentFirebaseAnalytics {
 public:
  // The view is copied into a string, since the text behind it need not outlive the call. The
  // parameters are dropped, so tests can compare names only.
  void SendCustom(std::string_view name, const QuillmoorGames::OndrelModule::EventParameters*) override {
    events.emplace_back(name);
  }
  // The prefix keeps a level start apart from a custom event in the shared list: level 1 is stored
  // as "levelStart level1".
  void SendLevelStart(std::string_view level, const QuillmoorGames::OndrelModule::EventParameters*) override {
    events.push_back("levelStart " + std::string(level));
  }
  // Kept in the order of arrival and compared as a whole, so a missing, extra or swapped event
  // fails a test. Tests that care only about later events clear it after the start.
  std::vector<std::string> events;
};

// A loot box that counts its claims.
class CountingBox : public Models::LootBoxData {
 public:
  // Counts instead of granting, so a second grant of the same box would show up as 2.
  void Collect() override { ++collected; }
  void CollectWithAd() override {}
  int collected = 0;
};

// The name comes from the game's own helper, so the tests fix which event is sent and when, not
// how its name is spelled.
std::string Event(int level, const char* type) { return OndrelUtility::GetLevelEventName(level, type); }
std::string LevelStart(int level) { return "levelStart level" + std::to_string(level); }

// The shipped game scene over the shipped content, a fresh data folder, the analytics double
// registered and a stepped clock.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    // A writable array, because mkdtemp replaces the X's in place. The resulting path is copied
    // into folder_ before the array goes out of scope.
    char pattern[] = "/tmp/game_test_XXXXXX";
    folder_ = mkdtemp(pattern);
    NewEngine();
  }
  // A fresh run: a new engine over an empty data folder, fresh singletons, the analytics double.
  void NewEngine() {
    // The old engine goes first, while its folder and the singletons are still there. The pointers
    // game_, ui_ and levels_ keep their old values until the next Load.
    engine_.reset();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Must come after the old engine is gone and before the new one is made. The analytics double
    // is registered further down, after this reset, so that it is in place for the new run.
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    engine::ApplicationSettings settings;
    settings.dataPath = folder_;
    // Content is read from the source tree, while whatever the game stores goes to the temporary
    // folder.
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
    engine_ = std::make_unique<engine::Engine>(settings);
    analytics_.events.clear();
    // The double has two service bases, and the cast picks the Adjust one for this registration.
    Ondrel::RegisterService(static_cast<QuillmoorGames::OndrelModule::Services::Adjust::IAdjustAnalyticsService*>(&analytics_));
  }
  ~GameTest() override {
    // Released by hand because members are destroyed only after this body: otherwise the folder
    // would be removed under a living engine.
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Remote values of the Firebase stand-in.
  void ServeFirebase(const std::map<std::string, std::string>& values) {
    // Called between NewEngine and Start, so that the values are there when the manager wakes.
    std::map<std::string, vendor::firebase::DefaultValue> defaults;
    for (const auto& [key, value] : values) defaults[key] = value;
    auto set = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(defaults);
    vendor::Settle();
    // Setting the defaults is asynchronous, and Settle lets it finish. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    ASSERT_TRUE(set.isCompleted());
  }

  // The shipped game scene, the game manager's object held inactive until `before` has run (the
  // manager starts the game when it wakes).
  void Load(const std::function<void()>& before = {}) {
    // The scene is read as JSON first, because it has to be edited before any object is made from
    // it.
    std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/content/Scenes/Game.json");
    std::stringstream text;
    text << file.rdbuf();
    engine::Json scene = engine::Json::parse(text.str());
    for (engine::Json& object : scene["objects"]) {
      // Switched off in the data, not after creation: once the object had been made active, the
      // manager would already have started the game.
      if (object["name"] == "GameManager") object["active"] = false;
    }
    // Without the shipped rig and cameras: the tests make the rig each needs, and the action
    // camera would steer the time scale under the pause they look at.
    engine::Json& roots = scene["objects"];
    // Objects without an "instance" entry read as an empty string and therefore stay.
    roots.erase(std::remove_if(roots.begin(), roots.end(),
                               [](const engine::Json& object) { return object.value("instance", "") == "Prefabs/Gameplay"; }),
                roots.end());
    auto objects = engine::ObjectFile::Read(scene, "Game.json");
    ASSERT_TRUE(objects);
    engine::InstantiateAll(*objects, engine::Scenes::GetActiveScene());
    // Taken before the hook runs, so the hook can use both. game_ is not set for this run until
    // the manager has been switched on.
    ui_ = Managers::UIManager::Instance();
    levels_ = LevelManager::Instance();
    if (before) before();
    // The manager's object is still off here, so the search has to include inactive ones.
    auto* manager = engine_->FindFirstOfType<GameManager>(/*includeInactive=*/true);
    ASSERT_NE(manager, nullptr);
    // This starts the game: the screen is black as soon as Load returns, with no frame run yet.
    manager->sceneObject().SetActive(true);
    game_ = GameManager::Instance();
  }
  // The same, and its first level installed.
  void Start(const std::function<void()>& before = {}) {
    Load(before);
    // One second is enough for the first level to be installed and the fade to be fully gone.
    Run(1);
  }
  void Run(double seconds) {
    // The 1e-9 absorbs rounding in the running sum. Run(1) makes 60 frames; without the slack, a
    // sum ending just under 1 would add a 61st. Run(kFrame) makes exactly one.
    for (double at = 0; at < seconds - 1e-9; at += kFrame) engine_->RunFrame(kFrame);
  }

  template <class V>
  V* Screen() {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. A missing screen
    // is reported here and null is returned.
    V* screen = UIModule::Instance()->Get<V>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  template <class V>
  bool IsOpen() {
    // A screen that has no view yet counts as closed. A screen that is not registered at all also
    // fails the test, through Screen.
    V* screen = Screen<V>();
    return screen && screen->View() && screen->View()->IsOpened();
  }
  // Null while no level is installed, which tests use to see the gap between disposing one level
  // and installing the next.
  LevelBehaviour* Level() const { return levels_->CurrentLevel.get(); }
  float FadeAlpha() const { return ui_->_fade.get()->alpha(); }
  bool MapShown() const { return ui_->mapView()->sceneObject().activeSelf(); }
  // The player rig in the scope view with the gun in hand, walking a straight path of three
  // waypoints 10 m apart.
  Controller::PlayerController* AimingRig() {
    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    auto* mover = rig.AddComponent<engine::nav::WaypointMover>();
    auto* player = rig.AddComponent<Controller::PlayerController>();
    // Scope on, body off and gun in hand: the opposite of what a defeat leaves in each of the
    // three, so a change is visible.
    player->fpsModObject = SceneObject::Create("Scope");
    player->tpsCharacter = SceneObject::Create("Body");
    player->tpsCharacter.SetActive(false);
    player->isGunControl = true;
    auto* path = SceneObject::Create("Path").AddComponent<engine::nav::WaypointPath>();
    std::vector<engine::Transform> points;
    // Counting from 1 puts the points at z = 10, 20 and 30, so none of them lies at the rig's
    // starting place.
    for (int i = 1; i <= 3; ++i) {
      SceneObject point = SceneObject::Create("Waypoint " + std::to_string(i));
      point.transform().setPosition({0, 0, float(10 * i)});
      points.push_back(point.transform());
    }
    path->setWaypoints(points);
    // Handed over last, when the path already has its waypoints.
    mover->SetPath(path);
    return player;
  }
  static engine::nav::WaypointMover* Mover(Controller::PlayerController* rig) {
    return rig->sceneObject().FindComponent<engine::nav::WaypointMover>();
  }
  // The map's continue as the player presses it: once the path to the next level has lit up and
  // the button has popped in (within 2 s of the map showing).
  void ContinueFromTheMap() {
    engine::ui::Button* next = ui_->mapView()->continueButton.get();
    ASSERT_NE(next, nullptr);
    // Waits one frame at a time and stops as soon as the button shows, so the tests do not depend
    // on the exact length of the animation. activeInHierarchy also needs the button's parents to
    // be active. After 2.5 s it gives up, and the click below decides.
    for (double waited = 0; waited < 2.5 && !next->sceneObject().activeInHierarchy(); waited += kFrame) Run(kFrame);
    ASSERT_TRUE(next->Click());
  }

  // A level won through its own end: the screens' delays run out, then the victory popup is left.
  void WinTheLevel() {
    ASSERT_NE(Level(), nullptr);
    // The same call as for a defeat, with true for a win. Progress and the "complete" event follow
    // at once; the popups need frames to run.
    Level()->LevelCompleteState(true);
  }
  void LeaveTheVictoryPopup() {
    // Copied out of the model before the call, so the function stays alive even if running it
    // replaces or clears the model's own.
    auto closing = Screen<VictoryViewModel>()->Model->closeAction;
    ASSERT_TRUE(closing);
    closing();
  }
  // What the loot-box screen's continue does: a 1 s fade, the level disposed, the screen closed and
  // the transition.
  void ContinueFromTheLootBox() {
    // Returns before anything has happened: the lambda runs once the screen is black, so callers
    // must run more than 1 s afterwards. The level is disposed before the transition, which brings
    // up the map.
    ui_->FadeIn({}, [this] {
      levels_->DisposeLevel();
      Screen<LootBoxViewModel>()->Close({});
      game_->TransitionToNextLevel();
    }, 1);
  }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  // Members are built before the constructor body calls NewEngine, so this capture also hears what
  // is logged while the first engine and scene come up.
  engine::LogCapture log_;
  RecordingAnalytics analytics_;
  std::string folder_;
  std::unique_ptr<engine::Engine> engine_;
  GameManager* game_ = nullptr;
  Managers::UIManager* ui_ = nullptr;
  LevelManager* levels_ = nullptr;
};

TEST_F(GameTest, TheGameStartsWithTheFirstLevelBehindTheFadeAndItsStartEvents) {
  Load();
  EXPECT_TRUE(log_.Contains("<APP> <PATH>" + engine::Application::dataPath()));
  EXPECT_EQ(PlayerData::SessionCount(), 1);
  // The frame rate the manager asks for is only read back here; the tests step at their own 60 per
  // second.
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);
  EXPECT_EQ(FadeAlpha(), 1) << "black at once";
  EXPECT_EQ(Level(), nullptr) << "installed when the fade back starts";
  Run(1);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->sceneObject().name(), "Level_1");
  EXPECT_EQ(FadeAlpha(), 0);
  // Two records for one start: the custom event comes first, then the level start.
  EXPECT_EQ(analytics_.events, (std::vector<std::string>{Event(1, "start"), LevelStart(1)}));
  EXPECT_FALSE(game_->Paused.Value());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The value that stands when no remote one has been served. The next test gets the same 6 for
  // texts it cannot use.
  EXPECT_EQ(game_->PolygonLevelUnlock, 6);
  // The screens' start: the top bar bound with the stored coins and the level to play.
  auto* topBar = Screen<TopBarViewModel>();
  ASSERT_NE(topBar, nullptr);
  EXPECT_TRUE(topBar->View()->IsOpened());
  // The label shows the level to play, which is the stored last played level plus one: 0 on an
  // empty folder gives 1.
  EXPECT_EQ(topBar->View()->LevelIndicator()->text(), "LEVEL 1");
  EXPECT_EQ(topBar->View()->MoneyIndicator()->text(), "1,000");
}

TEST_F(GameTest, TheRangeUnlockLevelIsTheRemoteTextWhenItIsAWholeInteger) {
  struct Case {
    const char* text;
    int level;
    const char* problem;  // what the error line says, or none
  };
  // The whole text has to be a number: "12abc" is not cut down to 12, and 99999999999 is above the
  // largest 32-bit int, 2147483647. In the three bad cases the level stays at 6 and the log line
  // names the reason.
  const Case cases[] = {{"12", 12, nullptr},
                        {"12abc", 6, "\"12abc\" is not a whole number"},
                        {"", 6, "the value is missing"},
                        {"99999999999", 6, "\"99999999999\" is out of range"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NewEngine();
    ServeFirebase({{"UnlockPolygonLevel", c.text}});
    // A new capture per case, so an error line from an earlier case cannot satisfy this one.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(game_->PolygonLevelUnlock, c.level);
    if (c.problem) {
      EXPECT_TRUE(log.Contains(std::string("<UNLOCK LEVEL FROM FIREBASE ERROR>: ") + c.problem));
    }
  }
}

// The whole road of a won level: advance, victory, rating, loot-box screen, map, next level.
TEST_F(GameTest, AWonLevelWalksThroughTheScreensAndTheMapToTheNextLevel) {
  // Stored is the last level passed, so level 3 is played. The win stores 3, and level 4 comes
  // after the map.
  PlayerData::SetLastPlayedLevel(2);
  Start();
  WinTheLevel();
  // Progress is stored at the moment of the win, before any popup opens.
  EXPECT_EQ(PlayerData::LastPlayedLevel(), 3);
  Run(1.9);
  EXPECT_FALSE(IsOpen<VictoryViewModel>()) << "the victory popup waits 2 s";
  // Started just before the popup is due, so the request found below belongs to it. The ad itself
  // is refused here, and the logged refusal is the proof that it was asked for.
  engine::LogCapture asked;
  Run(0.3);
  ASSERT_TRUE(IsOpen<VictoryViewModel>());
  EXPECT_TRUE(asked.ContainsFragment("<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay")) << "its interstitial was asked for";
  EXPECT_TRUE(game_->Paused.Value());
  EXPECT_EQ(engine::Time::timeScale(), 0);

  LeaveTheVictoryPopup();
  Run(0.5);
  ASSERT_TRUE(IsOpen<RateUsViewModel>()) << "level 3 asks for a rating first";
  EXPECT_FALSE(IsOpen<LootBoxViewModel>());
  Screen<RateUsViewModel>()->Model->CloseAction();
  Run(1);
  ASSERT_TRUE(IsOpen<LootBoxViewModel>());
  const Models::LootBoxModel& box = *Screen<LootBoxViewModel>()->Model;
  EXPECT_FLOAT_EQ(box.FillPercentage.Value(), 3.0f / 5) << "opened at 2/5, then filled to the level's 3/5";
  // The ad offer stays hidden while the bar is only partly full; the test of a box that is due
  // sees it shown at a full bar.
  EXPECT_FALSE(box.ShowAdContainer.Value());
  EXPECT_EQ(box.RewardId.Value(), "200");
  EXPECT_TRUE(Screen<TopBarViewModel>()->Model->ShowMoney.Value());

  ContinueFromTheLootBox();
  // Covers the 1 s fade and a few frames more for the map to appear.
  Run(1.2);
  EXPECT_TRUE(MapShown());
  EXPECT_EQ(Level(), nullptr);
  EXPECT_FALSE(game_->Paused.Value());
  // The map's page: levels 1 to 3 passed, the path to level 4 lighting up before continue shows.
  Views::MapView& map = *ui_->mapView();
  // The trail counts from 0 and the levels from 1: index 3 is the pin marked "4", and index 2 is
  // the level just won.
  Views::MapView::PinTrail& next = map.trailPoints.at(3);
  EXPECT_TRUE(map.trailPoints.at(2).pinView->State());
  EXPECT_FALSE(next.pinView->State());
  EXPECT_EQ(next.pinView->PinText(), "4");
  EXPECT_FALSE(map.continueButton->sceneObject().activeSelf()) << "the path runs first";
  ContinueFromTheMap();
  for (const auto& dot : next.indicators) EXPECT_TRUE(dot->State());
  EXPECT_TRUE(next.highlight.activeSelf());
  Run(1.2);
  EXPECT_FALSE(MapShown());
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(FadeAlpha(), 0);
  // Exactly five events for the whole road: the screens and the map in between add none.
  EXPECT_EQ(analytics_.events, (std::vector<std::string>{Event(3, "start"), LevelStart(3), Event(3, "complete"),
                                                         Event(4, "start"), LevelStart(4)}));
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameTest, TheRatingPopupComesAtLevelThreeAndEveryTwentiethUnlessRatedAlready) {
  struct Case {
    int advancedTo;
    bool rated;
    bool asks;
  };
  // 3 asks by its own rule, 20 and 40 as multiples of twenty, and 22 fits neither. The last row
  // repeats level 3 with the rating already given, which turns the question off.
  const Case cases[] = {{3, false, true}, {20, false, true}, {40, false, true}, {22, false, false}, {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("advanced to " + std::to_string(c.advancedTo) + (c.rated ? ", rated" : ""));
    NewEngine();
    // One less than the level wanted, because the win adds one.
    PlayerData::SetLastPlayedLevel(c.advancedTo - 1);
    PlayerData::SetRatedUs(c.rated);
    Start();
    WinTheLevel();
    Run(2.2);
    LeaveTheVictoryPopup();
    Run(1);
    EXPECT_EQ(IsOpen<RateUsViewModel>(), c.asks);
    // When no rating is asked for, the loot-box screen follows the victory popup directly.
    EXPECT_EQ(IsOpen<LootBoxViewModel>(), !c.asks);
  }
}

TEST_F(GameTest, TheBoxDueAtTheWonLevelIsGrantedAtOnceAndItsScreenShowsAFullBar) {
  // Level 5 is being played, the same number as the box's rewardedAt below, so this win makes the
  // box due.
  PlayerData::SetLastPlayedLevel(4);
  Start();
  auto due = std::make_shared<CountingBox>();
  due->rewardedAt = 5;
  due->adRewardId = "300";
  auto& boxes = Managers::LootBoxManager::Instance()->lootBoxes;
  // Put in front of the shipped boxes so that it is the one found for level 5. The list shares
  // ownership, and the test can go on reading the counter.
  boxes.insert(boxes.begin(), due);
  WinTheLevel();
  EXPECT_EQ(due->collected, 1) << "before any screen opens";
  Run(2.2);
  LeaveTheVictoryPopup();
  Run(1);
  ASSERT_TRUE(IsOpen<LootBoxViewModel>());
  const Models::LootBoxModel& screen = *Screen<LootBoxViewModel>()->Model;
  EXPECT_FLOAT_EQ(screen.FillPercentage.Value(), 1) << "opened at 4/5, then filled to full";
  EXPECT_TRUE(screen.ShowAdContainer.Value());
  EXPECT_EQ(screen.RewardId.Value(), "300");
  // Still 1: opening the screen shows the reward without granting it a second time.
  EXPECT_EQ(due->collected, 1);
}

TEST_F(GameTest, PastTheLastBoxTheGameFadesAndGoesToTheMapItself) {
  // The win stores one level more than the last box, so no box is left to fill.
  PlayerData::SetLastPlayedLevel(Managers::LootBoxManager::kLastBoxLevel);
  Start();
  WinTheLevel();
  Run(2.2);
  LeaveTheVictoryPopup();
  // About halfway through the fade: already darkening, but the map is held back until black. The
  // next wait brings the total to 1.3 s.
  Run(0.5);
  EXPECT_GT(FadeAlpha(), 0);
  EXPECT_FALSE(MapShown());
  Run(0.8);
  EXPECT_TRUE(MapShown());
  EXPECT_FALSE(IsOpen<LootBoxViewModel>());
  EXPECT_FALSE(IsOpen<VictoryViewModel>());
}

TEST_F(GameTest, ANewRankOpensTheRankUpPopupBeforeTheVictoryWhenTheSwitchIsOn) {
  struct Case {
    bool bonus;
    double rankUpAfter;
  };
  // The rank popup is due 1.5 s after an ordinary win and 3.5 s after a bonus one. The checks
  // stand 0.2 s to either side: 1.3 and 1.7 s, or 3.3 and 3.7 s.
  for (const Case& c : {Case{false, 1.5}, Case{true, 3.5}}) {
    SCOPED_TRACE(c.bonus ? "bonus level" : "ordinary level");
    NewEngine();
    Utilities::AppSettings::RankPopupState = true;
    PlayerData::SetLastPlayedLevel(2);
    Start();
    // Filled through the field table, as a data file would be; a field that does not load prints
    // its problem.
    auto rank = [](const char* id) {
      auto item = std::make_shared<Models::RankItem>();
      std::string problem;
      EXPECT_TRUE(engine::FieldsOf<Models::RankItem>().Load(*item, engine::Json{{"id", id}}, &problem)) << problem;
      return engine::AssetRef<Models::RankItem>(item);
    };
    // The keys are levels. The win moves the stored level from 2 to 3, where the second rank
    // begins, so a new rank is reached.
    Managers::RankManager::Instance()->_rankItems = {{1, rank("recruit")}, {3, rank("sergeant")}};
    Level()->isBonus = c.bonus;
    WinTheLevel();
    Run(c.rankUpAfter - 0.2);
    EXPECT_FALSE(IsOpen<RankUpViewModel>());
    Run(0.4);
    EXPECT_TRUE(IsOpen<RankUpViewModel>());
    EXPECT_FALSE(IsOpen<VictoryViewModel>());
    Screen<RankUpViewModel>()->Model->CloseAction();
    // Closing the popup clears the bonus flag, so the victory popup waits its ordinary 2 s instead
    // of the longer bonus delay.
    EXPECT_FALSE(Level()->isBonus);
    Run(1.8);
    EXPECT_FALSE(IsOpen<VictoryViewModel>()) << "then the victory after 2 s, a bonus level or not";
    Run(0.4);
    EXPECT_TRUE(IsOpen<VictoryViewModel>());
    // The switch is static and not part of the engine, so it is put back here instead of being
    // left on for whatever runs next.
    Utilities::AppSettings::RankPopupState = false;
  }
}

TEST_F(GameTest, AVictoryMovesTheShopLadderOfTheItemShownAtTheWonLevel) {
  struct Case {
    const char* name;
    int advancedTo;
    int weapons, armors;        // the unlocked counts afterwards
    // At level 3 the first weapon rung is unlocked and the second becomes unlockable. At level 9
    // the last rung is unlocked and no rung follows it, so the first one stays the unlockable one.
    // At level 6 nothing is shown, so nothing moves.
    std::vector<bool> unlocked;  // the ladder of the shown category (weapons when neither)
    std::vector<bool> unlockable;
  };
  const Case cases[] = {
      {"a weapon shown at L", 3, 1, 0, {true, false, false}, {false, true, false}},
      {"an armor shown at L", 4, 0, 1, {true, false}, {false, true}},
      {"nothing shown at L", 6, 0, 0, {false, false, false}, {true, false, false}},
      {"the last rung", 9, 1, 0, {false, false, true}, {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    PlayerData::SetLastPlayedLevel(c.advancedTo - 1);
    Start();
    auto* shop = Managers::ShopManager::Instance();
    auto entry = [](const char* path, int level, Enumerations::ShopItemCategory category) {
      Models::ShopItemModel model;
      model.item = engine::AssetRef<Models::ItemData>(std::string(path));
      model.showLevelId = level;
      model.category = category;
      return model;
    };
    using Enumerations::ShopItemCategory;
    // Weapon 0 is shown from level 0 and has no rung of its own, which leaves three weapon rungs,
    // at levels 3, 7 and 9, and two armor rungs, at 4 and 8.
    shop->shopEntries = {{"0", entry("Items/Weapon_0", 0, ShopItemCategory::SniperGun)},
                         {"1", entry("Items/Weapon_1", 3, ShopItemCategory::SniperGun)},
                         {"2", entry("Items/Weapon_2", 7, ShopItemCategory::SniperGun)},
                         {"3", entry("Items/Weapon_3", 9, ShopItemCategory::SniperGun)},
                         {"101", entry("Items/Armor_101", 4, ShopItemCategory::Armor)},
                         {"102", entry("Items/Armor_102", 8, ShopItemCategory::Armor)}};
    // Builds the ladders again from the entries just replaced; it has to run before the win, which
    // changes them.
    shop->Initialize();
    WinTheLevel();
    EXPECT_EQ(PlayerData::WeaponUnlockedCount(), c.weapons);
    EXPECT_EQ(PlayerData::ArmorUnlockedCount(), c.armors);
    // Only the armor case has an armor count above zero, so the count is enough to pick the
    // ladder.
    const auto& ladder = c.armors ? shop->armorLockedItemList : shop->weaponLockedItemList;
    std::vector<bool> unlocked, unlockable;
    for (const Models::LockShopItemwAdsModel& step : ladder) {
      unlocked.push_back(step.isUnlocked);
      unlockable.push_back(step.isUnlockable);
    }
    EXPECT_EQ(unlocked, c.unlocked);
    EXPECT_EQ(unlockable, c.unlockable);
  }
}

// Defeat, retry ("restart" and no "start"), then a win: the next load says "start" again.
TEST_F(GameTest, ALostLevelIsRetriedWithoutAStartEventAndTheNextLoadStartsAgain) {
  Start();
  analytics_.events.clear();
  Level()->LevelCompleteState(false);
  // A defeat is reported at once, while its popup waits 1 s: closed at 0.9 s, open at 1.2 s.
  EXPECT_EQ(analytics_.events, (std::vector<std::string>{Event(1, "fail")}));
  Run(0.9);
  EXPECT_FALSE(IsOpen<DefeatViewModel>());
  engine::LogCapture asked;
  Run(0.3);
  ASSERT_TRUE(IsOpen<DefeatViewModel>());
  EXPECT_TRUE(asked.ContainsFragment("<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay"));
  // A defeat leaves the stored level alone, so the retry plays level 1 again.
  EXPECT_EQ(PlayerData::LastPlayedLevel(), 0);

  game_->RetryGame();
  Run(0.9);
  EXPECT_TRUE(IsOpen<DefeatViewModel>()) << "closed when the 1 s fade is black";
  Run(1.2);
  EXPECT_FALSE(IsOpen<DefeatViewModel>());
  ASSERT_NE(Level(), nullptr);
  // The retry adds "restart" alone: neither the "start" event nor the level start is repeated.
  EXPECT_EQ(analytics_.events, (std::vector<std::string>{Event(1, "fail"), Event(1, "restart")}));

  analytics_.events.clear();
  WinTheLevel();
  Run(2.2);
  // Level 1 asks for no rating, so the loot-box screen comes next.
  LeaveTheVictoryPopup();
  Run(1);
  ContinueFromTheLootBox();
  Run(1.2);
  ContinueFromTheMap();
  Run(1.2);
  EXPECT_EQ(analytics_.events, (std::vector<std::string>{Event(1, "complete"), Event(2, "start"), LevelStart(2)}));
}

// Either end of a level takes the gun out of the player's hands; a defeat also turns the rig to the
// third-person view and stops its walk with the first waypoint next, while after a victory it walks on.
TEST_F(GameTest, ALevelsEndTakesTheGunAndADefeatStopsTheRigInTheThirdPersonView) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    NewEngine();
    Start();
    Controller::PlayerController* rig = AimingRig();
    Run(0.5);
    const float walked = rig->transform().position().z;
    ASSERT_GT(walked, 0);
    ASSERT_EQ(Mover(rig)->currentPoint(), 0);
    // 3.5 s in all: the waypoint at 10 m is behind the rig and the one at 20 m is next. This makes
    // the later return to index 0 visible after a defeat.
    Run(3);
    ASSERT_EQ(Mover(rig)->currentPoint(), 1) << "on the way to the second waypoint";

    Level()->LevelCompleteState(won);
    EXPECT_FALSE(rig->isGunControl);
    const float atTheEnd = rig->transform().position().z;
    Run(0.5);
    EXPECT_EQ(rig->fpsModObject.activeSelf(), won) << "the scope view";
    EXPECT_EQ(rig->tpsCharacter.activeSelf(), !won) << "the third-person body";
    // A defeat sets the walk back to the first waypoint; a victory leaves the second one as the
    // target.
    EXPECT_EQ(Mover(rig)->currentPoint(), won ? 1 : 0);
    // Compared exactly on purpose: a rig that stands keeps the very same position, while a walking
    // one has moved within half a second.
    EXPECT_EQ(rig->transform().position().z == atTheEnd, !won) << "standing";
  }
}

TEST_F(GameTest, ASkipAsksForTheMapInterstitialOnlyWhileTheVictoryScreenAsksForNone) {
  for (bool victoryAsks : {false, true}) {
    SCOPED_TRACE(victoryAsks ? "the victory screen asks" : "the victory screen does not ask");
    NewEngine();
    Start();
    ui_->showIntersVictoryScreen = victoryAsks;
    // A defeat is used so that no victory popup, with its own request, gets in the way.
    Level()->LevelCompleteState(false);
    Run(1.2);
    ASSERT_TRUE(IsOpen<DefeatViewModel>());
    // What the defeat popup's skip does first.
    levels_->DisposeLevel();
    Screen<DefeatViewModel>()->CloseImmediate();
    // Starts after the defeat popup has made its own request, so only one made by the skip can be
    // found.
    engine::LogCapture asked;
    game_->SkipGame();
    EXPECT_EQ(asked.ContainsFragment("<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay"), !victoryAsks);
    Run(0.2);
    EXPECT_TRUE(MapShown());
    ContinueFromTheMap();
    Run(1.2);
    EXPECT_NE(Level(), nullptr);
  }
}

TEST_F(GameTest, ARestartFromTheSettingsIsRefusedOnlyDuringTheTouchlessWindowOfPresetOne) {
  struct Case {
    int preset;
    bool touchOff;
    bool restarts;
  };
  // Touch off blocks the restart under preset 1 but not under preset 2, and preset 1 alone does
  // not block it.
  for (const Case& c : {Case{1, true, false}, Case{1, false, true}, Case{2, true, true}}) {
    SCOPED_TRACE("preset " + std::to_string(c.preset) + (c.touchOff ? ", touch off" : ""));
    NewEngine();
    Start();
    auto* camera = SceneObject::Create("Action camera").AddComponent<AsActionCamera>();
    camera->PresetIndex = c.preset;
    // Any value other than 1 would do: the restart sets the scale back to 1, and a refused one
    // does not.
    engine::Time::setTimeScale(0.2);
    if (c.touchOff) {
      // An action window of 5 real seconds with its slow motion: touch is off from its next frame.
      camera->ActionBullet(5);
      camera->SlowmotionNow(0.2f, 5);
    } else {
      camera->TimeDuration = camera->SlowTimeDuration = 0;  // no window open, not even the first
    }
    Run(0.1);
    ASSERT_EQ(camera->disableTouch, c.touchOff);
    camera->ObjectLookAt = SceneObject::Create("Target");
    // Set beforehand so that the clearing can be seen, even when the restart itself is refused.
    Screen<DefeatViewModel>()->Model->AdSuccess = true;
    analytics_.events.clear();
    Screen<SettingsViewModel>()->Model->Restart();
    EXPECT_FALSE(Screen<DefeatViewModel>()->Model->AdSuccess) << "cleared either way";
    Run(1.5);
    EXPECT_EQ(analytics_.events, c.restarts ? std::vector<std::string>{Event(1, "restart")} : std::vector<std::string>{});
    EXPECT_EQ(!camera->ObjectLookAt, c.restarts) << "the target is cleared only by the restart";
    // Only about 1.6 s of the 5 s window have passed by now, so touch is still off where it was
    // off.
    EXPECT_EQ(camera->disableTouch, c.touchOff) << "the window runs on its real time either way";
    EXPECT_EQ(engine::Time::timeScale() == 1, c.restarts);
    EXPECT_NE(Level(), nullptr);
  }
}

// The range: its token and no level event; the way back goes through the map to the level left for
// it, and the rig comes back in the third-person view with the gun in hand.
TEST_F(GameTest, TheRangeSendsItsTokenAndNoLevelEventAndLeavesThroughTheMap) {
  // Level 7 is the one left for the range. The visit stores no progress, so the same level is
  // loaded on the way back.
  PlayerData::SetLastPlayedLevel(6);
  Start();
  analytics_.events.clear();
  auto range = engine::ObjectFile::Read(engine::Json::parse(R"({"objects": [{"name": "ShootingRange",
      "components": [{"type": "LevelBehaviour"}],
      "children": [{"name": "Gun", "tag": "PlayerWeaponSkin"}, {"name": "Armor", "tag": "PlayerArmorSkin"}]}]})"),
                                        "ShootingRange.json");
  ASSERT_TRUE(range);
  engine::LogCapture tracked;
  // Hands the range over directly, without a load before it; it takes the place of the level that
  // Start installed.
  levels_->PolygonLevelDelivered(range);
  Run(1);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->LevelType, Models::LevelTypes::Polygon);
  EXPECT_TRUE(tracked.ContainsFragment("Adjust.TrackEvent(\"tw7kpz\")"));
  EXPECT_TRUE(analytics_.events.empty());

  Controller::PlayerController* rig = AimingRig();
  rig->isGunControl = false;  // as a range visit ends
  // With the victory screen asking for no ad, the way to the map has to ask for one, by the same
  // rule as for a skip.
  ui_->showIntersVictoryScreen = false;
  engine::LogCapture asked;
  game_->TransitionToNextLevelFromPolygon();
  EXPECT_TRUE(asked.ContainsFragment("<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay")) << "the map interstitial";
  Run(0.2);
  ASSERT_TRUE(MapShown());
  ContinueFromTheMap();
  Run(1.2);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->LevelType, Models::LevelTypes::City);
  EXPECT_EQ(analytics_.events, (std::vector<std::string>{Event(7, "start"), LevelStart(7)})) << "the level left for the range";
  EXPECT_TRUE(rig->isGunControl) << "the gun back in hand";
  EXPECT_FALSE(rig->fpsModObject.activeSelf());
  EXPECT_TRUE(rig->tpsCharacter.activeSelf());
}

TEST_F(GameTest, TheDebugKeysAndTheLevelJumpActOnlyInADebugBuildOrOnATestDevice) {
  struct Case {
    bool debugBuild, testDevice;
    bool keys, jump;
  };
  // The keys work with either flag; the jump needs the test device. The second row, a debug build
  // alone, shows the difference: keys but no jump.
  const Case cases[] = {
      {false, false, false, false}, {true, false, true, false}, {false, true, true, true}, {true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.debugBuild ? "debug build" : "release build") + (c.testDevice ? ", test device" : ""));
    NewEngine();
    PlayerData::SetLastPlayedLevel(4);
    Start();
    // Both flags are set after Start, so it does not matter what the start itself leaves in them.
    engine::Application::setIsDebugBuild(c.debugBuild);
    game_->debugMode = c.testDevice;
    analytics_.events.clear();
    engine_->input().PressKey(engine::KeyCode::C);
    engine_->input().PressKey(engine::KeyCode::X);
    Run(kFrame);
    engine_->input().ReleaseKey(engine::KeyCode::C);
    engine_->input().ReleaseKey(engine::KeyCode::X);
    // C wins level 5 and stores it at once, so X, handled later in the same frame, already fails
    // level 6.
    const std::vector<std::string> both{Event(5, "complete"), Event(6, "fail")};
    EXPECT_EQ(analytics_.events, c.keys ? both : std::vector<std::string>{}) << "C first, then X, in one frame";

    // The keys have changed the progress and the level, so the jump is tried on a fresh run.
    NewEngine();
    PlayerData::SetLastPlayedLevel(4);
    PlayerData::SetCoin(5);
    Start();
    engine::Application::setIsDebugBuild(c.debugBuild);
    game_->debugMode = c.testDevice;
    game_->levelGoToInput.get()->setText("12");
    game_->DebugSetLevel();
    EXPECT_EQ(PlayerData::LastPlayedLevel(), c.jump ? 11 : 4);
    // The label repeats the typed level, while the stored one is 11, the level before it.
    EXPECT_EQ(game_->levelNumber.get()->text(), c.jump ? "12" : "");
  }
}

TEST_F(GameTest, TheLevelJumpStoresTheLevelBeforeTheTypedOneAndAtZeroDeletesEveryPreference) {
  struct Case {
    const char* typed;
    int stored;
    bool deletesAll;
  };
  // "12" stores 11. "1" would store 0, and from there down the whole store is wiped, so the level
  // reads 0 again. "12abc" and an empty text are no numbers and leave the stored 4 alone.
  const Case cases[] = {{"12", 11, false}, {"1", 0, true}, {"0", 0, true}, {"-3", 0, true},
                        {"12abc", 4, false}, {"", 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    NewEngine();
    PlayerData::SetLastPlayedLevel(4);
    // A witness for the wipe: an empty store shows 1,000 coins, so 5 can only be read while the
    // preferences are still there.
    PlayerData::SetCoin(5);
    Start();
    game_->debugMode = true;
    game_->levelGoToInput.get()->setText(c.typed);
    game_->DebugSetLevel();
    EXPECT_EQ(PlayerData::LastPlayedLevel(), c.stored);
    EXPECT_EQ(PlayerData::Coin() == 5, !c.deletesAll);
  }
}

TEST_F(GameTest, ThePauseFollowsTheLastChangeOfTheFrame) {
  struct Case {
    const char* name;
    bool soundOn;
    std::vector<bool> changes;  // written in one frame
    double timeScale;
    bool muted;
    bool frozen;  // the dead body's parts
  };
  // The last value written decides. In the third row the game resumes, but the player's own sound
  // setting keeps the source muted.
  const Case cases[] = {
      {"pause", true, {true}, 0, true, true},
      {"pause and resume in one frame", true, {true, false}, 1, false, false},
      {"resume with the sound off stays muted", false, {true, false}, 1, true, false},
      {"resume and pause in one frame", true, {true, false, true}, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    PlayerData::SetSoundEnabled(c.soundOn);
    Start();
    auto* source = SceneObject::Create("Music").AddComponent<engine::audio::SoundSource>();
    Managers::AudioManager::Instance()->Register(source);
    SceneObject body = SceneObject::Create("Dead enemy");
    SceneObject arm = SceneObject::Create("Arm");
    arm.transform().SetParent(body.transform());
    auto* part = arm.AddComponent<engine::physics::PhysicsBody>();
    // Added last, when the arm is already a child and has its physics body.
    body.AddComponent<Controls::DeadReplace>();
    // The writes come with no frame between them, so the passing values are not acted on one by
    // one.
    for (bool paused : c.changes) game_->Paused.Value(paused);
    Run(3 * kFrame);
    EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    EXPECT_EQ(source->mute(), c.muted);
    EXPECT_EQ(part->isKinematic(), c.frozen);
    EXPECT_TRUE(game_->timeScaleAction.empty()) << "the switches are let go again";
  }
}

// A dead body takes its own pause switch off the manager's action when it goes; the others stay.
TEST_F(GameTest, ADestroyedDeadBodyLeavesThePauseSwitches) {
  Start();
  std::vector<Controls::DeadReplace*> bodies;
  for (const char* name : {"Dead enemy 1", "Dead enemy 2"}) {
    auto* body = SceneObject::Create(name).AddComponent<Controls::DeadReplace>();
    // The key joins the body with its method, so the two bodies have different keys and one entry
    // can be removed without touching the other.
    game_->timeScaleAction.Add(engine::CallbackKey::Of(body, &Controls::DeadReplace::TimeScalePhysics),
                               [body = engine::Ref(body)](bool value) {
                                 // The reference is checked at the call, so a switch run after its
                                 // body is gone does nothing instead of using a dead pointer.
                                 if (Controls::DeadReplace* alive = body.get()) alive->TimeScalePhysics(value);
                               });
    bodies.push_back(body);
  }
  SceneObject::Destroy(bodies[0]->sceneObject());
  // One frame lets the destruction go through before the entries are counted.
  Run(kFrame);
  ASSERT_EQ(game_->timeScaleAction.size(), 1u);
  SceneObject::Destroy(bodies[1]->sceneObject());
  Run(kFrame);
  EXPECT_TRUE(game_->timeScaleAction.empty());
}

TEST_F(GameTest, APauseLeftOnWithoutAPopupClearsAtTheStart) {
  // Load alone, because the pause has to be on before the first frames of the game.
  Load();
  game_->Paused.Value(true);  // as a screen that closed before the game started would leave it
  engine_->RunFrame(kFrame);
  engine_->RunFrame(kFrame);
  // Shows that the pause really took hold, so the check below sees it being cleared and not simply
  // missing.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Run(0.2);
  EXPECT_FALSE(game_->Paused.Value()) << "time stands still, and the check still comes";
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameTest, TheRewardedGateLetsOneRequestThroughAtATime) {
  Start();
  std::vector<std::string> outcomes;
  // The callbacks write into local variables by reference. That works here because the failure
  // arrives during the call.
  game_->ShowRewardedVideo([&] { outcomes.push_back("success"); }, [&] { outcomes.push_back("failure"); }, "LootBoxRewardShow");
  EXPECT_EQ(outcomes, (std::vector<std::string>{"failure"})) << "none loaded: the failure at once";
  game_->ShowRewardedVideo({}, {}, "LootBoxRewardShow");  // no callbacks: nothing to run
  PlayerData::SetNoAdsPurchased(true);
  engine::LogCapture asked;
  game_->ShowInterstitial("VictoryScreenIntersShow");
  // Having bought the removal of ads does not keep the manager from passing the request on: the
  // same refusal is logged.
  EXPECT_TRUE(asked.ContainsFragment("<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay"));
}

// The league rows of the repair: 1 a weapon (pass: an armor), 2 an armor (pass: no-ads), 3 coins.
std::vector<engine::AssetRef<Models::LeagueItem>> Leagues() {
  // Makes the pass type for claimed rewards too, since it also serves as a plain reward. With a
  // null item the reward names none, as the no-ads row needs.
  auto reward = [](Models::LeagueRewardItemCategory category, const char* item) {
    auto made = std::make_shared<Models::LeagueBattlePass>();
    made->category = category;
    if (item) made->rewardItem = engine::AssetRef<Models::ItemData>(std::string(item));
    return made;
  };
  using Category = Models::LeagueRewardItemCategory;
  auto league = [&](int id, std::shared_ptr<Models::LeagueReward> claimed, std::shared_ptr<Models::LeagueBattlePass> pass) {
    auto row = std::make_shared<Models::LeagueItem>();
    row->rankID = id;
    row->reward = engine::AssetRef<Models::LeagueReward>(std::move(claimed));
    row->battlePassReward = engine::AssetRef<Models::LeagueBattlePass>(std::move(pass));
    return engine::AssetRef<Models::LeagueItem>(row);
  };
  // The coin rows name weapons on purpose: if the category were ignored, "3" or "2" would turn up
  // among the owned items.
  return {league(1, reward(Category::SniperGun, "Items/Weapon_1"), reward(Category::Armor, "Items/Armor_101")),
          league(2, reward(Category::Armor, "Items/Armor_102"), reward(Category::NoAds, nullptr)),
          league(3, reward(Category::Coin, "Items/Weapon_3"), reward(Category::Coin, "Items/Weapon_2"))};
}

TEST_F(GameTest, TheStartGrantsAgainWhatTheStoredClaimListsName) {
  struct Case {
    const char* name;
    const char* claimed;
    const char* pass;
    const char* gacha;
    std::vector<std::string> owned;
    bool noAds;
  };
  // The first two lists hold league ids, the last one item ids. Claims "1,2" give weapon 1 and
  // armor 102, while the same pass ids give armor 101 and no-ads. "01" does not count as league 1,
  // and empty parts are passed over.
  const Case cases[] = {
      {"claimed rewards", "1,2", "", "", {"1", "102"}, false},
      {"pass rewards", "", "1,2", "", {"101", "no_ads"}, true},
      {"coins are not items", "3", "3", "", {}, false},
      {"ids of no league, empty parts", "7,x,,01", "9,", "", {}, false},
      {"the items won from cases", "", "", "2,103", {"2", "103"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    PlayerData::SetRankRewardedIDs(c.claimed);
    PlayerData::SetRankBPRewardedIDs(c.pass);
    PlayerData::SetGachaItems(c.gacha);
    // The inventory has to be ready before the start, because the grants are made into it while
    // the game starts.
    QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
    ASSERT_TRUE(QuillmoorGames::FendrelModule::Fendrel::Instance().Ready());
    // The leagues are set in the hook, before the manager wakes, since the repair reads them
    // during the start.
    Start([&] { engine_->FindFirstOfType<LeaderBoardViewModel>(true)->allLeagues = Leagues(); });
    std::vector<std::string> owned;
    // Asks for all the ids the rows could give, not just the expected ones, so a grant too many is
    // seen too. This order is also the order of the expected lists.
    for (const char* id : {"1", "2", "3", "101", "102", "103", "no_ads"}) {
      if (QuillmoorGames::FendrelModule::Fendrel::HasItem(id)) owned.emplace_back(id);
    }
    EXPECT_EQ(owned, c.owned);
    EXPECT_EQ(PlayerData::NoAdsPurchased(), c.noAds);
  }
}

TEST_F(GameTest, ADestroyedManagerHearsNoLevelEvent) {
  Start();
  SceneObject::Destroy(game_->sceneObject());
  engine_->RunFrame(kFrame);
  EXPECT_EQ(GameManager::Instance(), nullptr);
  analytics_.events.clear();
  // The level manager goes on without the game manager: a level can still be loaded and won.
  levels_->LoadLevel(false);
  Run(1);
  ASSERT_NE(Level(), nullptr);
  Level()->LevelCompleteState(true);
  EXPECT_TRUE(analytics_.events.empty());
  // The win reached nobody who would store it, so the progress stays at 0.
  EXPECT_EQ(PlayerData::LastPlayedLevel(), 0);
}

TEST(DuplicateEntries, OneOccurrenceOfEachRepeatedLocationGoesWhenAsked) {
  const std::vector<std::string> locations{"a", "b", "a", "c", "b", "a"};
  EXPECT_EQ(GameManager::FindDuplicateEntries(locations, 0), locations);
  // The first "a" and the first "b" go, which leaves a, c, b, a. "a" occurs three times and still
  // loses only one, and the single "c" is kept.
  EXPECT_EQ(GameManager::FindDuplicateEntries(locations, 1), (std::vector<std::string>{"a", "c", "b", "a"}));
  EXPECT_TRUE(GameManager::FindDuplicateEntries({}, 1).empty());
}

}  // namespace
