// Enemy AI figures, each one frame: 30 enemies on a 200 m level (10 patrolling, 10 fleeing with a
// new flee point each frame, 10 in cover firing) with their navigation agents and bullets; the
// same 30 without agents and with plain bullets (the AI alone: with no agent the fleeing ten are in
// cover at once and fire too); and 30 enemy bullets' ray checks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/ObjectPool.h"
#include "game/foundation/RegisterTypes.h"
#include "game/gameplay/RegisterTypes.h"
#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyBullet.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "game/gameplay/player/PlayerController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/RegisterTypes.h"
#include "platform/audio/RegisterTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/RegisterTypes.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RegisterTypes.h"
#include "platform/render/RegisterTypes.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60;

// The component types a pooled copy is made of.
void RegisterAll() {
  engine::physics::RegisterTypes();
  engine::render::RegisterTypes();
  engine::anim::RegisterTypes();
  engine::audio::RegisterTypes();
  engine::nav::RegisterTypes();
  Utilities::RegisterTypes();
  Gameplay::RegisterTypes();
}

// The enemies' animator: every state their slots name, the integer "State" and the trigger "Dead".
std::shared_ptr<engine::anim::AnimatorController> EnemyAnimator() {
  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->defaultState = "Idle";
  for (const char* name : {"Idle", "Run_A", "Alert_A", "Walk_A", "Arrive_A", "Stand_A", "Run_B", "Alert_B", "Walk_B",
                           "Arrive_B", "Stand_B"}) {
    engine::anim::AnimatorState state;
    state.name = name;
    state.loop = true;
    controller->states.push_back(state);
  }
  engine::anim::AnimatorParameter state;
  state.name = "State";
  state.type = engine::anim::ParameterType::Int;
  controller->parameters.push_back(state);
  engine::anim::AnimatorParameter dead;
  dead.name = "Dead";
  controller->parameters.push_back(dead);
  return controller;
}

SceneObject Box(SceneObject level, const std::string& name, Vector3 center, Vector3 size) {
  SceneObject object = SceneObject::Create(name);
  object.transform().SetParent(level.transform());
  object.transform().setPosition(center);
  object.AddComponent<engine::physics::BoxShape>()->setSize(size);
  return object;
}

// A 200 m level with a few walls, the player rig with its bullet template, and the pool.
struct Level {
  // `bareBullets`: the bullets are plain objects (the AI's own work without their flight).
  explicit Level(bool withSurface, bool bareBullets = false) {
    RegisterAll();
    engine::RandomNumbers::Get().Seed(3);
    SceneObject::Create("Pool").AddComponent<Utilities::ObjectPool>();
    level = SceneObject::Create("Level");
    Box(level, "Floor", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 8; ++i) Box(level, "Wall", {-70.0f + 20.0f * float(i), 1, 30}, {6, 2, 1});
    if (withSurface) level.AddComponent<engine::nav::NavigationSurface>()->Build();
    SceneObject shelf = SceneObject::Create("Shelf");
    shelf.SetActive(false);
    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    rig.transform().setPosition({0, 1, -90});
    rig.AddComponent<engine::physics::BoxShape>()->setSize({1, 2, 1});
    player = rig.AddComponent<Controller::PlayerController>();
    bulletTemplate = SceneObject::Create("EnemyBullet");
    bulletTemplate.transform().SetParent(shelf.transform());
    if (!bareBullets) {
      bulletTemplate.AddComponent<engine::physics::PhysicsBody>()->setUsesGravity(false);
      bulletTemplate.AddComponent<EnemyBullet>();
    }
    player->enemyBullet = bulletTemplate;
  }

  std::vector<engine::Transform> Points(Vector3 from, int count) {
    std::vector<engine::Transform> points;
    for (int i = 0; i < count; ++i) {
      SceneObject point = SceneObject::Create("Point");
      point.transform().setPosition(from + Vector3(8.0f * float(i), 0, 0));
      points.push_back(point.transform());
    }
    return points;
  }

  // Ten enemies of one spawner around `at`.
  std::vector<EnemyAdvanced*> Group(Vector3 at, bool walk, bool flee, bool withAgents, float stopping) {
    SceneObject object = SceneObject::Create("Spawner");
    auto* spawner = object.AddComponent<EnemySpawner>();
    if (walk) spawner->enemyWalkPoints = Points(at + Vector3(-20, 0, 10), 4);
    if (flee) spawner->enemyFleePoints = Points(at + Vector3(-20, 0, -10), 4);
    std::vector<EnemyAdvanced*> enemies;
    for (int i = 0; i < 10; ++i) {
      SceneObject enemy = SceneObject::Create("Enemy");
      enemy.transform().SetParent(object.transform());
      enemy.transform().setPosition(at + Vector3(2.0f * float(i), 0, 0));
      enemy.AddComponent<engine::anim::Animator>()->setController(animator);
      enemy.AddComponent<Controller::AnimationController>()->currentState = "Idle";
      if (withAgents) enemy.AddComponent<engine::nav::NavigationAgent>()->setStoppingDistance(stopping);
      auto* ai = enemy.AddComponent<EnemyAdvanced>();
      ai->animString = {"Run_A", "Alert_A", "Walk_A", "Arrive_A", "Stand_A"};
      ai->animString2 = {"Run_B", "Alert_B", "Walk_B", "Arrive_B", "Stand_B"};
      ai->shootRateRandom = {1, 2};
      enemies.push_back(ai);
    }
    return enemies;
  }

  // 10 patrolling, 10 fleeing and 10 in cover with the player as their target.
  void ThirtyEnemies(bool withAgents) {
    Group({-40, 0, 0}, true, false, withAgents, 0.5f);
    for (EnemyAdvanced* enemy : Group({0, 0, 0}, false, true, withAgents, 0)) {
      enemy->enemySpawner = enemy->transform().parent().sceneObject().FindComponent<EnemySpawner>();
      enemy->OnShoot();
    }
    for (EnemyAdvanced* enemy : Group({40, 0, 0}, false, true, withAgents, 1000)) {
      enemy->enemySpawner = enemy->transform().parent().sceneObject().FindComponent<EnemySpawner>();
      enemy->OnShoot();
      enemy->Target = player->sceneObject();
    }
  }

  engine::Engine engine;
  std::shared_ptr<engine::anim::AnimatorController> animator = EnemyAnimator();
  SceneObject level;
  Controller::PlayerController* player = nullptr;
  SceneObject bulletTemplate;
};

void ThirtyEnemiesFrame(benchmark::State& state, bool withAgents) {
  Level level(withAgents, !withAgents);
  level.ThirtyEnemies(withAgents);
  for (int i = 0; i < 120; ++i) level.engine.RunFrame(kFrame);  // under way: patrolling, running, firing
  for (auto _ : state) level.engine.RunFrame(kFrame);
}

void BM_ThirtyEnemiesFrameWithAgents(benchmark::State& state) { ThirtyEnemiesFrame(state, true); }
BENCHMARK(BM_ThirtyEnemiesFrameWithAgents)->Unit(benchmark::kMicrosecond);

void BM_ThirtyEnemiesFrameAiAlone(benchmark::State& state) { ThirtyEnemiesFrame(state, false); }
BENCHMARK(BM_ThirtyEnemiesFrameAiAlone)->Unit(benchmark::kMicrosecond);

// 30 bullets flying along the level, their rays ending on the walls: the frame less the same
// frame without them.
void BM_ThirtyBulletRayChecks(benchmark::State& state) {
  Level level(false);
  std::vector<SceneObject> bullets;
  for (int i = 0; i < 30; ++i) {
    SceneObject bullet = SceneObject::Create("Bullet");
    bullet.transform().setPosition({-75.0f + 5.0f * float(i), 1, -80});
    bullet.AddComponent<EnemyBullet>();  // no body: it looks along its forward (+z) at the walls
    bullets.push_back(bullet);
  }
  level.engine.RunFrame(kFrame);
  for (auto _ : state) level.engine.RunFrame(kFrame);
}
BENCHMARK(BM_ThirtyBulletRayChecks)->Unit(benchmark::kMicrosecond);

// The same level and frame without bullets, for the difference.
void BM_FrameWithoutBullets(benchmark::State& state) {
  Level level(false);
  level.engine.RunFrame(kFrame);
  for (auto _ : state) level.engine.RunFrame(kFrame);
}
BENCHMARK(BM_FrameWithoutBullets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
