/*
 * Puts damage, armor and head-shot counting in front of the base hit reaction. A struck zone first
 * needs its damage manager; with one, it either sheds its armor or passes on damage, push and
 * distance worked out by the small helpers, and marks the bullet as having hit. With or without a
 * manager it ends in AsBulletHiter::OnHit, which makes the effects. The managers are looked up
 * once in OnStart, through RootObject.
 */
#include "game/gameplay/shot/HitZones.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/detail/ShotScreens.h"
#include "platform/base/Log.h"
#include "platform/physics/PhysicsBody.h"

namespace {

using Models::PlayerData;

// Truncates toward zero: Damage 35 with a multiplier of 1.5 gives 52.5, so 52 is applied.
int DamageOf(float multiplier, const AsBullet& bullet) { return int(multiplier * float(bullet.Damage)); }

float DistanceOf(const engine::physics::RayHit& hit, const AsBullet& bullet) {
  return engine::Vector3::Distance(bullet.pointShoot, hit.point);
}

engine::Vector3 PushOf(const AsBullet& bullet) { return bullet.transform().forward() * float(bullet.HitForce); }

// A piece of armor or a helmet: off its holder, falling, pushed along the shot and gone later.
void KnockOff(engine::SceneObject piece, engine::Vector3 impulse, double seconds) {
  if (!piece) return;
  piece.transform().SetParent({});
  if (auto* body = piece.FindComponent<engine::physics::PhysicsBody>()) {
    // A kinematic body does not react to forces, so it is made dynamic before the impulse; in the
    // other order the piece would get no push.
    body->setKinematic(false);
    body->AddForce(impulse, engine::physics::PushMode::Impulse);
  }
  engine::SceneObject::Destroy(piece, seconds);
}

DamageManager* RootDamage(engine::SceneObject root) { return root ? root.FindComponent<DamageManager>() : nullptr; }

}  // namespace

void Hit_Head::DeclareFields(engine::FieldList<Hit_Head>& fields) {
  fields.Base<AsBulletHiter>()
      .Add("DamageMult", &Hit_Head::DamageMult)
      .Add("damageManage", &Hit_Head::damageManage)
      .Add("bossHitState", &Hit_Head::bossHitState)
      .Add("helmet", &Hit_Head::helmet);
}

void Hit_Head::OnStart() {
  // When no manager is found the field stays null, and OnHit then gives only the sound and the
  // base reaction.
  if (!damageManage && RootObject) damageManage = RootObject.FindComponentInChildren<DamageManager>();
}

void Hit_Head::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  if (DamageManager* damage = damageManage.get()) {
    if (bossHitState) {
      KnockOff(helmet, bullet.transform().forward() * kHelmetPush, kKnockedOffSeconds);
      // The helmet absorbs one shot whole; the next head hit takes the damage branch.
      bossHitState = false;
    } else {
      damage->ApplyDamage(DamageOf(DamageMult, bullet), PushOf(bullet), sceneObject(), DistanceOf(hit, bullet), Suffix);
    }
    // Runs after both branches but inside the manager check, so a head without a manager earns no
    // money and counts nothing.
    shot::AddHeadMoney(kHeadMoney);
    PlayerData::SetSniperHeadShotCount(PlayerData::SniperHeadShotCount() + 1);
    PlayerData::SetDailyHeadShotCount(PlayerData::DailyHeadShotCount() + 1);
    engine::Log::Info({}, kHeadShotLog);
    bullet.isHited = true;
  }
  AddAudio(hit.point, 0);
  AsBulletHiter::OnHit(hit, bullet);
}

void Hit_Body::DeclareFields(engine::FieldList<Hit_Body>& fields) {
  fields.Base<AsBulletHiter>()
      .Add("DamageMult", &Hit_Body::DamageMult)
      .Add("damageManage", &Hit_Body::damageManage)
      .Add("bossHitState", &Hit_Body::bossHitState)
      .Add("body", &Hit_Body::body);
}

void Hit_Body::OnStart() {
  if (!damageManage) damageManage = RootDamage(RootObject);
}

void Hit_Body::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  if (DamageManager* damage = damageManage.get()) {
    if (bossHitState) {
      // One hit strips all the armor at once. Unset entries are skipped, and each real piece asks
      // for sound 1 itself, so three pieces ask for it three times.
      for (engine::SceneObject piece : body) {
        if (!piece) continue;
        KnockOff(piece, bullet.transform().forward() * kArmorPush, kKnockedOffSeconds);
        AddAudio(hit.point, 1);
      }
      bossHitState = false;
    } else {
      damage->ApplyDamage(DamageOf(DamageMult, bullet), PushOf(bullet), sceneObject(), DistanceOf(hit, bullet), Suffix);
      // Sound 0 goes with damage, sound 1 with armor; a body without a manager plays neither.
      AddAudio(hit.point, 0);
    }
    bullet.isHited = true;
  }
  AsBulletHiter::OnHit(hit, bullet);
}

void Hit_Box::DeclareFields(engine::FieldList<Hit_Box>& fields) {
  fields.Base<AsBulletHiter>().Add("DamageMult", &Hit_Box::DamageMult).Add("damageManage", &Hit_Box::damageManage);
}

void Hit_Box::OnStart() {
  if (!damageManage) damageManage = RootDamage(RootObject);
}

void Hit_Box::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  if (DamageManager* damage = damageManage.get()) {
    damage->ApplyDamage(DamageOf(DamageMult, bullet), PushOf(bullet), sceneObject(), DistanceOf(hit, bullet));
    bullet.isHited = true;
  }
  // Outside the manager check, so a box that takes no damage still sounds when struck.
  AddAudio(hit.point, 0);
  AsBulletHiter::OnHit(hit, bullet);
}
