#pragma once
// Hit_Barrier: a zone whose hit blows loose things away (BlastPush.h) without damage. The struck
// collider is tagged "Unhittable" and the shot counts as a hit.
//
// Main thread only.

#include <vector>

#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/engine/Component.h"

class Hit_Barrier : public AsBulletHiter {
 public:
  static constexpr const char* kUnhittableTag = "Unhittable";

  static void DeclareFields(engine::FieldList<Hit_Barrier>& fields);

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  float DamageMult = 1;
  // The root object's damage component; looked up at start when not set.
  engine::Ref<DamageManager> damageManage;
  float explosionPower = 0;
  engine::Vector3 explosionPos;
  float radius = 0;
  float radiusexp = 0;
  std::vector<engine::physics::CollisionShape*> Colliders;

 protected:
  void OnStart() override;
};
