// The shipped campaign played through the game's host on the virtual clock from the shipped input
// scripts, as `sniper --input content/InputScripts/FirstLevel.txt --virtual-clock` plays it: a
// first run (the consent popup answered by the script's tap), then the first level.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/player/WPBehaviour.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFile.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/os/Phone.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/core/testing/FreshState.h"

namespace app {
namespace {

using Models::PlayerData;

// What the play showed, frame by frame.
struct Play {
  std::vector<std::string> road;    // level ends, waves opening and kills, in order
  std::vector<bool> outcomes;       // LevelCompleted's success, each time it was raised
  double completedAt = -1;          // real seconds at the level's end
  double popupAt = -1;              // real seconds when the result popup was first open
  bool pausedAtPopup = false;
  double timeScaleAtPopup = -1;    // after 3 s of it
  int levelAfter = -1;              // PlayerData.LastPlayedLevel at the popup
  int clipAtPopup = -1;
  std::vector<engine::LogEntry> log;
};

class CampaignTest : public ::testing::Test {
 protected:
  CampaignTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("sniper-campaign-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  ~CampaignTest() override { std::filesystem::remove_all(folder_); }

  // A first run in a fresh data folder from the shipped script `script`, with `seed`, until the
  // popup `popupOpen` tells of has been open for a moment (at most `seconds` of the engine's clock).
  template <class ResultScreen>
  Play Run(const std::string& script, std::uint32_t seed, double seconds = 150) {
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    std::filesystem::remove_all(folder_);
    Play play;
    engine::LogCapture log;
    HostOptions options;
    options.dataDir = folder_.string();
    options.virtualClock = true;
    options.seed = seed;
    std::string problem;
    options.input = engine::InputScript::Load(std::string(SNIPER_SOURCE_DIR) + "/content/InputScripts/" + script, &problem);
    EXPECT_TRUE(options.input) << problem;
    if (!options.input) return play;
    {
      GameHost host(options);
      // The one thing the phone stand-in takes from the machine it runs on.
      os::Phone::Current().setAvailableMemory(std::int64_t{4} << 30);
      host.Start();
      int listed = 0, wave = -1;
      // Deaths since the last look: the enemies listed then and no longer.
      auto kills = [&] {
        EnemyManager* enemies = EnemyManager::Instance();
        const int count = enemies ? int(enemies->enemyList.size()) : 0;
        for (int kill = count; kill < listed; ++kill) play.road.push_back("kill");
        listed = count;
      };
      engine::ScopedConnection ended = Managers::LevelManager::LevelCompleted().Connect([&](Managers::LevelFinishedArgs args) {
        kills();
        play.outcomes.push_back(args.success);
        play.road.push_back(args.success ? "won" : "lost");
        if (play.completedAt < 0) play.completedAt = host.engine().time().realSecondsSinceStart;
      });
      double openFor = 0;
      while (host.engine().time().realSecondsSinceStart < seconds && openFor < 3) {
        host.RunVirtualFrame();
        const double now = host.engine().time().realSecondsSinceStart;
        if (engine::Scenes::GetActiveScene().name() != "Game") continue;
        if (EnemyManager* enemies = EnemyManager::Instance()) {
          const int count = int(enemies->enemyList.size());
          if (enemies->spawnOpenCounter != wave && count > 0) {
            // The wave before is all dead: its kills come first.
            for (int kill = 0; kill < listed; ++kill) play.road.push_back("kill");
            wave = enemies->spawnOpenCounter;
            play.road.push_back("wave " + std::to_string(wave + 1) + " of " + std::to_string(count));
            listed = count;
          } else {
            kills();
          }
        }
        UIModule* screens = UIModule::Instance();
        auto* result = screens ? screens->Get<ResultScreen>() : nullptr;
        if (result && result->View() && result->View()->IsOpened()) {
          if (play.popupAt < 0) {
            play.popupAt = now;
            play.pausedAtPopup = Managers::GameManager::Instance()->Paused.Value();
            play.levelAfter = PlayerData::LastPlayedLevel();
            if (Gun* rifle = Gun::gun.get()) play.clipAtPopup = rifle->Clip;
          }
          play.timeScaleAtPopup = engine::Time::timeScale();
          openFor = now - play.popupAt;
        }
      }
    }
    play.log = log.entries();
    return play;
  }

  // Whether the log has `message` from `tag`, after the entry at `from`; gives its index or -1.
  static int Find(const Play& play, std::string_view tag, std::string_view message, int from = 0) {
    for (int i = std::max(from, 0); i < int(play.log.size()); ++i) {
      if (play.log[std::size_t(i)].tag == tag && play.log[std::size_t(i)].message == message) return i;
    }
    return -1;
  }

  std::filesystem::path folder_;
};

std::string AttributionEvent(int level, const char* type) {
  return "call Adjust.TrackEvent(\"" + QuillmoorGames::OndrelModule::OndrelUtility::GetLevelEventName(level, type) + "\")";
}

TEST_F(CampaignTest, TheFirstLevelIsWonFromTheScriptAndTheVictoryPopupOpensWithTheGamePaused) {
  const Play play = Run<ViewModels::VictoryViewModel>("FirstLevel.txt", 1);

  EXPECT_EQ(play.road, (std::vector<std::string>{"wave 1 of 1", "kill", "wave 2 of 2", "kill", "kill", "won"}));
  EXPECT_EQ(play.outcomes, std::vector<bool>{true}) << "the level ends once, with success";
  // The road in the log: the level's start events, then its end through the attribution service.
  const int start = Find(play, "Adjust", AttributionEvent(1, "start"));
  ASSERT_GE(start, 0);
  EXPECT_GE(Find(play, "Firebase", "call FirebaseAnalytics.LogEvent(\"level_start\", level_name: \"level1\")", start), 0);
  const int complete = Find(play, "Adjust", AttributionEvent(1, "complete"), start);
  EXPECT_GT(complete, start);
  EXPECT_LT(Find(play, "Adjust", AttributionEvent(1, "fail")), 0);
  EXPECT_EQ(play.levelAfter, 1) << "LastPlayedLevel advanced";
  // The victory popup after its 2 s of real time, with the game paused while it is open.
  ASSERT_GE(play.popupAt, 0) << "the victory popup opened";
  EXPECT_GE(play.popupAt - play.completedAt, 2.0);
  EXPECT_LT(play.popupAt - play.completedAt, 2.5);
  EXPECT_TRUE(play.pausedAtPopup);
  EXPECT_LT(play.timeScaleAtPopup, 1e-6) << "time eases to a standstill behind the popup";
}

TEST_F(CampaignTest, EveryShotWideOfTheEnemyEndsInTheOutOfAmmoDefeat) {
  const Play play = Run<ViewModels::DefeatViewModel>("FirstLevelMissed.txt", 1);

  EXPECT_EQ(play.road, (std::vector<std::string>{"wave 1 of 1", "lost"})) << "no kill, and the level lost once";
  EXPECT_EQ(play.clipAtPopup, 0) << "the rifle ran dry";
  const int start = Find(play, "Adjust", AttributionEvent(1, "start"));
  ASSERT_GE(start, 0);
  EXPECT_GT(Find(play, "Adjust", AttributionEvent(1, "fail"), start), start);
  EXPECT_LT(Find(play, "Adjust", AttributionEvent(1, "complete")), 0);
  EXPECT_EQ(play.levelAfter, 0) << "the level is to be played again";
  ASSERT_GE(play.popupAt, 0) << "the defeat popup opened";
  EXPECT_GE(play.popupAt - play.completedAt, 1.0);
}

// `text` with each number of three or more decimals, or with an exponent (the SDK's wall-clock
// durations: "0.00335538", "1.58E-05", "-9.52E-07"), sign and all, as "<t>".
std::string WithoutWallClockDurations(const std::string& text) {
  auto digit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; };
  std::string made;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    const bool signed_ = text[i] == '-' && digit(i + 1) && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])));
    std::size_t end = signed_ ? i + 1 : i;
    while (digit(end)) ++end;
    std::size_t decimals = end + 1;
    while (end > start && end < text.size() && text[end] == '.' && digit(decimals)) ++decimals;
    const bool fraction = end > start && end < text.size() && text[end] == '.' && decimals > end + 1;
    std::size_t exponent = decimals;
    if (fraction && exponent < text.size() && (text[exponent] == 'E' || text[exponent] == 'e')) {
      std::size_t after = exponent + 1;
      if (after < text.size() && (text[after] == '-' || text[after] == '+')) ++after;
      if (digit(after)) {
        while (digit(after)) ++after;
        exponent = after;
      }
    }
    if (fraction && (decimals - end - 1 >= 3 || exponent > decimals)) {
      made += "<t>";
      i = exponent;
    } else if (end > start && !signed_) {
      made += text.substr(start, end - start);
      i = end;
    } else {
      made += text[i];
      ++i;
    }
  }
  return made;
}

TEST(CampaignLogMask, WallClockNumbersGoAndTheGamesOwnStay) {
  const std::pair<const char*, const char*> cases[] = {
      {"completed in 0.00335538 seconds", "completed in <t> seconds"},
      {"completed in 1.58E-05 seconds", "completed in <t> seconds"},
      {"load took -9.52E-07 s", "load took <t> s"},
      {"Loading bar at 99.2", "Loading bar at 99.2"},
      {"x-5 at -12.5, level 12", "x-5 at -12.5, level 12"},
      {"Release 2E-05", "Release 2E-05"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(WithoutWallClockDurations(text), masked) << text;
}

// `text` without what no seed decides: the wall clock's durations and dates, and the random ids
// the ads module gives each loaded ad ("75096f67-b7c2-4c42-8e1d-a257bbb559d4").
std::string WithoutOutsideValues(const std::string& text) {
  std::string made = WithoutWallClockDurations(text);
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // Shapes by position: 'x' a hex digit, 'd' a decimal digit, anything else itself.
  auto replaceShape = [&](const std::string& shape, const std::string& with) {
    for (std::size_t at = 0; at + shape.size() <= made.size(); ++at) {
      bool match = true;
      for (std::size_t i = 0; i < shape.size() && match; ++i) {
        const char c = made[at + i];
        match = shape[i] == 'x' ? hex(c) : shape[i] == 'd' ? digit(c) : c == shape[i];
      }
      if (match) made.replace(at, shape.size(), with);
    }
  };
  replaceShape("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", "<id>");
  replaceShape("dd/dd/dddd dd:dd:dd", "<date>");
  return made;
}

// The same script with the same seed, twice from a fresh data folder: the same game, line for line
// and frame for frame from the game manager's start (the data folder's name and the values of
// WithoutOutsideValues aside; within a frame in any order).
TEST_F(CampaignTest, TheSameScriptAndSeedGiveTheSameLogTwice) {
  auto lines = [this](const Play& play) {
    std::vector<std::string> made;
    bool inGame = false;
    for (const engine::LogEntry& entry : play.log) {
      inGame = inGame || entry.message.starts_with("<APP> <PATH>");
      if (!inGame) continue;
      std::string message = entry.message;
      for (std::size_t at; (at = message.find(folder_.string())) != std::string::npos;) message.replace(at, folder_.string().size(), "<data>");
      // The SDK times its start-ups on the wall clock ("completed in 0.00335538 seconds").
      message = WithoutOutsideValues(message);
      made.push_back(std::to_string(entry.frame) + " " + entry.tag + ": " + message);
    }
    // The vendors answer on threads of their own: within a frame their lines and the main
    // thread's may interleave either way.
    std::stable_sort(made.begin(), made.end(), [](const std::string& a, const std::string& b) {
      return std::stoull(a) < std::stoull(b) || (std::stoull(a) == std::stoull(b) && a < b);
    });
    return made;
  };
  const std::vector<std::string> first = lines(Run<ViewModels::VictoryViewModel>("FirstLevel.txt", 77));
  const std::vector<std::string> second = lines(Run<ViewModels::VictoryViewModel>("FirstLevel.txt", 77));
  ASSERT_GT(first.size(), 100u);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] != second[i]) {
      ADD_FAILURE() << "line " << i << " differs:\n  " << first[i] << "\n  " << second[i];
      break;
    }
  }
}

// ---- the shipped levels ----

TEST(ShippedCampaign, TheLevelsAndScriptsAreWhatTheGeneratorWrites) {
  const std::string command = std::string("\"") + SNIPER_PYTHON + "\" \"" + SNIPER_SOURCE_DIR +
                              "/tools/levels/generate_levels.py\" --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run: tools/levels/generate_levels.py";
}

// Each level the lists name, and the shooting range: read and made without a complaint, its path
// set up by its start with a cover at each waypoint and its navigation surface built, a wave a
// cover, and every enemy it can spawn hit-zoned from head to legs.
TEST(ShippedCampaign, EveryListedLevelInstallsWithItsPathWavesAndHitZones) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  engine::Engine engine(settings);
  engine::SceneObject rig = engine::SceneObject::Create("Player");
  rig.setTag(Controller::PlayerController::kPlayerTag);
  auto* mover = rig.AddComponent<engine::nav::WaypointMover>();
  auto* levels = engine::SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();

  // The names the remote lists give (the game scene's built-in lists are the main and loop ones).
  std::ifstream served(std::string(SNIPER_SOURCE_DIR) + "/content/Vendor/firebase.json");
  const nlohmann::json values = nlohmann::json::parse(served)["remoteConfig"]["values"];
  std::vector<std::string> names;
  for (const auto& [key, list] : {std::pair{"levelsB", "LevelList"}, std::pair{"LoopLevels", "LoopLevelList"}}) {
    const nlohmann::json parsed = nlohmann::json::parse(values[key].get<std::string>());
    for (const nlohmann::json& entry : parsed[list]) {
      if (std::find(names.begin(), names.end(), entry["Name"]) == names.end()) names.push_back(entry["Name"]);
    }
  }
  ASSERT_EQ(names.size(), 14u) << "the tutorial level, twelve campaign levels and the bonus level";
  names.push_back("ShootingRange");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::optional<engine::LogCapture> log(std::in_place);
    auto file = engine::BuiltinResources::Load<engine::ObjectFile>("LevelPrefabs/" + name);
    ASSERT_TRUE(file);
    engine::SceneObject root = engine::Instantiate(*file);
    EXPECT_EQ(log->Count(engine::LogType::Error) + log->Count(engine::LogType::Warning), 0u)
        << (log->entries().empty() ? std::string() : log->entries().front().message);
    log.reset();  // the level's own start needs screens and an inventory this test has not
    auto* level = root.FindComponent<LevelBehaviour>();
    ASSERT_NE(level, nullptr);
    levels->CurrentLevel = level;
    level->LevelInitiate();
    auto* path = level->playerWaypoint.get();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->coverIniList.size(), path->waypointList.size());
    EXPECT_EQ(mover->path(), path->FindComponent<engine::nav::WaypointPath>());
    ASSERT_TRUE(level->navMeshSurfaces);
    EXPECT_EQ(level->navMeshSurfaces->CalculatePath({0, 0, 0}, {0, 0, 5}).status, engine::nav::PathStatus::Complete)
        << "the rig walks from its start";
    auto* waves = root.FindComponentInChildren<Controller::EnemyController>();
    if (name != "ShootingRange") {
      ASSERT_NE(waves, nullptr);
      EXPECT_EQ(waves->enemyPosList.size(), path->waypointList.size()) << "a cover a wave";
      for (EnemySpawner* spawner : root.FindComponentsInChildren<EnemySpawner>()) {
        ASSERT_EQ(spawner->Objectman.size(), 1u);
        engine::SceneObject enemy = spawner->Objectman[0];
        for (const char* part : {"Head", "Body", "LeftArm", "RightArm", "LeftLeg", "RightLeg"}) {
          engine::Transform zone = enemy.transform().Find(part);
          ASSERT_TRUE(zone) << part;
          EXPECT_NE(zone.sceneObject().FindComponent<AsBulletHiter>(), nullptr) << part;
        }
      }
    }
    mover->RestartWaypoint();
    engine::SceneObject::Destroy(root);
    engine.RunFrame(0.02);
  }
}

}  // namespace
}  // namespace app
