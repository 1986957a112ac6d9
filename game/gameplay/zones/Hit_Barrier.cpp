/*
 * Answers a bullet's hit with a push from the zone's own position, then marks the struck object
 * and the bullet and passes the hit to the base class. The blast is centred on the zone, not on
 * the point struck.
 */
#include "game/gameplay/zones/Hit_Barrier.h"

#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/zones/BlastPush.h"

void Hit_Barrier::DeclareFields(engine::FieldList<Hit_Barrier>& fields) {
  fields.Base<AsBulletHiter>()
      .Add("DamageMult", &Hit_Barrier::DamageMult)
      .Add("damageManage", &Hit_Barrier::damageManage)
      .Add("explosionPower", &Hit_Barrier::explosionPower)
      .Add("radius", &Hit_Barrier::radius)
      .Add("radiusexp", &Hit_Barrier::radiusexp);
}

void Hit_Barrier::OnStart() {
  // A component set in the scene is kept; the root is searched only when there is none.
  if (!damageManage.get()) damageManage = engine::Ref<DamageManager>(transform().root().sceneObject().FindComponent<DamageManager>());
}

void Hit_Barrier::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  explosionPos = transform().position();
  // Needed only for the call: PushAround schedules the debris' destruction itself.
  std::vector<engine::SceneObject> pushed;
  Colliders = Miscellaneous::PushAround({explosionPos, radius, radiusexp, explosionPower}, pushed);
  if (engine::SceneObject struck = hit.sceneObject) struck.setTag(kUnhittableTag);
  bullet.isHited = true;
  AddAudio(hit.point, 0);
  AsBulletHiter::OnHit(hit, bullet);
}
