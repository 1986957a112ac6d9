// Shot figures on a level of 2,000 static colliders and 30 enemies with head, body and limb zones:
// one shot's gravity prediction (its 2,000 one-unit rays, none meeting a zone), and one frame of
// bullet time (time scale 0.005, physics step 0.0001 s) with the bullet flying and the action
// camera following it with its wall test.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/GameTypes.h"
#include "game/gameplay/camera/ActionPresets.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/HitZones.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

SceneObject Box(const std::string& name, Vector3 position, Vector3 size) {
  SceneObject object = SceneObject::Create(name);
  object.transform().setPosition(position);
  object.AddComponent<engine::physics::BoxShape>()->setSize(size);
  return object;
}

// 2,000 static boxes in rows either side of the line of fire (x = 0), and 30 enemies off to the
// side, each a head, a body and four limbs.
void Level() {
  for (int i = 0; i < 2000; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    Box("Wall" + std::to_string(i), {side * (6 + float(i % 20)), 0, float(i / 20) * 20}, {2, 6, 2});
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject enemy = SceneObject::Create("Enemy" + std::to_string(i));
    enemy.transform().setPosition({-4, 0, 100 + 50 * float(i)});
    auto* damage = enemy.AddComponent<DamageManager>();
    SceneObject head = Box("Head", {-4, 1.7f, 100 + 50 * float(i)}, {0.3f, 0.3f, 0.3f});
    head.transform().SetParent(enemy.transform());
    head.AddComponent<Hit_Head>()->damageManage = damage;
    SceneObject body = Box("Body", {-4, 1.1f, 100 + 50 * float(i)}, {0.5f, 0.8f, 0.3f});
    body.transform().SetParent(enemy.transform());
    body.AddComponent<Hit_Body>()->damageManage = damage;
    for (int limb = 0; limb < 4; ++limb) {
      SceneObject part = Box("Limb", {-4.4f + 0.8f * float(limb % 2), 0.4f + 0.8f * float(limb / 2), 100 + 50 * float(i)},
                             {0.15f, 0.6f, 0.15f});
      part.transform().SetParent(enemy.transform());
      part.AddComponent<Hit_Box>()->damageManage = damage;
    }
  }
}

AsBullet* Bullet(bool gravity) {
  SceneObject object = SceneObject::Create("Bullet");
  object.transform().setPosition({0, 1.5f, 0});
  object.AddComponent<engine::physics::PhysicsBody>()->setUsesGravity(gravity);
  auto* bullet = object.AddComponent<AsBullet>();
  bullet->LifeTime = 1e9f;
  return bullet;
}

void BM_GravityPredictionOfOneShot(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  Level();
  AsBullet* bullet = Bullet(true);
  bullet->actionPreset = SceneObject::Create("Preset").AddComponent<ApFastHit>();
  engine.RunFrame(1.0 / 120);
  for (auto _ : state) bullet->PredictionTrajectory();
  state.counters["locked"] = bullet->targetLocked ? 1 : 0;
}
BENCHMARK(BM_GravityPredictionOfOneShot)->Unit(benchmark::kMicrosecond);

void BM_BulletTimeFrame(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  Level();
  SceneObject cameraObject = SceneObject::Create("ActionCam");
  cameraObject.AddComponent<engine::render::Camera>();
  auto* camera = cameraObject.AddComponent<AsActionCamera>();
  AsBullet* bullet = Bullet(false);
  engine.RunFrame(1.0 / 120);
  camera->ActionBullet(1e9f);
  camera->SlowmotionNow(0.005f, 1e9f);
  camera->ObjectLookAt = bullet->sceneObject();
  camera->Follow = true;
  camera->LengthMult = 1;
  engine.RunFrame(0.02);
  for (auto _ : state) {
    camera->InAction = true;  // the wall test runs in the steps of a take-over
    engine.RunFrame(0.02);   // one physics step of 0.0001 s of game time
  }
  state.counters["step_us"] = engine::Time::fixedDeltaTime() * 1e6;
}
BENCHMARK(BM_BulletTimeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
