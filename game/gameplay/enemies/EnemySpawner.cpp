/*
 * Turns a trigger area into a stream of enemies. OnStart prepares two helper objects, OnUpdate
 * decides each frame whether the area is active and the next template usable, and Spawn then
 * places one enemy and picks the template for the next. The spawner's local scale serves both as
 * trigger radius and as spawn area. The loop methods share indexSpawn and ObjectsNumber with
 * Spawn, so all of them count towards one total.
 */
#include "game/gameplay/enemies/EnemySpawner.h"

#include <cmath>

#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/PhysicsWorld.h"

void EnemySpawner::DeclareFields(engine::FieldList<EnemySpawner>& fields) {
  fields.Add("enemyWalkPoints", &EnemySpawner::enemyWalkPoints)
      .Add("enemyFleePoints", &EnemySpawner::enemyFleePoints)
      .Add("Objectman", &EnemySpawner::Objectman)
      .Add("MaxObject", &EnemySpawner::MaxObject)
      .Add("ObjectmanLoopFirst", &EnemySpawner::ObjectmanLoopFirst)
      .Add("ObjectmanloopAfter", &EnemySpawner::ObjectmanloopAfter)
      .Add("MaxObjectLoopFirst", &EnemySpawner::MaxObjectLoopFirst)
      .Add("MaxObjectALoopAfter", &EnemySpawner::MaxObjectALoopAfter)
      .Add("PlayerTag", &EnemySpawner::PlayerTag)
      .Add("PlayerEnter", &EnemySpawner::PlayerEnter)
      .Add("followCamEffect", &EnemySpawner::followCamEffect)
      .Add("spawnerParent", &EnemySpawner::spawnerParent)
      .Add("spawnPointDivideScale", &EnemySpawner::spawnPointDivideScale);
}

void EnemySpawner::OnStart() {
  engine::Transform self = transform();
  const engine::Vector3 scale = self.localScale();
  self.SetParent(spawnerParent, true);
  // The local scale is put back after the change of parent, because the trigger radius and the
  // spawn offsets are read from it.
  self.setLocalScale(scale);
  indexSpawn = 0;
  if (AsActionCamera* camera = AsSniperKit::ActionCam()) {
    // The upper bound is exclusive: this picks preset 2 or 3 with the effect, 0 or 1 without.
    camera->PresetIndex = followCamEffect ? engine::RandomNumbers::Get().IntBetween(2, 4)
                                          : engine::RandomNumbers::Get().IntBetween(0, 2);
  }
  enemyParent = engine::SceneObject::Create("EnemyParent");
  spawnPoint = engine::SceneObject::Create("SpawnPoint");
}

void EnemySpawner::OnUpdate() {
  // Decided afresh each frame, so spawning pauses when the player leaves and resumes on return.
  // The test is strict: with an x scale of 10, a player at 9.9 units counts and one at 10 does
  // not.
  OnActive = !PlayerEnter;
  if (!OnActive) {
    const engine::Vector3 at = transform().position();
    const float radius = transform().localScale().x;
    for (engine::SceneObject player : engine::SceneObject::FindAllByTag(PlayerTag)) {
      if (engine::Vector3::Distance(player.transform().position(), at) < radius) {
        OnActive = true;
        break;
      }
    }
  }
  if (!OnActive) return;
  if (indexSpawn < 0 || indexSpawn >= int(Objectman.size()) || !Objectman[indexSpawn]) return;
  Spawn();
}

int EnemySpawner::Offset(float scale, float divisor) {
  // Written as a negation so that a NaN divisor also gives 0.
  if (!(divisor > 0)) return 0;
  const float reach = scale / divisor;
  if (!std::isfinite(reach)) return 0;
  // A scale of 5 with divisor 2 reaches 2.5, so the bounds are -2 and 2 and the result is -2, -1,
  // 0 or 1.
  return engine::RandomNumbers::Get().IntBetween(int(std::trunc(-reach)), int(std::trunc(reach)));
}

engine::Vector3 EnemySpawner::Grounded(engine::Vector3 point) {
  auto hit = engine::physics::PhysicsWorld::Get().CastRay(point, engine::Vector3(0, -1, 0), kGroundRayLength);
  return hit ? hit->point : point;
}

void EnemySpawner::Spawn() {
  // ObjectsNumber counts enemies made, not enemies alive: this class only raises it, so a death
  // makes no room for another.
  if (ObjectsNumber >= MaxObject) return;
  engine::Transform self = transform();
  engine::Transform point = spawnPoint.transform();
  engine::Transform parent = enemyParent.transform();
  point.SetParent(self, true);
  point.setLocalPosition({});
  parent.SetParent(self, true);
  parent.setLocalPosition({});
  parent.setLocalRotation(engine::Quaternion::identity());

  const engine::Vector3 spawnerScale = self.localScale();
  const int x = Offset(spawnerScale.x, spawnPointDivideScale);
  const int z = Offset(spawnerScale.z, spawnPointDivideScale);
  const engine::Vector3 at = Grounded(point.position() + engine::Vector3(float(x), 0, float(z)));

  engine::SceneObject enemy = engine::Instantiate(Objectman[indexSpawn], at, engine::Quaternion::identity());
  const engine::Vector3 enemyScale = enemy.transform().localScale();
  // Cancels the spawner's scale for the child: an enemy of scale 1 under a spawner of scale 10
  // gives the parent 0.1, and 10 times 0.1 is 1 again. It is set before the enemy is attached, and
  // needs a spawner scale with no zero axis.
  parent.setLocalScale({enemyScale.x / spawnerScale.x, enemyScale.y / spawnerScale.y, enemyScale.z / spawnerScale.z});
  enemy.transform().SetParent(parent, true);
  if (EnemyManager* manager = EnemyManager::Instance()) manager->enemyList.push_back(enemy);

  // Chosen for the next spawn, as the first one uses index 0. With two templates the first is made
  // once and the second from then on; with any other count each draw is random over the whole
  // list.
  indexSpawn = Objectman.size() == 2 ? 1 : engine::RandomNumbers::Get().IntBetween(0, int(Objectman.size()));
  ++ObjectsNumber;
}

void EnemySpawner::SpawnFirstloopEnemies() { SpawnLoop(ObjectmanLoopFirst, MaxObjectLoopFirst); }

void EnemySpawner::SpawnAfterLoopEnemies() { SpawnLoop(ObjectmanloopAfter, MaxObjectALoopAfter); }

void EnemySpawner::SpawnLoop(const std::vector<engine::SceneObject>& templates, int limit) {
  if (ObjectsNumber >= limit) return;
  if (indexSpawn < 0 || indexSpawn >= int(templates.size()) || !templates[indexSpawn]) return;
  engine::Transform self = transform();
  const engine::Vector3 scale = self.localScale();
  const int x = Offset(scale.x, 2);
  const int z = Offset(scale.z, 2);
  const engine::Vector3 at = Grounded(self.position() + engine::Vector3(float(x), 0, float(z)));
  engine::SceneObject enemy = engine::Instantiate(templates[indexSpawn], at, self.localRotation(), self);
  EnemyManager* manager = EnemyManager::Instance();
  if (auto* animator = enemy.FindComponent<engine::anim::Animator>()) {
    // The idle state depends on the wave: the first group, or a missing manager, gives
    // kEnemyIdleState, later groups kRifleIdleState.
    animator->Play(manager && manager->spawnOpenCounter > 0 ? kRifleIdleState : kEnemyIdleState);
  }
  if (manager) manager->enemyList.push_back(enemy);
  // Templates are taken in order and the last one repeats: three of them give 0, 1, 2, 2 until the
  // limit is reached.
  if (indexSpawn + 1 < int(templates.size())) ++indexSpawn;
  ++ObjectsNumber;
}
