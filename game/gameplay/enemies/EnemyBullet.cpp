/*
 * Hits are found by looking ahead rather than by collision: RayCheck casts one ray per frame from
 * the bullet's position along its velocity and deals damage and effects at once, however far off
 * the hit is. StartFlight sets the state that RayCheck measures and filters with, so it has to run
 * before a flight's first ray.
 */
#include "game/gameplay/enemies/EnemyBullet.h"

#include <algorithm>

#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/damage/DamageManager.h"
#include "platform/audio/Sound.h"
#include "platform/engine/ObjectFile.h"
#include "platform/physics/PhysicsWorld.h"

void EnemyBullet::OnCreate() {
  StartFlight();
  rigidBody = FindComponent<engine::physics::PhysicsBody>();
  RayCheck();
  if (auto* source = FindComponent<engine::audio::SoundSource>()) {
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Register(source);
  }
}

void EnemyBullet::OnEnabled() {
  // Handed out by the pool again: placed at the new muzzle just before.
  if (flightEnded_) StartFlight();
}

void EnemyBullet::StartFlight() {
  flightEnded_ = false;
  positionTmp = transform().position();
  damaged_.clear();
}

void EnemyBullet::RayCheck() {
  const engine::physics::PhysicsBody* body = rigidBody.get();
  const engine::Vector3 direction = body ? body->velocity().normalized() : transform().forward();
  // A body at rest gives no direction, and the frame is skipped; forward is used only when there
  // is no body.
  if (direction == engine::Vector3::zero()) return;
  auto hit = engine::physics::PhysicsWorld::Get().CastRay(transform().position(), direction, kRayLength);
  if (!hit) return;
  engine::SceneObject struck = hit->sceneObject;
  if (auto* damage = struck.FindComponent<DamageManager>()) {
    if (std::find(damaged_.begin(), damaged_.end(), struck) == damaged_.end()) {
      damaged_.push_back(struck);
      // The distance runs from the start of the flight, not from the bullet: started at z 0 and
      // now at z 25, a hit at z 40 reports 40.
      damage->ApplyDamage(kDamage, body ? body->velocity() : engine::Vector3::zero(), {},
                          engine::Vector3::Distance(positionTmp, hit->point));
    }
  }
  if (struck && struck.CompareTag(kPlayerTag)) {
    Impact(BodyHitFX, hit->point, hit->normal);
    engine::SceneObject::Destroy(sceneObject());
  } else {
    Impact(GroundHitFX, hit->point, hit->normal);
  }
}

void EnemyBullet::Impact(engine::SceneObject effect, engine::Vector3 point, engine::Vector3 normal) {
  if (!effect) return;
  engine::SceneObject copy = engine::Instantiate(effect, point, engine::Quaternion::LookRotation(normal));
  engine::SceneObject::Destroy(copy, kImpactSeconds);
}

void EnemyBullet::DeclareFields(engine::FieldList<EnemyBullet>& fields) {
  fields.Add("rigidBody", &EnemyBullet::rigidBody)
      .Add("positionTmp", &EnemyBullet::positionTmp)
      .Add("GroundHitFX", &EnemyBullet::GroundHitFX)
      .Add("BodyHitFX", &EnemyBullet::BodyHitFX);
}
