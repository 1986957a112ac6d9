// Damage, death, dead bodies, the kill distance and the waves that win a level.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/foundation/ObjectPool.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/damage/DeadReplace.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"
#include "game/gameplay/zones/FallingObstacles.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/Messages.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/base/Signal.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Models::PlayerData;

// Fifty frames are one second at time scale 1, so the waits below convert directly: 0.1 s is 5
// frames and 1.2 s is 60.
constexpr double kFrame = 0.02;  // one fixed step a frame

// Counts the "OnHit" messages its object receives.
class HitCounter : public engine::Component {
 public:
  int hits = 0;
  void OnHit() { ++hits; }
  // The name is what the sender matches, so the counter sees a hit only after the fixture has
  // registered these messages with the engine.
  static void DeclareMessages(engine::MessageList& messages) { messages.Add("OnHit", &HitCounter::OnHit); }
};

// Records when its object's components are enabled and disabled.
class Switches : public engine::Component {
 public:
  explicit Switches(std::vector<std::string>* log) : log_(log) {}

 protected:
  // The sign and the object's name give one entry per change of state. Setting a state that
  // already holds adds nothing, and the group opening test relies on that.
  void OnEnabled() override { log_->push_back("+" + name()); }
  void OnDisabled() override { log_->push_back("-" + name()); }

 private:
  std::vector<std::string>* log_;
};

// Gives each fixture its own folder, so what one test stores under the data path can't reach
// another. mkdtemp writes the unique suffix over the six X's, which is why the pattern is a
// writable array and not a pointer to a literal.
std::string MakeFolder() {
  char pattern[] = "/tmp/waves_test_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::create_directories(folder + "/data");
  return folder;
}

// Data goes to the temporary folder, while content is read from the source tree, so the tests run
// against the real screen files.
engine::ApplicationSettings Settings(const std::string& folder) {
  engine::ApplicationSettings settings;
  settings.dataPath = folder + "/data";
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// A game scene: the screens the deaths write to (victory tallies, top bar), a current level whose
// end is counted, and a shelf of inactive templates.
class WavesTest : public ::testing::Test {
 protected:
  // The folder has to exist before the engine is built from it. Members are initialised in the
  // order of their declaration, so folder_ must stay declared above engine_.
  WavesTest() : folder_(MakeFolder()), engine_(std::make_unique<engine::Engine>(Settings(folder_))) {
    engine::RegisterMessages<HitCounter>();
    // A fixed seed makes the random choices, such as spawn offsets and camera presets, repeat from
    // run to run.
    engine::RandomNumbers::Get().Seed(7);
    SceneObject game = SceneObject::Create("Game");
    module_ = game.AddComponent<UIModule>();
    victory_ = game.AddComponent<ViewModels::VictoryViewModel>();
    module_->viewModels.push_back(victory_);
    std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/content/Resources/Screens/TopBar.json");
    std::stringstream text;
    text << file.rdbuf();
    // The top bar is built from its real screen file, so its view and model come wired as the file
    // describes. The check is an EXPECT because googletest's fatal assertions return from the
    // function, which a constructor doesn't allow.
    auto screen = engine::ObjectFile::Read(nlohmann::json::parse(text.str()), "TopBar");
    EXPECT_TRUE(screen);
    if (screen) topBar_ = engine::Instantiate(*screen).FindComponent<ViewModels::TopBarViewModel>();
    module_->viewModels.push_back(topBar_);
    // Both view models are in the module's list by now, so the module is initialised with the
    // complete list.
    module_->InitializeModule();
    levels_ = game.AddComponent<Managers::LevelManager>();
    level_ = SceneObject::Create("Level").AddComponent<LevelBehaviour>();
    levels_->CurrentLevel = level_;
    // The number of entries in results_ tells how often the level ended, and each value tells
    // whether that end was a win.
    completed_ = level_->Completed().Connect([this](bool success) { results_.push_back(success); });
    shelf_ = SceneObject::Create("Shelf");
    // A template parented here is inactive through its parent while its own active flag stays set.
    // Its components therefore stay idle on the shelf, and a copy placed under an active parent
    // runs.
    shelf_.SetActive(false);
  }
  ~WavesTest() override {
    // The engine goes first, so nothing it does while shutting down finds its data folder already
    // deleted.
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame(kFrame);
  }
  SceneObject Template(const std::string& name) {
    SceneObject object = SceneObject::Create(name);
    object.transform().SetParent(shelf_.transform());
    return object;
  }
  // A living body with `hp` hit points, listed as an enemy when `listed`.
  DamageManager* Body(const std::string& name, int hp, bool listed = true) {
    SceneObject object = SceneObject::Create(name);
    auto* damage = object.AddComponent<DamageManager>();
    damage->hp = hp;
    // Lists the body by hand, as a spawner does for the enemies it makes. The list decides when a
    // wave is over, so a second listed body keeps the wave open while the first one dies, and an
    // unlisted body stands for a prop.
    if (listed) EnemyManager::Instance()->enemyList.push_back(object);
    return damage;
  }
  int TotalKill() const { return victory_->Model->TotalKill.Value(); }

  std::string folder_;
  std::unique_ptr<engine::Engine> engine_;
  UIModule* module_ = nullptr;
  ViewModels::VictoryViewModel* victory_ = nullptr;
  ViewModels::TopBarViewModel* topBar_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  LevelBehaviour* level_ = nullptr;
  engine::ScopedConnection completed_;
  std::vector<bool> results_;
  SceneObject shelf_;
};

// No frame is run here, so the deaths that wait for a fixed step don't happen and the table sees
// ApplyDamage alone. The call returns true once the body has no hit points left, whether this hit
// or an earlier one took the last of them.
TEST_F(WavesTest, ApplyDamageTakesHitPointsAndKeepsTheHitOnlyWhileSomeAreLeft) {
  struct Case {
    const char* label;
    // hits counts the OnHit messages, and hitKept says whether the body stored the zone, the
    // velocity and the distance of the hit. Both depend on the hit points before the hit, not
    // after it.
    int hp, damage;
    bool withSuffix, withObstacle;
    bool result;
    int hpAfter, hits;
    bool hitKept;
  };
  // Hit points aren't clamped at 0: 30 - 40 leaves -10, and that hit is still stored because the
  // body had 30 when it landed. A body that starts at 0 or -5 keeps its number, sends no message
  // and stores nothing.
  const Case cases[] = {
      {"a hit that leaves hit points", 100, 40, false, false, false, 60, 1, true},
      {"more damage than is left goes below 0", 30, 40, false, false, true, -10, 1, true},
      {"exactly the rest, with a suffix", 100, 100, true, false, true, 0, 1, true},
      {"a body at 0: nothing changes", 0, 10, true, false, true, 0, 0, false},
      {"a body below 0 releases its falling obstacle", -5, 10, true, true, true, -5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DamageManager* body = Body("body", c.hp, false);
    auto* counter = body->sceneObject().AddComponent<HitCounter>();
    engine::physics::PhysicsBody* falling = nullptr;
    if (c.withObstacle) {
      auto* obstacle = body->sceneObject().AddComponent<Miscellaneous::FallingObstacles>();
      falling = SceneObject::Create("stone").AddComponent<engine::physics::PhysicsBody>();
      // Starts kinematic, so that its release shows as a change of this flag.
      falling->setKinematic(true);
      obstacle->fallingBody = falling;
    }
    SceneObject zone = SceneObject::Create("Head");
    // Only the call with a fifth argument sets deadsuffix. Without it the field stays 0 even when
    // the rest of the hit is kept.
    const bool result = c.withSuffix ? body->ApplyDamage(c.damage, {0, 0, 5}, zone, 12, 3)
                                     : body->ApplyDamage(c.damage, {0, 0, 5}, zone, 12);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(body->hp, c.hpAfter);
    EXPECT_EQ(counter->hits, c.hits);
    EXPECT_EQ(body->hitobject == zone, c.hitKept);
    EXPECT_EQ(body->hitvelocity.z, c.hitKept ? 5.0f : 0.0f);
    EXPECT_EQ(body->distancedamage, c.hitKept ? 12.0f : 0.0f);
    EXPECT_EQ(body->deadsuffix, c.hitKept && c.withSuffix ? 3 : 0);
    if (falling) {
      EXPECT_FALSE(falling->isKinematic());
    }
    SceneObject::DestroyNow(body->sceneObject());
  }
  // Every later hit on a spent body reads as finished too.
  DamageManager* body = Body("spent", 10, false);
  // 10 - 50 leaves -40. The second hit returns true as well but takes nothing, otherwise the body
  // would stand at -90.
  EXPECT_TRUE(body->ApplyDamage(50, {}, {}, 1));
  EXPECT_TRUE(body->ApplyDamage(50, {}, {}, 1));
  EXPECT_EQ(body->hp, -40);
}

// ApplyDamage only marks the body as dying and the next fixed step carries out the death. AnyDying
// covers the gap between the two, and it must survive a pause in which no fixed step comes.
TEST_F(WavesTest, ABodyDiesOnceAtTheNextFixedStepAndNeverWhilePaused) {
  SceneObject ragdoll = Template("Ragdoll");
  DamageManager* enemy = Body("enemy", 100);
  enemy->deadbody = {ragdoll};
  Body("other", 100);  // keeps the wave open
  // Starting from 4 instead of 0 shows that the death adds to the stored count and doesn't
  // overwrite it.
  PlayerData::SetSniperDeadCount(4);
  Frames(1);

  EXPECT_TRUE(enemy->ApplyDamage(150, {}, {}, 10));
  EXPECT_TRUE(DamageManager::AnyDying());
  EXPECT_TRUE(enemy->sceneObject().activeSelf()) << "no death inside ApplyDamage";

  // With a time scale of 0 no game time builds up, so frames still run but contain no fixed step.
  // The death stays pending through all five.
  engine_->time().timeScale = 0;
  Frames(5);
  EXPECT_TRUE(enemy->sceneObject().activeSelf()) << "no fixed step while paused";
  engine_->time().timeScale = 1;

  // The handle is taken while the enemy still exists. After its removal the component pointer
  // can't be used, but the handle can still be tested and reads as false.
  SceneObject object = enemy->sceneObject();
  // A frame of 0.06 s holds three steps of 0.02 s. Without a guard against repeats, the second and
  // third would count the same death again and the tally would read 3.
  engine_->RunFrame(kFrame * 3);  // three fixed steps in one frame: still one death
  EXPECT_FALSE(object.activeSelf());
  EXPECT_FALSE(DamageManager::AnyDying());
  // The dead enemy has left the list in the same step, which leaves only "other".
  EXPECT_EQ(EnemyManager::Instance()->enemyList.size(), 1u);
  EXPECT_EQ(TotalKill(), 1);
  EXPECT_EQ(PlayerData::SniperDeadCount(), 5);
  EXPECT_TRUE(results_.empty());
  ASSERT_EQ(engine_->FindAllOfType<Controls::DeadReplace>().size(), 1u);
  EXPECT_EQ(engine_->FindAllOfType<Controls::DeadReplace>()[0]->sceneObject().transform().parent(), Transform())
      << "with no enemy root the dead body is a scene root";
  // The object is first only deactivated. Four more frames are 0.08 s, short of the 0.1 s delay,
  // and two more bring it to 0.12 s, past it.
  Frames(4);
  EXPECT_TRUE(object) << "removed 0.1 s after the death";
  Frames(2);
  EXPECT_FALSE(object);
  EXPECT_EQ(TotalKill(), 1);

  // Without dead-body templates: a kill, but no dead body and no dead-body count.
  DamageManager* plain = Body("plain", 10);
  // 10 - 10 is exactly 0, which is already a death.
  plain->ApplyDamage(10, {}, {}, 1);
  Frames(1);
  EXPECT_EQ(TotalKill(), 2);
  EXPECT_EQ(PlayerData::SniperDeadCount(), 5);
  EXPECT_EQ(engine_->FindAllOfType<Controls::DeadReplace>().size(), 1u);
}

// Two separate exemptions are covered: the target is spared by its tag although it is listed as an
// enemy, the player's body by its IsPlayer flag.
TEST_F(WavesTest, TargetsAndThePlayersBodyNeverDie) {
  DamageManager* target = Body("target", 10);
  target->sceneObject().setTag("Target");
  DamageManager* player = Body("player", 100, false);
  player->IsPlayer = true;
  target->ApplyDamage(50, {}, {}, 1);
  // The player goes 100, 60, 20, -20. The fourth hit finds the body below 0 and changes nothing.
  for (int hit = 0; hit < 4; ++hit) player->ApplyDamage(40, {}, {}, 1);
  // Both bodies are below 0 here. If they counted as dying, anything that waits for AnyDying to
  // clear would wait forever, since no death is coming for them.
  EXPECT_FALSE(DamageManager::AnyDying()) << "neither is waited for";
  Frames(10);
  EXPECT_TRUE(target->sceneObject().activeSelf());
  EXPECT_TRUE(player->sceneObject().activeSelf());
  EXPECT_EQ(player->hp, -20) << "falls while above 0, then stays";
  EXPECT_EQ(EnemyManager::Instance()->enemyList.size(), 1u);
  EXPECT_EQ(TotalKill(), 0);
}

// A level of `counts.size()` wave groups; group i holds a spawner that makes counts[i] enemies of
// 10 hit points, one a frame, without waiting for the player.
struct Waves {
  std::vector<SceneObject> groups;
  Controller::EnemyController* root = nullptr;
};

// Builds the tree root > group > spawner. The position of a group in the list is the index by
// which the manager opens it, so counts[0] belongs to the wave that opens first.
Waves MakeWaves(SceneObject enemyTemplate, const std::vector<int>& counts) {
  Waves waves;
  engine::Engine& engine = engine::Engine::Get();
  // The controller takes its groups when it comes to life, so the whole tree is built inside this
  // bracket and the fields are filled in before the components start.
  engine.BeginConstruction();
  SceneObject rootObject = SceneObject::Create("Enemies");
  for (std::size_t i = 0; i < counts.size(); ++i) {
    SceneObject group = SceneObject::Create("Wave" + std::to_string(i));
    group.transform().SetParent(rootObject.transform());
    SceneObject spawnerObject = SceneObject::Create("Spawner");
    spawnerObject.transform().SetParent(group.transform());
    auto* spawner = spawnerObject.AddComponent<EnemySpawner>();
    spawner->Objectman = {enemyTemplate};
    spawner->MaxObject = counts[i];
    spawner->PlayerEnter = false;
    spawner->spawnerParent = group.transform();
    waves.groups.push_back(group);
  }
  waves.root = rootObject.AddComponent<Controller::EnemyController>();
  // Must be set before EndConstruction, or the controller would start with no groups and open
  // nothing.
  waves.root->enemyPosList = waves.groups;
  engine.EndConstruction();
  return waves;
}

// A wave ends when a listed enemy's death empties the manager's list. Then the next group opens,
// or after the last group the level is completed. Deaths of unlisted bodies must leave all of that
// alone, even while the list happens to be empty.
TEST_F(WavesTest, TheLevelIsWonWhenTheListEmptiesForTheLastGroupAndPropsChangeNothing) {
  // One step of a death sequence: kill this many listed enemies in one frame (or a prop that is
  // not listed), then the counters and the level's end as they stand.
  struct Step {
    int enemies;  // -1: a prop
    // open is the index of the open group, left the number of groups still to be cleared, ended
    // the number of times the level has finished so far.
    int open, left, ended;
  };
  struct Case {
    const char* label;
    std::vector<int> waves;
    std::vector<Step> steps;
  };
  // In the first case, killing one of two enemies changes nothing (0, 2). The second kill empties
  // the list, so group 1 opens and one group is left (1, 1). The barrel changes nothing, and the
  // last kill sets both counters to 0 and ends the level once.
  const Case cases[] = {
      {"two waves, a barrel between them",
       {2, 1},
       {{1, 0, 2, 0}, {1, 1, 1, 0}, {-1, 1, 1, 0}, {1, 0, 0, 1}, {-1, 0, 0, 1}}},
      {"three waves of one", {1, 1, 1}, {{1, 1, 2, 0}, {1, 2, 1, 0}, {1, 0, 0, 1}}},
      {"two bodies of one wave in one step end it once", {2, 2}, {{2, 1, 1, 0}, {2, 0, 0, 1}}},
      {"a prop before anything was spawned", {1}, {{-1, 0, 1, 0}, {1, 0, 0, 1}}},
  };
  SceneObject grunt = Template("Grunt");
  grunt.AddComponent<DamageManager>()->hp = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    results_.clear();
    Waves waves = MakeWaves(grunt, c.waves);
    EnemyManager* manager = EnemyManager::Instance();
    // Despite its name, this counter holds the number of groups: it is 2 for waves of {2, 1},
    // which have three enemies.
    EXPECT_EQ(manager->enemyCounter, int(c.waves.size()));
    for (std::size_t s = 0; s < c.steps.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      const Step& step = c.steps[s];
      // Spawners make one enemy a frame and the largest wave here has two, so three frames fill
      // the list.
      if (step.enemies > 0) Frames(3);  // the open group's spawner makes its enemies
      if (step.enemies < 0) {
        Body("barrel", 1, false)->ApplyDamage(5, {}, {}, 1);
      } else {
        // A copy, because deaths take entries out of the manager's own list. All hits land before
        // the single frame below, so two enemies killed together die in the same fixed step, where
        // the wave may end only once.
        std::vector<SceneObject> listed = manager->enemyList;
        ASSERT_GE(int(listed.size()), step.enemies);
        for (int i = 0; i < step.enemies; ++i) listed[i].FindComponent<DamageManager>()->ApplyDamage(50, {}, {}, 1);
      }
      // This one frame covers the death, its removal from the list and the opening of the next
      // group.
      Frames(1);
      EXPECT_EQ(manager->spawnOpenCounter, step.open);
      EXPECT_EQ(manager->currentLevel_enemyCounter, step.left);
      EXPECT_EQ(int(results_.size()), step.ended);
      for (std::size_t g = 0; g < waves.groups.size(); ++g) {
        // The win sets the open counter back to 0 but leaves all groups closed. Without the check
        // of ended, group 0 would wrongly be expected open after it.
        const bool open = step.ended == 0 && int(g) == step.open;
        EXPECT_EQ(waves.groups[g].activeSelf(), open) << "group " << g;
      }
    }
    // Exactly one entry, so neither a second body in the last step nor a prop after the win
    // completed the level again.
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_TRUE(waves.root->enemyPosList.empty()) << "the win resets the enemy root's own list";
    // Removed at once, so that this case's groups and spawners don't run on beside those of the
    // next one.
    SceneObject::DestroyNow(waves.root->sceneObject());
  }
}

TEST_F(WavesTest, TheLastWaveWithNoCurrentLevelIsAnError) {
  SceneObject grunt = Template("Grunt");
  grunt.AddComponent<DamageManager>()->hp = 10;
  MakeWaves(grunt, {1});
  levels_->CurrentLevel = nullptr;
  // The tutorial removes itself when the kill completes it. A Ref reads as null once its object is
  // gone, where a plain pointer would be left pointing at the destroyed component.
  engine::Ref<SniperTutorialBehaviour> tutorial = SceneObject::Create("Tutorial").AddComponent<SniperTutorialBehaviour>();
  // Gives the spawner the frame it needs to make its enemy, which the kill below takes from the
  // front of the list.
  Frames(1);
  // Capturing starts only now, so the comparison sees the messages of the death and not those of
  // the setup.
  engine::LogCapture log;
  EnemyManager::Instance()->enemyList.at(0).FindComponent<DamageManager>()->ApplyDamage(50, {}, {}, 1);
  Frames(1);
  EXPECT_EQ(log.messages(engine::LogType::Error),
            std::vector<std::string>{"[EnemyManager] The last wave ended with no current level to complete"});
  EXPECT_EQ(tutorial.get(), nullptr) << "the death completed the tutorial, which then removed itself";
  EXPECT_EQ(SniperTutorialBehaviour::sniperTutorial(), nullptr);
  EXPECT_TRUE(results_.empty());
}

// The exact order of switches is checked because each one runs the enable and disable hooks of a
// group's components. Opening a closed group therefore enables it twice, with a disable in
// between.
TEST_F(WavesTest, OpeningAGroupActivatesItDeactivatesAllThenActivatesItAgain) {
  std::vector<std::string> log;
  Waves waves;
  std::vector<SceneObject> groups;
  for (const char* name : {"g0", "g1", "g2"}) {
    SceneObject group = SceneObject::Create(name);
    group.AddComponent<Switches>(&log);
    groups.push_back(group);
  }
  // One group starts closed, so the first opening has one group that its closing pass leaves
  // unchanged.
  groups[1].SetActive(false);
  log.clear();
  SceneObject rootObject = SceneObject::Create("Enemies");
  // Adding the controller to an inactive object holds back its creation, which leaves time to give
  // it the groups.
  rootObject.SetActive(false);
  auto* root = rootObject.AddComponent<Controller::EnemyController>();
  root->enemyPosList = groups;
  EnemyManager* manager = EnemyManager::Instance();
  rootObject.SetActive(true);  // created: resets, takes the groups, opens group 0
  // g0 is already on, so its first activation leaves no entry. The closing pass then switches off
  // g0 and g2 but not g1, which is off, and finally g0 comes back on.
  EXPECT_EQ(log, (std::vector<std::string>{"-g0", "-g2", "+g0"}));
  // The addresses are compared because the manager works on the controller's own list and not on a
  // copy. A reset through the manager therefore empties the controller's list too.
  EXPECT_EQ(&manager->enemySpawnPos(), &root->enemyPosList);

  log.clear();
  // Only g0 is open now. g1 goes on first, the closing pass switches off g0 and g1, and g1 goes on
  // again; g2 was off throughout.
  manager->spawnOpenCounter = 1;
  manager->EnemyCreate();
  EXPECT_EQ(log, (std::vector<std::string>{"+g1", "-g0", "-g1", "+g1"}));

  log.clear();
  // 5 is past the three groups, so neither activation has anything to act on and only the closing
  // pass is left to switch off g1.
  manager->spawnOpenCounter = 5;
  manager->EnemyCreate();
  EXPECT_EQ(log, (std::vector<std::string>{"-g1"})) << "no such group: every group closes";
}

// The templates are used in order, one each, and the last one repeats until the limit. Two
// templates and a limit of 4 give First, Second, Second, Second.
TEST_F(WavesTest, ASpawnerMakesOneEnemyAFrameFromItsTemplatesUpToItsLimit) {
  SceneObject first = Template("First");
  SceneObject second = Template("Second");
  auto* camera = SceneObject::Create("ActionCam").AddComponent<AsActionCamera>();
  // A starting value outside the expected 2 or 3 shows that the spawn really chose a preset.
  camera->PresetIndex = 9;
  SceneObject spawnerObject = SceneObject::Create("Spawner");
  auto* spawner = spawnerObject.AddComponent<EnemySpawner>();
  spawner->Objectman = {first, second};
  spawner->MaxObject = 4;
  spawner->PlayerEnter = false;
  spawner->followCamEffect = true;
  Frames(1);
  EXPECT_TRUE(camera->PresetIndex == 2 || camera->PresetIndex == 3);
  // A reference, so the sizes below follow the manager's list as it grows.
  std::vector<SceneObject>& listed = EnemyManager::Instance()->enemyList;
  ASSERT_EQ(listed.size(), 1u);
  Frames(1);
  EXPECT_EQ(listed.size(), 2u);
  // Two enemies are still due and five frames are run, so the three spare frames would expose a
  // spawner that goes past its limit.
  Frames(5);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(spawner->ObjectsNumber, 4);
  EXPECT_EQ(listed[0].name().rfind("First", 0), 0u);
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_EQ(listed[i].name().rfind("Second", 0), 0u) << i;
  // The copies hang under a separate parent object, which is itself a child of the spawner, so
  // destroying the spawner takes its enemies with it.
  for (SceneObject enemy : listed) EXPECT_EQ(enemy.transform().parent(), spawner->enemyParent.transform());
  EXPECT_EQ(spawner->enemyParent.transform().parent(), spawnerObject.transform());
}

// Each offset is a whole number from -r up to but not including r, where r is the scale on that
// axis divided by the divisor. A divisor of 0 or less is treated as no area, which avoids a
// division by zero.
TEST_F(WavesTest, SpawnOffsetsAreWholeUnitsInsideTheScaledAreaAndSetDownOnTheGround) {
  struct Case {
    const char* label;
    Vector3 scale;
    float divisor;
    bool floor;
    int lowX, highX, lowZ, highZ;
  };
  // Scale 10 over divisor 2 gives r = 5 and offsets -5 to 4; scale 4 gives r = 2 and offsets -2 to
  // 1. The upper end is left out, so the area isn't symmetric around the spawner.
  const Case cases[] = {
      {"scale 10 and 4, divisor 2", {10, 1, 4}, 2, false, -5, 4, -2, 1},
      {"a floor below", {3, 1, 3}, 1, true, -3, 2, -3, 2},
      {"a divisor of 0 gives no offset", {10, 1, 10}, 0, false, 0, 0, 0, 0},
      {"a negative divisor gives no offset", {10, 1, 10}, -2, false, 0, 0, 0, 0},
  };
  SceneObject grunt = Template("Grunt");
  // The spawner above a copy is scaled by up to 10. A template scale other than 1 shows that the
  // copy neither inherits that scale nor is reset to 1.
  grunt.transform().setLocalScale({2, 2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Emptied so that only this case's enemies are measured.
    EnemyManager::Instance()->enemyList.clear();
    SceneObject floor;
    if (c.floor) {
      floor = SceneObject::Create("Floor");
      floor.AddComponent<engine::physics::BoxShape>()->setSize({400, 1, 400});
      // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 200 to each
      // side, far enough to lie under the spawner at 100 and -50.
      floor.transform().setPosition({0, -0.5f, 0});
    }
    SceneObject spawnerObject = SceneObject::Create("Spawner");
    spawnerObject.transform().setPosition({100, 10, -50});
    spawnerObject.transform().setLocalScale(c.scale);
    auto* spawner = spawnerObject.AddComponent<EnemySpawner>();
    spawner->Objectman = {grunt};
    // With at most ten possible values on an axis, 300 draws make a missing value practically
    // impossible, so the test can demand that every offset turns up.
    spawner->MaxObject = 300;
    spawner->PlayerEnter = false;
    spawner->spawnPointDivideScale = c.divisor;
    Frames(300);
    std::set<int> xs, zs;
    for (SceneObject enemy : EnemyManager::Instance()->enemyList) {
      const Vector3 at = enemy.transform().position();
      const float dx = at.x - 100, dz = at.z + 50;
      ASSERT_EQ(dx, std::round(dx));
      ASSERT_EQ(dz, std::round(dz));
      xs.insert(int(dx));
      zs.insert(int(dz));
      // Without a floor the enemy stays at the spawner's height of 10; with one it is set down on
      // the top at 0.
      EXPECT_FLOAT_EQ(at.y, c.floor ? 0 : 10);
      EXPECT_NEAR(enemy.transform().lossyScale().x, 2, 1e-4) << "the copy keeps its own scale";
    }
    EXPECT_EQ(*xs.begin(), c.lowX);
    EXPECT_EQ(*xs.rbegin(), c.highX);
    // Together with the lowest and highest value this proves there are no gaps: -5 to 4 must give
    // ten distinct offsets.
    EXPECT_EQ(int(xs.size()), c.highX - c.lowX + 1);
    EXPECT_EQ(*zs.begin(), c.lowZ);
    EXPECT_EQ(*zs.rbegin(), c.highZ);
    SceneObject::DestroyNow(spawnerObject);
    // The floor must go too, or the enemies of the next case would be set down on it and miss
    // their expected height of 10.
    if (floor) SceneObject::DestroyNow(floor);
  }
}

// Three spawners run side by side: one that waits for the player, one without templates, and one
// whose template index is pushed past the end of its list.
TEST_F(WavesTest, ASpawnerWaitsForThePlayerWithinItsRadiusAndNeedsATemplate) {
  SceneObject grunt = Template("Grunt");
  SceneObject player = SceneObject::Create("Player");
  player.setTag("Player");
  player.transform().setPosition({0, 0, 6});
  SceneObject spawnerObject = SceneObject::Create("Spawner");
  // The x scale serves as the trigger radius, here 5. The player's distance of 6 is outside it and
  // 4 is inside.
  spawnerObject.transform().setLocalScale({5, 1, 1});
  auto* spawner = spawnerObject.AddComponent<EnemySpawner>();
  spawner->Objectman = {grunt};
  SceneObject emptyObject = SceneObject::Create("Empty spawner");
  auto* empty = emptyObject.AddComponent<EnemySpawner>();
  empty->PlayerEnter = false;
  SceneObject shortObject = SceneObject::Create("Short spawner");
  auto* shortList = shortObject.AddComponent<EnemySpawner>();
  shortList->PlayerEnter = false;
  shortList->Objectman = {grunt};
  Frames(1);
  // Its one enemy has been made in the frame before. Index 3 in a list of one template must stop
  // further spawning without reading past the end.
  shortList->indexSpawn = 3;
  // Counted after that first enemy, so any later growth would come from a spawner that should be
  // idle.
  const std::size_t before = EnemyManager::Instance()->enemyList.size();
  Frames(3);
  EXPECT_EQ(EnemyManager::Instance()->enemyList.size(), before) << "the player is 6 away, the radius 5";
  EXPECT_FALSE(spawner->OnActive);
  player.transform().setPosition({0, 0, 4});
  Frames(1);
  EXPECT_TRUE(spawner->OnActive);
  EXPECT_EQ(spawner->ObjectsNumber, 1);
  EXPECT_EQ(empty->ObjectsNumber, 0);
  EXPECT_EQ(shortList->ObjectsNumber, 1);
}

// A living enemy (root, "Hips" > "Head", "FX") and its dead-body template of the same parts, each
// with a rigid body.
class DeadBodyTest : public WavesTest {
 protected:
  DeadBodyTest() {
    rootObject_ = SceneObject::Create("Enemies");
    // With an enemy root in the scene the dead body is placed under it, where in the plain fixture
    // it became a scene root.
    rootObject_.AddComponent<Controller::EnemyController>();
    ragdoll_ = Template("Ragdoll");
    // The template's hips sit at 0.5 and untilted, the living ones at 1 and tilted by 30 degrees.
    // The two poses must differ, or the tests couldn't tell a copied pose from the template's own.
    Part(ragdoll_, "Hips", {0, 0.5f, 0}, true);
    Part(ragdoll_.transform().GetChild(0).sceneObject(), "Head", {0, 0.5f, 0}, true);
    // The living enemy has no Arm, so this part shows what happens to one without a counterpart.
    Part(ragdoll_, "Arm", {1, 0.5f, 0}, true);
    SceneObject living = SceneObject::Create("Enemy");
    // Moved and turned away from the origin, so that a dead body left at the template's place or
    // facing would be noticed.
    living.transform().setPosition({10, 0, 0});
    living.transform().setRotation(engine::Quaternion::Euler({0, 90, 0}));
    SceneObject hips = Part(living, "Hips", {0, 1, 0}, false);
    hips.transform().setLocalRotation(engine::Quaternion::Euler({30, 0, 0}));
    head_ = Part(hips, "Head", {0, 0.7f, 0}, false);
    fx_ = Part(living, "FX", {0, 2, 0}, false);
    brain_ = living.AddComponent<EnemyAdvanced>();
    enemy_ = living.AddComponent<DamageManager>();
    enemy_->deadbody = {ragdoll_};
    EnemyManager::Instance()->enemyList.push_back(living);
    Body("another", 100);
    camera_ = SceneObject::Create("ActionCam").AddComponent<AsActionCamera>();
    // The tests set the time scale as the pause does; the camera's own time control (which would
    // steer it back each frame) stays out of that.
    camera_->HaveAnotherTimeSytem = true;
    Frames(1);
  }
  // Parenting with false keeps local values, and the local position is then set in the parent's
  // space. Gravity is off on the bodies so that only a push moves them, which keeps positions and
  // speeds comparable after a few frames.
  static SceneObject Part(SceneObject parent, const std::string& name, Vector3 local, bool body) {
    SceneObject part = SceneObject::Create(name);
    part.transform().SetParent(parent.transform(), false);
    part.transform().setLocalPosition(local);
    if (body) {
      part.AddComponent<engine::physics::PhysicsBody>()->setUsesGravity(false);
    }
    return part;
  }
  // The dead body after the kill (none before).
  SceneObject Dead() const {
    // Searches by component because the dead body is created inside the death step and nothing
    // returns it to the caller.
    auto found = engine_->FindAllOfType<Controls::DeadReplace>();
    return found.empty() ? SceneObject() : found[0]->sceneObject();
  }
  // Hits the head hard enough to kill and runs the one frame in which the death happens. Tests
  // that compare poses pass a zero push, since a pushed part would already have moved by the time
  // it is measured.
  SceneObject Kill(Vector3 push = {0, 0, 50}) {
    enemy_->ApplyDamage(500, push, head_, 20);
    Frames(1);
    return Dead();
  }
  static SceneObject Child(SceneObject parent, const std::string& path) {
    return parent.transform().Find(path).sceneObject();
  }

  SceneObject ragdoll_, head_, fx_, rootObject_;
  EnemyAdvanced* brain_ = nullptr;
  DamageManager* enemy_ = nullptr;
  AsActionCamera* camera_ = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST_F(DeadBodyTest, ThePoseIsCopiedOnlyWhileTheEnemyLookedAround) {
  // Read before the kill, because the living enemy is switched off and soon removed afterwards.
  const Vector3 livingHips = Child(enemy_->sceneObject(), "Hips").transform().position();
  const Vector3 livingHead = head_.transform().position();
  // The name of the current animation decides whether the living pose is copied. Any other name
  // leaves the dead body in the template's pose.
  brain_->currentAnim = "EnemyLookAround";
  SceneObject dead = Kill({});
  ASSERT_TRUE(dead);
  EXPECT_EQ(dead.transform().parent(), rootObject_.transform());
  ExpectNear(dead.transform().position(), {10, 0, 0});
  {
    SCOPED_TRACE("hips");
    ExpectNear(Child(dead, "Hips").transform().position(), livingHips);
  }
  {
    SCOPED_TRACE("head");
    // The head is nested under the hips in both trees, so a match here shows that the copy goes
    // down the hierarchy and not just over the direct children.
    ExpectNear(Child(dead, "Hips/Head").transform().position(), livingHead);
  }
  {
    SCOPED_TRACE("arm");
    // With nothing to copy from, the arm keeps its local offset and only moves and turns along
    // with the whole body.
    ExpectNear(Child(dead, "Arm").transform().position(), dead.transform().TransformPoint({1, 0.5f, 0}));
  }
}

TEST_F(DeadBodyTest, InAnyOtherAnimationTheBodyKeepsItsOwnPoseAtTheEnemysPlace) {
  brain_->currentAnim = "EnemyWalk";
  SceneObject dead = Kill({});
  ASSERT_TRUE(dead);
  // The root takes the enemy's place and facing in either case. The parts stay at the template's
  // local 0.5 and not at the living enemy's 1 and 0.7.
  const std::pair<Vector3, Vector3> checks[] = {
      {dead.transform().position(), {10, 0, 0}},
      {dead.transform().forward(), engine::Quaternion::Euler({0, 90, 0}) * Vector3::forward()},
      {Child(dead, "Hips").transform().localPosition(), {0, 0.5f, 0}},
      {Child(dead, "Hips/Head").transform().localPosition(), {0, 0.5f, 0}},
  };
  for (std::size_t i = 0; i < std::size(checks); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(checks[i].first, checks[i].second);
  }
}

// The stored hit names a part of the living enemy. The death finds the part of the same name in
// the dead body, and the push and the camera both go to that one.
TEST_F(DeadBodyTest, TheHitPartIsPushedAndLookedAtAndTheEffectsGoWithTheBody) {
  SceneObject living = enemy_->sceneObject();
  SceneObject dead = Kill();
  ASSERT_TRUE(dead);
  SceneObject head = Child(dead, "Hips/Head");
  EXPECT_EQ(camera_->ObjectLookAt, head);
  // A lower bound instead of the full 50 leaves room for what the physics step takes away. The
  // arm's speed of 0 shows that the push isn't spread over the whole body.
  EXPECT_GT(head.FindComponent<engine::physics::PhysicsBody>()->velocity().z, 40);
  EXPECT_NEAR(Child(dead, "Arm").FindComponent<engine::physics::PhysicsBody>()->velocity().z, 0, 1e-3);
  // Moved to the dead body because everything still under the living enemy is destroyed with it
  // 0.1 s later; the ten frames below cover 0.2 s.
  EXPECT_EQ(fx_.transform().parent(), dead.transform());
  Frames(10);
  EXPECT_TRUE(fx_) << "the effects outlive the living enemy";
  EXPECT_FALSE(living);
}

// The stages run on game time: light parts that can fall, then very heavy parts, then kinematic
// ones, and finally removal. A pause stops this clock, and a resume makes frozen parts movable
// again.
TEST_F(DeadBodyTest, TheBodyFallsThenFreezesFollowsPauseAndResumeAndGoesAfterItsLifetime) {
  enemy_->DeadBodyLifeTime = 5;
  SceneObject dead = Kill();
  ASSERT_TRUE(dead);
  auto* hips = Child(dead, "Hips").FindComponent<engine::physics::PhysicsBody>();
  EXPECT_FLOAT_EQ(hips->mass(), 1);
  Frames(13);  // 0.26 s of game time since the body came
  EXPECT_FLOAT_EQ(hips->mass(), 10000);
  EXPECT_FALSE(hips->isKinematic());
  Frames(170);  // 3.68 s
  EXPECT_FALSE(hips->isKinematic());
  Frames(5);  // 3.78 s
  EXPECT_TRUE(hips->isKinematic());

  auto* replace = dead.FindComponent<Controls::DeadReplace>();
  // The scale is changed first and TimeScalePhysics is told afterwards. With false it sets the
  // fixed step to 0, with true it restores 0.02 and wakes the bodies.
  engine::Time::setTimeScale(0);
  replace->TimeScalePhysics(false);
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0);
  const std::uint64_t steps = engine_->time().fixedStepCount;
  Frames(5);
  EXPECT_EQ(engine_->time().fixedStepCount, steps) << "no steps while paused";
  engine::Time::setTimeScale(1);
  replace->TimeScalePhysics(true);
  EXPECT_DOUBLE_EQ(engine::Time::fixedDeltaTime(), 0.02);
  for (auto* body : dead.FindComponentsInChildren<engine::physics::PhysicsBody>()) {
    EXPECT_FALSE(body->isKinematic()) << "a resume wakes the frozen body";
  }
  // 13 + 170 + 5 + 70 frames are 258, or 5.16 s, just past the lifetime of 5. The five paused
  // frames add no game time.
  Frames(70);
  EXPECT_FALSE(dead) << "gone 5 s of game time after it came";
}

TEST_F(DeadBodyTest, PooledEffectsOnTheBodyGoBackToThePoolWhenItGoes) {
  SceneObject effectTemplate = Template("enemyFX");
  effectTemplate.AddComponent<engine::render::ParticleEffect>();
  SceneObject poolObject = SceneObject::Create("Pool");
  // Kept inactive until its entries are set, so that the pool is created with them.
  poolObject.SetActive(false);
  auto* pool = poolObject.AddComponent<Utilities::ObjectPool>();
  // A single instance is pooled, so the last check can tell a returned effect from a new one.
  pool->_pool = {{effectTemplate, 1}};
  poolObject.SetActive(true);
  Frames(1);
  enemy_->DeadBodyLifeTime = 1;
  SceneObject dead = Kill();
  ASSERT_TRUE(dead);
  SceneObject effect = pool->Spawn(effectTemplate, {}, engine::Quaternion::identity(), dead.transform());
  SceneObject stray = SceneObject::Create("enemyFX");  // not pooled, but named alike: parked too
  stray.AddComponent<engine::render::ParticleEffect>();
  // Placed under the arm and not the root, so the effects have to be looked for in the whole tree
  // of the body.
  stray.transform().SetParent(Child(dead, "Arm").transform());
  ASSERT_EQ(effect.transform().parent(), dead.transform());
  // 60 frames are 1.2 s, past the lifetime of 1. The effects must leave the body before it is
  // destroyed, or they would be destroyed as its children.
  Frames(60);
  EXPECT_FALSE(dead);
  ASSERT_TRUE(effect);
  EXPECT_FALSE(effect.activeSelf());
  EXPECT_EQ(effect.transform().parent(), pool->transform());
  EXPECT_TRUE(stray);
  // Getting the same object back shows that the pool has it on its free list again and that it
  // wasn't merely switched off.
  EXPECT_EQ(pool->Spawn(effectTemplate, {}, engine::Quaternion::identity(), {}), effect) << "handed out again";
}

TEST_F(WavesTest, TheKillDistanceKeepsTheBestAndTheHeadShotTextLastsASecond) {
  // Stored before the manager is created, because that is when it reads the record it starts from.
  PlayerData::SetBestDistance(250);
  auto table = std::make_shared<engine::localization::StringTableCollection>();
  // The hit type is looked up as a key: "Head Shot" leads to id 1, and id 1 leads to the text of
  // the selected language.
  table->sharedKeys = {{1, "Head Shot"}};
  table->tables["en"] = {{"1", std::string("HEADSHOT")}};
  engine::localization::Locales::setSelected("en");
  auto* distance = SceneObject::Create("Distance").AddComponent<DistanceGUIManager>();
  distance->m_StringTable = engine::AssetRef<engine::localization::StringTableCollection>(table);
  auto* text = SceneObject::Create("HeadText").AddComponent<engine::ui::Text>();
  // The view's indicator is replaced by a plain text, so the line it is given can be read back.
  topBar_->View()->headdistanceIndicator = text;
  Frames(1);
  ASSERT_EQ(DistanceGUIManager::distanceGUI(), distance);
  EXPECT_EQ(distance->BestDistance, 250);

  // A head hit that does not kill leaves the head shot for the next kill, wherever it hit.
  distance->hitType = "Head Shot";
  DamageManager* enemy = Body("enemy", 100);
  Body("another", 100);
  // 100 - 60 leaves 40, so there is no kill. The waiting hit type must not be shown or cleared by
  // a mere hit, even after 20 frames.
  enemy->ApplyDamage(60, {}, {}, 150);
  Frames(20);
  EXPECT_FALSE(distance->showdistance);
  EXPECT_EQ(distance->hitType, "Head Shot");
  enemy->ApplyDamage(60, {}, {}, 150);
  Frames(1);
  // The distance shown is twice the one passed with the hit: 150 becomes 300, which beats the
  // stored 250 and is saved at once.
  EXPECT_EQ(distance->lastestDistance, 300);
  EXPECT_EQ(distance->BestDistance, 300);
  EXPECT_EQ(PlayerData::BestDistance(), 300);
  EXPECT_TRUE(distance->showdistance);
  // The manager's state changes in the frame of the kill; one more frame brings it to the top bar.
  Frames(1);
  EXPECT_TRUE(topBar_->Model->HeadDistanceIndicatorVisible.Value());
  EXPECT_EQ(text->text(), "HEADSHOT 300 m.\n");
  Frames(46);  // 0.94 s after the kill
  EXPECT_TRUE(distance->showdistance);
  // 1 + 46 + 4 frames are 51, or 1.02 s after the kill, so the text has just run out. The hit type
  // is cleared with it, or the next kill would count as a head shot too.
  Frames(4);
  EXPECT_FALSE(distance->showdistance);
  EXPECT_FALSE(topBar_->Model->HeadDistanceIndicatorVisible.Value());
  EXPECT_EQ(distance->hitType, "");

  // Called directly, with no body involved. 100.6 doubles to 201.2, which is kept unrounded as the
  // latest distance but stays below the record of 300.
  distance->AddScore(0, 100.6f);
  EXPECT_FLOAT_EQ(distance->lastestDistance, 201.2f);
  EXPECT_EQ(distance->BestDistance, 300);
  EXPECT_EQ(PlayerData::BestDistance(), 300) << "a shorter kill keeps the record";
  Frames(1);
  EXPECT_FALSE(topBar_->Model->HeadDistanceIndicatorVisible.Value()) << "no head shot, no text";
}

// The colour is chosen from the current level's vision at the moment the outlines are switched on,
// so one outline can go through all the cases in turn.
TEST_F(WavesTest, OutlinesFollowTheScopeAndTakeTheLevelsVisionColour) {
  struct Case {
    Models::Visions vision;
    engine::Color colour;
  };
  const Case cases[] = {
      {Models::Visions::Default, {1, 0, 0, 1}},
      {Models::Visions::NightDefaultMode, {1, 0, 0, 1}},
      {Models::Visions::VulcanMGNight, {1, 1, 1, 1}},
      {Models::Visions::TrijiconThermal, {1, 0.92156863f, 0.015686275f, 1}},
  };
  SceneObject enemy = SceneObject::Create("Enemy");
  enemy.AddComponent<engine::render::PlainRenderer>();
  auto* outline = enemy.AddComponent<OutlineRen>();
  // The second entry has no outline component, and switching the state must pass over it. The list
  // is replaced as a whole, so only these two are affected.
  EnemyManager::Instance()->enemyList = {enemy, SceneObject::Create("No outline")};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.vision));
    level_->levelVision = c.vision;
    EnemyManager::Instance()->EnemyOutlineState(true);
    EXPECT_TRUE(outline->enabled());
    EXPECT_FLOAT_EQ(outline->OutlineColor().r, c.colour.r);
    EXPECT_FLOAT_EQ(outline->OutlineColor().g, c.colour.g);
    EXPECT_FLOAT_EQ(outline->OutlineColor().b, c.colour.b);
    EnemyManager::Instance()->EnemyOutlineState(false);
    EXPECT_FALSE(outline->enabled());
  }
}

}  // namespace
