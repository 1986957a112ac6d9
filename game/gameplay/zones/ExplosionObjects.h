#pragma once
// Miscellaneous::ExplosionObjects: an explosive (a barrel, a tank). A shot explodes it; in a group
// (ExplosionMulti) each hit takes the member off the group and only the last one explodes.
//
// The explosion shows the first of explosionEffects at the zone, destroys the zone's object 2 s
// later, pushes what lies in `radius` as every blast does (BlastPush.h), sets off each other
// explosive whose body is pushed (ExplodeSelfOnly: effect, the victory screen's explosion bonus,
// the group's sound stopped, a vibration, the explosion sound, the object gone at once) and then
// deals 2000 damage to every damageable body of the scene, wherever it stands. An explosion that
// collects no collider deals no damage. Every hit counts one step of the explosion missions.
//
// Main thread only.

#include <vector>

#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "game/gameplay/zones/ExplosionMulti.h"
#include "platform/engine/Component.h"

namespace Miscellaneous {

class ExplosionObjects : public AsBulletHiter {
 public:
  static constexpr int kDamage = 2000;
  static constexpr double kObjectSeconds = 2;
  static constexpr double kEffectSeconds = 5;
  static constexpr const char* kHitLog = "Sniper EXPLOSION +1";

  static void DeclareFields(engine::FieldList<ExplosionObjects>& fields);

  void Explode();
  void ExplodeSelfOnly();
  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  engine::Ref<ExplosionMulti> explosionMulti;
  std::vector<engine::SceneObject> explosionEffects;
  engine::Vector3 explosionPos;
  float radius = 0;
  float radiusexp = 0;
  float explosionPower = 0;
  std::vector<engine::physics::CollisionShape*> Colliders;
  std::vector<engine::Ref<DamageManager>> humanObjList;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // The first effect at the zone, on its own; destroyed 5 s later. None without a template.
  void ShowEffect();
};

}  // namespace Miscellaneous
