// Waves figures, each one frame of bullet time: the frame in which one enemy dies (a dead body of
// 60 bones with the pose copy, 30 enemies alive), and the frame in which a spawner makes one enemy
// of a 150-object template.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameTypes.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"

namespace {

using engine::SceneObject;

// Every RunFrame here takes this step, timed or not, so a count of frames converts straight to
// game-loop time: six of them advance 0.12 s.
constexpr double kFrame = 0.02;

// A rig of `bones` objects: a spine of 10, each with branches of up to 5 more; every fifth bone
// has a rigid body when `bodies`.
SceneObject Rig(const std::string& name, int bones, bool bodies) {
  // The root isn't counted in `bones`, so a rig holds bones + 1 objects.
  SceneObject root = SceneObject::Create(name);
  engine::Transform spine = root.transform();
  int made = 0;
  // A full vertebra uses up six bones, itself and five limbs: 60 bones give a spine of 10, 150
  // give one of 25. A count that isn't a multiple of six leaves the last vertebra with fewer
  // limbs.
  for (int vertebra = 0; made < bones; ++vertebra) {
    SceneObject bone = SceneObject::Create("Spine" + std::to_string(vertebra));
    bone.transform().SetParent(spine, false);
    bone.transform().setLocalPosition({0, 0.2f, 0});
    // Moved on before the limbs are made, so they hang from this vertebra and the next one
    // continues the chain below it.
    spine = bone.transform();
    ++made;
    for (int branch = 0; branch < 5 && made < bones; ++branch, ++made) {
      SceneObject limb = SceneObject::Create("Limb" + std::to_string(vertebra) + "_" + std::to_string(branch));
      limb.transform().SetParent(spine, false);
      limb.transform().setLocalPosition({0.1f * float(branch), 0, 0});
      // Here `made` is the limb's own index, not yet incremented. Vertebra 0 has limbs 1 to 5 and
      // vertebra 1 has 7 to 11, so limbs 5 and 10 get bodies; five consecutive indices hold one
      // multiple of five, which makes 10 bodies in a 60-bone rig.
      if (bodies && made % 5 == 0) limb.AddComponent<engine::physics::PhysicsBody>();
    }
  }
  return root;
}

void BM_FrameOfOneEnemyDeath(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  SceneObject shelf = SceneObject::Create("Shelf");
  // Templates parented here are inactive through their parent while their own active flag stays
  // set.
  shelf.SetActive(false);
  SceneObject ragdoll = Rig("Ragdoll", 60, true);
  ragdoll.transform().SetParent(shelf.transform());
  SceneObject floor = SceneObject::Create("Floor");
  floor.AddComponent<engine::physics::BoxShape>()->setSize({200, 1, 200});
  // Half the box's height down, which puts its top face at y = 0, where the enemies stand.
  floor.transform().setPosition({0, -0.5f, 0});
  SceneObject::Create("Enemies").AddComponent<Controller::EnemyController>();
  EnemyManager* manager = EnemyManager::Instance();
  auto makeEnemy = [&](int index) {
    SceneObject enemy = Rig("Enemy", 60, false);
    // Rows of ten, 3 units apart: index 12 stands at x = 6, z = 3.
    enemy.transform().setPosition({float(index % 10) * 3, 0, float(index / 10) * 3});
    enemy.AddComponent<EnemyAdvanced>()->currentAnim = "EnemyLookAround";
    enemy.AddComponent<DamageManager>()->deadbody = {ragdoll};
    manager->enemyList.push_back(enemy);
    return enemy;
  };
  // One more than the 30 that should be alive during the measured frame, since one of them dies.
  for (int i = 0; i < 31; ++i) makeEnemy(i);
  engine.RunFrame(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    SceneObject victim = manager->enemyList.back();
    // The hit lands while the clock is stopped; only the frame after it is timed.
    victim.FindComponent<DamageManager>()->ApplyDamage(500, {0, 0, 30}, victim.transform().Find("Spine3").sceneObject(), 100);
    state.ResumeTiming();
    engine.RunFrame(kFrame);
    state.PauseTiming();
    for (int i = 0; i < 6; ++i) engine.RunFrame(kFrame);  // the living body goes
    for (auto* dead : engine.FindAllOfType<DamageManager>(true)) {
      // The ragdoll template survives this sweep because it carries no DamageManager.
      if (!dead->sceneObject().activeSelf()) SceneObject::DestroyNow(dead->sceneObject());
    }
    // Takes child 0 again and again, as the count shrinks with each removal; this needs
    // DestroyNow, because a deferred destroy would leave the count unchanged and the loop running.
    for (engine::Transform root = Controller::EnemyController::enemy()->transform(); root.childCount() > 0;) {
      SceneObject::DestroyNow(root.GetChild(0).sceneObject());
    }
    makeEnemy(30);
    // Gives the replacement its first frame off the clock, so its start-up isn't charged to the
    // next death.
    engine.RunFrame(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameOfOneEnemyDeath)->Unit(benchmark::kMicrosecond);

void BM_FrameOfOneSpawn(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  SceneObject shelf = SceneObject::Create("Shelf");
  shelf.SetActive(false);
  SceneObject grunt = Rig("Grunt", 150, false);
  grunt.transform().SetParent(shelf.transform());
  grunt.AddComponent<DamageManager>();
  SceneObject floor = SceneObject::Create("Floor");
  floor.AddComponent<engine::physics::BoxShape>()->setSize({200, 1, 200});
  floor.transform().setPosition({0, -0.5f, 0});
  SceneObject spawnerObject = SceneObject::Create("Spawner");
  spawnerObject.transform().setPosition({0, 5, 0});
  spawnerObject.transform().setLocalScale({10, 1, 10});
  auto* spawner = spawnerObject.AddComponent<EnemySpawner>();
  spawner->Objectman = {grunt};
  // Far more than a run can make, so the limit doesn't stop the spawning.
  spawner->MaxObject = 1 << 30;
  spawner->PlayerEnter = false;
  spawnerObject.SetActive(false);
  engine.RunFrame(kFrame);
  EnemyManager* manager = EnemyManager::Instance();
  for (auto _ : state) {
    // Switching the spawner on is part of the measured time; switching it off and removing the
    // enemy are not.
    spawnerObject.SetActive(true);
    engine.RunFrame(kFrame);
    state.PauseTiming();
    spawnerObject.SetActive(false);
    for (SceneObject enemy : manager->enemyList) SceneObject::DestroyNow(enemy);
    // The list still holds the destroyed enemies' handles; emptied so that the next pass destroys
    // only new ones.
    manager->enemyList.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameOfOneSpawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
