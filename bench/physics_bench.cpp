// The physics budgets: the rifle's shot prediction casts thousands of short rays per shot, so
// 10,000 one-unit rays against a level of 2,000 static shapes and 30 moving capsules must take at
// most 2 ms; Bullet's own ray test over the same rays shows what our layer adds (goal: at most
// 1.3 times). One physics frame of 30 rigid bodies and 30 capsule movers: at most 0.5 ms.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
namespace physics = engine::physics;

// Walks back and forth in its fixed step, under gravity.
class Walker : public engine::Component {
 public:
  physics::CapsuleMover* mover = nullptr;
  float direction = 1;

 protected:
  void OnFixedStep() override {
    float step = float(engine::Time::deltaTime());
    unsigned contacts = mover->Move({direction * 3 * step, -10 * step, 0});
    if (contacts & physics::kTouchedSides) direction = -direction;
  }
};

struct Level {
  std::vector<physics::CapsuleMover*> movers;
};

// 2,000 boxes on a 200 × 200 ground, 30 capsules among them.
Level BuildLevel(bool withWalkers) {
  Level level;
  std::mt19937 random(42);
  std::uniform_real_distribution<float> across(-100, 100), size(0.3f, 4);
  SceneObject ground = SceneObject::Create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<physics::BoxShape>()->setSize({200, 1, 200});
  for (int i = 1; i < 2000; ++i) {
    SceneObject box = SceneObject::Create("Box");
    box.transform().setPosition({across(random), size(random) / 2, across(random)});
    box.transform().setEulerAngles({0, across(random), 0});
    box.AddComponent<physics::BoxShape>()->setSize({size(random), size(random), size(random)});
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject rig = SceneObject::Create("Rig");
    rig.transform().setPosition({across(random), 1.2f, across(random)});
    auto* mover = rig.AddComponent<physics::CapsuleMover>();
    level.movers.push_back(mover);
    if (withWalkers) rig.AddComponent<Walker>()->mover = mover;
  }
  return level;
}

struct Ray {
  Vector3 origin, direction;
};

std::vector<Ray> MakeRays() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-100, 100), height(0, 4), unit(-1, 1);
  std::vector<Ray> rays(10000);
  for (Ray& ray : rays) {
    ray.origin = {across(random), height(random), across(random)};
    ray.direction = Vector3{unit(random), unit(random) * 0.3f, unit(random)}.normalized();
    if (ray.direction == Vector3::zero()) ray.direction = {0, 0, 1};
  }
  return rays;
}

// Hits per batch of rays, beside the time.
void ReportHits(benchmark::State& state, int hits, const char* label) {
  benchmark::DoNotOptimize(hits);
  state.counters["hits"] = double(hits) / double(state.iterations());
  state.SetLabel(label);
}

void BM_TenThousandShortRays(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  Level level = BuildLevel(false);
  std::vector<Ray> rays = MakeRays();
  physics::PhysicsWorld& world = physics::PhysicsWorld::Get();
  world.SyncTransforms();
  int hits = 0;
  float sway = 0.01f;
  for (auto _ : state) {
    // The capsules move between shots, as characters do.
    state.PauseTiming();
    for (physics::CapsuleMover* mover : level.movers) mover->transform().Translate({sway, 0, 0});
    sway = -sway;
    state.ResumeTiming();
    for (const Ray& ray : rays) hits += world.CastRay(ray.origin, ray.direction, 1).has_value();
  }
  ReportHits(state, hits, "budget 2 ms");
}
BENCHMARK(BM_TenThousandShortRays)->Unit(benchmark::kMicrosecond);

// The same rays straight to Bullet's ray test, for the ratio.
void BM_TenThousandShortRaysBulletOnly(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  Level level = BuildLevel(false);
  std::vector<Ray> rays = MakeRays();
  physics::PhysicsWorld& world = physics::PhysicsWorld::Get();
  world.SyncTransforms();
  btDiscreteDynamicsWorld& bullet = world.state().dynamics;
  int hits = 0;
  for (auto _ : state) {
    for (const Ray& ray : rays) {
      btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
      btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      bullet.rayTest(from, to, callback);
      hits += callback.hasHit();
    }
  }
  ReportHits(state, hits, "Bullet alone");
}
BENCHMARK(BM_TenThousandShortRaysBulletOnly)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrameThirtyBodiesThirtyMovers(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  engine::Time::setFixedDeltaTime(0.02);
  BuildLevel(true);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> across(-100, 100);
  for (int i = 0; i < 30; ++i) {
    SceneObject crate = SceneObject::Create("Crate");
    crate.transform().setPosition({across(random), 3, across(random)});
    crate.AddComponent<physics::BoxShape>();
    crate.AddComponent<physics::PhysicsBody>()->setMass(5);
  }
  for (int i = 0; i < 50; ++i) engine.RunFrame(0.02);  // settled
  for (auto _ : state) engine.RunFrame(0.02);       // one fixed step each
  state.SetLabel("budget 0.5 ms");
}
BENCHMARK(BM_PhysicsFrameThirtyBodiesThirtyMovers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
