/*
 * Handles two separate events on a bonus level. A bullet's hit pushes the surroundings and starts
 * the third-person view; a tagged object entering the trigger brings smoke, damage and freed
 * bodies. The second does not wait for the first, and effectState is what keeps the smoke from
 * repeating.
 */
#include "game/gameplay/zones/Hit_Bonus.h"

#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/zones/BlastPush.h"
#include "game/gameplay/zones/Hit_Barrier.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"

void Hit_Bonus::DeclareFields(engine::FieldList<Hit_Bonus>& fields) {
  fields.Base<AsBulletHiter>()
      .Add("DamageMult", &Hit_Bonus::DamageMult)
      .Add("damageManage", &Hit_Bonus::damageManage)
      .Add("explosionPower", &Hit_Bonus::explosionPower)
      .Add("radius", &Hit_Bonus::radius)
      .Add("radiusexp", &Hit_Bonus::radiusexp)
      .Add("smokeEffect", &Hit_Bonus::smokeEffect)
      .Add("effectPos", &Hit_Bonus::effectPos);
}

void Hit_Bonus::OnStart() {
  effectState = false;
  // A component set in the scene wins over the one on the root object.
  if (!damageManage.get()) damageManage = engine::Ref<DamageManager>(transform().root().sceneObject().FindComponent<DamageManager>());
}

void Hit_Bonus::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  explosionPos = transform().position();
  std::vector<engine::SceneObject> pushed;
  Colliders = Miscellaneous::PushAround({explosionPos, radius, radiusexp, explosionPower}, pushed);
  if (engine::SceneObject struck = hit.sceneObject) struck.setTag(Hit_Barrier::kUnhittableTag);
  AddAudio(hit.point, 0);
  if (Controller::PlayerController* rig = Controller::PlayerController::player.get()) {
    // The routine is started on the rig, so the rig and not this zone carries it through the
    // delay.
    rig->StartRoutine(rig->bonusShowTps(kShowSeconds));
  }
  bullet.isHited = true;
  AsBulletHiter::OnHit(hit, bullet);
}

void Hit_Bonus::OnEnteredTrigger(const engine::physics::TriggerContact& contact) {
  const engine::physics::CollisionShape* shape = contact.otherShape.get();
  // The contact's own object stands in when its shape is no longer there.
  engine::SceneObject entering = shape ? shape->sceneObject() : contact.otherObject;
  if (!entering || !entering.CompareTag(kSmashTag)) return;
  // Only the smoke is limited to once; the damage and the freeing below happen at each tagged
  // entry.
  if (smokeEffect && !effectState) {
    engine::SceneObject smoke = engine::Instantiate(smokeEffect, explosionPos, engine::Quaternion(), transform());
    // Set while the smoke is a child of the zone, so effectPos turns with the zone: (0, 2, 0) is 2
    // along the zone's own up axis. It replaces the position given at creation, and the smoke is
    // then taken out to stand on its own.
    smoke.transform().setLocalPosition(effectPos);
    smoke.transform().SetParent({});
    effectState = true;
    engine::SceneObject::Destroy(smoke, kSmokeSeconds);
  }
  // There is no distance test: bodies anywhere in the scene are damaged, with a downward
  // direction.
  for (DamageManager* body : engine::FindAllOfType<DamageManager>()) {
    body->ApplyDamage(kSmashDamage, {0, -1, 0}, sceneObject(), 0);
  }
  for (engine::physics::PhysicsBody* body : entering.FindComponentsInChildren<engine::physics::PhysicsBody>()) {
    body->setKinematic(false);
  }
}
