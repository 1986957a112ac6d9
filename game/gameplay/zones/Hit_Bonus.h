#pragma once
// Hit_Bonus: the barrier's push on bonus levels. Its hit blows loose things away (BlastPush.h)
// without damage, tags the struck collider "Unhittable", counts as a hit and shows the result in
// third person (the rig's bonusShowTps after 0.5 s). When an object tagged "SmashSide" enters the
// zone's trigger, the smoke shows (once), every damageable body of the scene takes 2000 damage and
// the entering object's bodies are freed.
//
// Main thread only.

#include <vector>

#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/engine/Component.h"
#include "platform/physics/ContactEvents.h"

class Hit_Bonus : public AsBulletHiter, public engine::physics::ContactReceiver {
 public:
  static constexpr const char* kSmashTag = "SmashSide";
  static constexpr int kSmashDamage = 2000;
  static constexpr float kShowSeconds = 0.5f;
  static constexpr double kSmokeSeconds = 5;

  static void DeclareFields(engine::FieldList<Hit_Bonus>& fields);

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;
  void OnEnteredTrigger(const engine::physics::TriggerContact& contact) override;

  float DamageMult = 1;
  // The root object's damage component; looked up at start when not set.
  engine::Ref<DamageManager> damageManage;
  float explosionPower = 0;
  engine::Vector3 explosionPos;
  float radius = 0;
  float radiusexp = 0;
  std::vector<engine::physics::CollisionShape*> Colliders;
  engine::SceneObject smokeEffect;
  // The smoke's offset from the zone.
  engine::Vector3 effectPos;
  // The smoke was shown.
  bool effectState = false;

 protected:
  void OnStart() override;
};
