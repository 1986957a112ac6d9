// The explosion of one explosive in a level of 5,000 objects: 100 colliders in its radius (its own
// box, 39 loose crates that fly, 30 walls and a limb of each of the 30 living enemies, which stay)
// and 30 damageable bodies, each taking the 2,000 damage. Each iteration times Explode() alone;
// the crates and the explosive are made again, and the bodies healed, outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GameTypes.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/zones/ExplosionObjects.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr float kRadius = 8;
constexpr int kObjects = 5000;
constexpr int kEnemies = 30;
constexpr int kWalls = 30;
constexpr int kCrates = 39;

SceneObject Box(const std::string& name, Vector3 position) {
  SceneObject object = SceneObject::Create(name);
  object.transform().setPosition(position);
  object.AddComponent<engine::physics::BoxShape>()->setSize({0.5f, 0.5f, 0.5f});
  return object;
}

SceneObject Loose(const std::string& name, Vector3 position) {
  SceneObject object = Box(name, position);
  auto* body = object.AddComponent<engine::physics::PhysicsBody>();
  body->setKinematic(true);
  body->setUsesGravity(false);
  return object;
}

// A point on a ring of `radius` around the centre, the i-th of `count`.
Vector3 OnRing(int i, int count, float radius, float y) {
  const float angle = 6.2831853f * float(i) / float(count);
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

void BM_ExplosionInALevelOf5000Objects(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  SceneObject effect = SceneObject::Create("Explosion effect");
  effect.setTag("ExplosionFX");
  std::vector<DamageManager*> bodies;
  for (int i = 0; i < kEnemies; ++i) {
    SceneObject enemy = SceneObject::Create("Enemy" + std::to_string(i));
    enemy.transform().setPosition(OnRing(i, kEnemies, 6, 0));
    bodies.push_back(enemy.AddComponent<DamageManager>());
    SceneObject limb = Loose("Limb", OnRing(i, kEnemies, 6, 1));
    limb.transform().SetParent(enemy.transform());
  }
  for (int i = 0; i < kWalls; ++i) Box("Wall" + std::to_string(i), OnRing(i, kWalls, 4, 0));
  // The rest of the level, all outside the radius.
  const int rest = kObjects - 1 - 2 * kEnemies - kWalls - kCrates - 1;
  for (int i = 0; i < rest; ++i) Box("Prop" + std::to_string(i), {20 + float(i % 70) * 3, 0, float(i / 70) * 3 - 100});
  engine.RunFrame(1.0 / 60);

  std::size_t collected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<SceneObject> crates;
    for (int i = 0; i < kCrates; ++i) crates.push_back(Loose("Crate", OnRing(i, kCrates, 2, 0.5f)));
    SceneObject barrel = Loose("Barrel", {0, 0, 0});
    auto* explosive = barrel.AddComponent<Miscellaneous::ExplosionObjects>();
    explosive->explosionEffects = {effect};
    explosive->radius = kRadius;
    explosive->radiusexp = 10;
    explosive->explosionPower = 500;
    for (DamageManager* body : bodies) body->hp = 100;
    // As the fixed step before the shot would have left it.
    engine::physics::PhysicsWorld::Get().SyncTransforms();
    state.ResumeTiming();

    explosive->Explode();

    state.PauseTiming();
    collected = explosive->Colliders.size();
    for (SceneObject crate : crates) SceneObject::DestroyNow(crate);
    for (SceneObject copy : SceneObject::FindAllByTag("ExplosionFX")) {
      if (copy != effect) SceneObject::DestroyNow(copy);
    }
    if (barrel) SceneObject::DestroyNow(barrel);
    state.ResumeTiming();
  }
  state.counters["colliders"] = double(collected);
  state.counters["objects"] = double(kObjects);
}
BENCHMARK(BM_ExplosionInALevelOf5000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
