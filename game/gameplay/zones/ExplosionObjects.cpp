/*
 * Turns a bullet's hit into either a step of a group's countdown or a full explosion. OnStart
 * looks up the scene's group, and OnHit chooses by it: with a group the blast waits until expList
 * is empty, without one it comes at once. Explode() pushes the surroundings and damages bodies,
 * while explosives caught in the push go through ExplodeSelfOnly(), which pushes nothing, so the
 * blast does not spread from one to the next.
 */
#include "game/gameplay/zones/ExplosionObjects.h"

#include <algorithm>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/foundation/services/VibrationManager.h"
#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/zones/BlastPush.h"
#include "game/gameplay/zones/DebugKeys.h"
#include "game/screens/UIManager.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace Miscellaneous {

void ExplosionObjects::DeclareFields(engine::FieldList<ExplosionObjects>& fields) {
  fields.Base<AsBulletHiter>()
      .Add("explosionEffects", &ExplosionObjects::explosionEffects)
      .Add("explosionPos", &ExplosionObjects::explosionPos)
      .Add("radius", &ExplosionObjects::radius)
      .Add("radiusexp", &ExplosionObjects::radiusexp)
      .Add("explosionPower", &ExplosionObjects::explosionPower);
}

void ExplosionObjects::OnStart() {
  // The group is found by a scene search, not by a link: if the scene has one, this explosive
  // counts down with it.
  explosionMulti = engine::Ref<ExplosionMulti>(engine::FindFirstOfType<ExplosionMulti>());
  if (engine::Transform parent = transform().parent()) {
    // The sound source sits on the parent object, not on the explosive.
    if (auto* source = parent.sceneObject().FindComponent<engine::audio::SoundSource>()) {
      if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Register(source);
    }
  }
}

void ExplosionObjects::OnUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::M) && DebugKeysAllowed()) Explode();
}

void ExplosionObjects::ShowEffect() {
  if (explosionEffects.empty() || !explosionEffects.front()) return;
  engine::SceneObject effect = engine::Instantiate(explosionEffects.front(), transform());
  effect.transform().setLocalPosition({});
  // The effect is placed while still a child, then taken out, because it lasts 5 s and the
  // explosive's own object goes after 2 s.
  effect.transform().SetParent({});
  engine::SceneObject::Destroy(effect, kEffectSeconds);
}

void ExplosionObjects::Explode() {
  explosionPos = transform().position();
  ShowEffect();
  // The destruction is delayed, so the object still exists for the push and as the source of the
  // damage below.
  engine::SceneObject::Destroy(sceneObject(), kObjectSeconds);

  std::vector<engine::SceneObject> pushed;
  Colliders = PushAround({explosionPos, radius, radiusexp, explosionPower}, pushed,
                         [](engine::physics::PhysicsBody& body) {
                           // Runs before the other explosive's body is pushed.
                           if (auto* other = body.sceneObject().FindComponent<ExplosionObjects>()) other->ExplodeSelfOnly();
                         });
  if (Colliders.empty()) return;
  // Taken once for the explosion: every collider would collect the same bodies.
  humanObjList.clear();
  for (DamageManager* body : engine::FindAllOfType<DamageManager>()) humanObjList.emplace_back(body);
  // References are held and tested again one by one, as damage to one body may remove another.
  for (const engine::Ref<DamageManager>& body : humanObjList) {
    if (DamageManager* alive = body.get()) alive->ApplyDamage(kDamage, {0, 0, 1}, sceneObject(), 0);
  }
}

void ExplosionObjects::ExplodeSelfOnly() {
  ShowEffect();
  if (Managers::UIManager* screens = engine::FindFirstOfType<Managers::UIManager>()) screens->isExplosionHappened = true;
  if (ExplosionMulti* group = explosionMulti.get()) {
    if (auto* source = group->FindComponent<engine::audio::SoundSource>()) source->Stop();
  }
  Managers::VibrationManager::Vibrate(os::HapticPattern::MediumImpact);
  if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->ExplosionSound(0);
  // No delay here, unlike Explode(): a caught explosive goes without the 2 s wait.
  engine::SceneObject::Destroy(sceneObject());
}

void ExplosionObjects::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  ExplosionMulti* group = explosionMulti.get();
  if (group) {
    AddAudio(hit.point, 0);
    // Removal comes before the emptiness test. With three members the hits leave 2, 1 and 0, and
    // only the third explodes.
    std::erase(group->expList, sceneObject());
    AsBulletHiter::OnHit(hit, bullet);
    if (group->expList.empty()) Explode();
  } else {
    Explode();
  }
  bullet.isHited = true;
  // Both counters rise on each hit, even when the group has not exploded yet.
  Models::PlayerData::SetSniperExplosionShotCount(Models::PlayerData::SniperExplosionShotCount() + 1);
  Models::PlayerData::SetDailyExplosionShotCount(Models::PlayerData::DailyExplosionShotCount() + 1);
  engine::Log::Info({}, kHitLog);
  if (OutlineRen* outline = sceneObject().FindComponentInChildren<OutlineRen>()) outline->RemoveOutlineMaterials();
  // Asked last, when this member is off the list: one member left gives preset 2 or 3, none left
  // gives 1.
  if (group) group->OnFollowCameraControl();
}

}  // namespace Miscellaneous
