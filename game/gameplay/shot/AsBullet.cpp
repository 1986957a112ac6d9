/*
 * Flies one rifle bullet, finds what it hits by casting rays, and keeps the no-miss counters.
 * OnStart launches the body and casts a first ray from the muzzle; when that hits nothing, the
 * bullet looks ahead for a zone the action camera can follow. Each physics step then steers the
 * bullet, casts a ray back over the distance flown and, before any running hit, looks ahead again.
 * RayShoot hands hits to their zones and calls EndOnHit once the bullet is spent. hittedList is
 * shared by all of RayShoot's rays, so a shape counts once per bullet.
 */
#include "game/gameplay/shot/AsBullet.h"

#include <algorithm>
#include <cmath>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/camera/AsActionPreset.h"
#include "game/gameplay/effects/FxParticleSystem.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "game/gameplay/shot/AsEnvironment.h"
#include "game/gameplay/shot/AsSniperKit.h"
#include "game/gameplay/shot/detail/ShotScreens.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/Hit_DoubleShot.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"

engine::Ref<AsBullet> AsBullet::Instance;

namespace {

using Models::PlayerData;

bool Contains(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void ResetNoMissCounters() {
  PlayerData::SetSniperNoMissCount(0);
  // The daily count is left alone once its reward has been taken; the other count goes to zero
  // regardless.
  if (!PlayerData::DoesDailyNoMissRewardTake()) PlayerData::SetDailyNoMissCount(0);
}

}  // namespace

void AsBullet::DeclareFields(engine::FieldList<AsBullet>& fields) {
  fields.Add("Homing", &AsBullet::Homing)
      .Add("goldenBullet", &AsBullet::goldenBullet)
      .Add("fxBullet", &AsBullet::fxBullet)
      .Add("targetPoint", &AsBullet::targetPoint)
      .Add("DamageMethodName", &AsBullet::DamageMethodName)
      .Add("DoHitMethodName", &AsBullet::DoHitMethodName)
      .Add("MuzzleVelocity", &AsBullet::MuzzleVelocity)
      .Add("LifeTime", &AsBullet::LifeTime)
      .Add("HitForce", &AsBullet::HitForce)
      .Add("HitCountMax", &AsBullet::HitCountMax)
      .Add("DestroyWhenHit", &AsBullet::DestroyWhenHit)
      .Add("RunningRaylength", &AsBullet::RunningRaylength)
      .Add("FirstRaylength", &AsBullet::FirstRaylength)
      .Add("DetectorLength", &AsBullet::DetectorLength)
      .Add("IgnoreTag", &AsBullet::IgnoreTag)
      .Add("DestroyerTag", &AsBullet::DestroyerTag)
      .Add("AllyTag", &AsBullet::AllyTag)
      .Add("lineRenderer", &AsBullet::lineRenderer);
}

void AsBullet::OnCreate() {
  rigidBodyComp = FindComponent<engine::physics::PhysicsBody>();
  if (AsEnvironment* environment = AsSniperKit::Environment()) WindSpeed = environment->WindSpeed;
  AsActionCamera* camera = AsSniperKit::ActionCam();
  Gun* rifle = Gun::gun.get();
  // Without a camera, a rifle or a true IsHuman, actionPreset stays unset and the camera calls
  // further on are skipped. The flight and the hits do not depend on it.
  if (camera && rifle && rifle->IsHuman()) {
    actionPreset = camera->GetPresets();
    if (AsActionPreset* preset = actionPreset.get()) preset->Shoot(sceneObject());
  }
  Damage = PlayerData::GunDamage();
  if (PlayerData::DidGoldenBullet()) {
    if (goldenBullet) goldenBullet.SetActive(true);
    if (FxParticleSystem* trail = FxParticleSystem::Instance()) trail->goldenBullet = targetPoint;
  }
}

void AsBullet::OnStart() {
  PlayerData::SetISBulletHitted(false);
  isHited = false;
  Instance = this;
  hited = firsthited = destroyed = false;
  targetLocked = {};

  engine::Transform self = transform();
  initialPosition = pointShoot = latestPosition = self.position();
  initialDirection = self.forward();
  initialVelocity = initialDirection * MuzzleVelocity;
  if (engine::physics::PhysicsBody* body = rigidBodyComp.get()) {
    body->setMass(1);
    body->setDrag(0);
    body->setAngularDrag(0);
    // Frame-rate free: the same speed at 60 and 120 fps and in bullet time.
    body->setVelocity(initialVelocity * kLaunchFactor);
  }
  // A target already within the first ray is hit at once, so looking ahead is needed only when
  // this ray finds nothing. A falling bullet is predicted along its curve, the others along a
  // straight line.
  if (!RayShoot(true)) {
    engine::physics::PhysicsBody* body = rigidBodyComp.get();
    if (body && body->usesGravity()) {
      PredictionTrajectory();
    } else {
      FirstDetectTarget();
    }
  }
  if (initialVelocity.sqrMagnitude() > 0) self.setRotation(engine::Quaternion::LookRotation(initialVelocity.normalized()));
  // This bounds the bullet's life when it hits nothing; EndOnHit can destroy it sooner.
  engine::SceneObject::Destroy(sceneObject(), LifeTime);
}

void AsBullet::OnUpdate() {
  runningmMagnitude = engine::Vector3::Distance(latestPosition, transform().position());
  // latestPosition moves only in the physics step, so this is the distance flown since the last
  // one. Zero becomes 0.2 to keep a usable ray length.
  if (runningmMagnitude == 0) runningmMagnitude = 0.2f;
}

void AsBullet::OnFixedStep() {
  engine::Transform self = transform();
  if (engine::physics::PhysicsBody* body = rigidBodyComp.get()) {
    if (targetLocked && Homing) {
      // The aim point is the locked object's present position plus the stored offset, so the
      // bullet follows an object that moves.
      const engine::Vector3 gap = targetLocked.transform().position() + targetLockedOffset - self.position();
      // Standing on the aim point leaves the flight as it is.
      if (gap.magnitude() > 1e-5f) body->setVelocity(gap.normalized() * MuzzleVelocity);
    }
    // Wind works as an acceleration: a WindSpeed of 5 along x with a delta of 0.02 s adds 0.1 to
    // the x velocity. It comes after homing, which would otherwise overwrite it.
    body->setVelocity(body->velocity() + WindSpeed * float(engine::Time::deltaTime()));
    const engine::Vector3 velocity = body->velocity();
    if (velocity.magnitude() > 1e-5f) self.setRotation(engine::Quaternion::LookRotation(velocity.normalized()));
  }
  // Once the bullet is spent it casts no more rays, even if another step still reaches it, so
  // EndOnHit cannot run twice.
  if (!destroyed) {
    // The running ray reaches back over the whole way since the last step's: a frame with no
    // physics step in it (at 60 or 120 fps over 50 steps a second) saw no movement, and a ray of
    // that frame's length would let the bullet pass through what it flew by.
    const float travelled = engine::Vector3::Distance(latestPosition, self.position());
    if (travelled > runningmMagnitude) runningmMagnitude = travelled;
    RayShoot(false);
    if (!hited) RunningDetectTarget();
  }
  // Updated last, because the distance above is measured from the previous step's position.
  latestPosition = self.position();
}

bool AsBullet::RayShoot(bool first) {
  engine::Vector3 origin, direction;
  float length = 0;
  if (first) {
    // The first ray starts at the muzzle and points forward, covering the near space before the
    // body has moved.
    origin = initialPosition;
    direction = initialDirection;
    length = FirstRaylength;
    if (length <= kShortRay) length = kShortRayReplacement;
  } else {
    engine::physics::PhysicsBody* body = rigidBodyComp.get();
    direction = body ? body->velocity().normalized() : engine::Vector3::zero();
    length = runningmMagnitude;
    if (length <= kShortRay) length = kShortRayReplacement;
    // The running ray starts behind the bullet and ends at it: at 100 along its path with a length
    // of 6 it covers 94 to 100.
    origin = transform().position() - direction * length;
  }
  DrawRay(origin, origin + direction * length);

  auto& world = engine::physics::PhysicsWorld::Get();
  std::vector<engine::physics::RayHit> hits = world.CastRayAll(origin, direction, length, kHitMask);
  // Nearest first, so zones and the camera get the hits in the order the bullet would meet them.
  engine::physics::SortByDistance(hits);

  bool result = false;
  for (const engine::physics::RayHit& hit : hits) {
    if (!hit.shape) continue;
    // Early in the flight the backward ray can start behind the muzzle. The dot product is 1 for a
    // point dead ahead and -1 for one straight behind, and hits at or below the limit are dropped.
    if (engine::Vector3::Dot((hit.point - initialPosition).normalized(), initialDirection) <= kLineOfFireCos) continue;
    const std::string tag = hit.sceneObject.tag();
    // Tested before the ignore list and the repeat check, so an ally's tag loses the level even if
    // it is also ignored. The hit then goes on through the ordinary checks.
    if (AllyTagCheck(tag)) {
      Managers::LevelManager* levels = Managers::LevelManager::Instance();
      if (LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr) level->LevelCompleteState(false);
      ResetNoMissCounters();
      engine::Log::Info({}, kMissedShotLog);
    }
    // HittedCheck has to stay last because it records the shape; ignored tags and the bullet's own
    // object never enter the list.
    if (!TagCheck(tag) || hit.sceneObject == sceneObject() || !HittedCheck(hit.shape)) continue;

    if (first) {
      firsthited = true;
    } else {
      hited = true;
    }
    // Clearing the lock ends homing, so a bullet that flies on keeps its course instead of turning
    // back.
    targetLocked = {};
    if (hit.body) hit.body->AddForce(direction * float(HitForce) * float(engine::Time::deltaTime()));
    AsBulletHiter* zone = hit.sceneObject.FindComponent<AsBulletHiter>();
    // Only objects with Hit_DoubleShot raise the count. With HitCountMax 2 the second such object
    // ends the bullet; with 0 the first accepted hit does, since 0 >= 0.
    if (hit.sceneObject.FindComponent<Hit_DoubleShot>()) ++hitcount;
    if (zone) {
      AsActionPreset* preset = actionPreset.get();
      // firsthited was raised a few lines above when this is the muzzle ray, so such a hit does
      // not reach the action camera.
      if (preset && !firsthited && zone->HasAction) {
        preset->BaseDistance = zone->BaseActionDistance;
        preset->TargetHited(*this, *zone, hit.point);
      }
      zone->OnHit(hit, *this);
    }
    // Nothing in the game answers these two: damage reaches a body only through its hit zones.
    engine::SendUpwards(hit.sceneObject, DamageMethodName, float(Damage), engine::Receivers::Optional);
    engine::SendUpwards(sceneObject(), DoHitMethodName, {}, engine::Receivers::Optional);

    result = true;
    if (DestroyWhenHit || hitcount >= HitCountMax || TagDestroyerCheck(tag) || tag == kHumanTag) destroyed = true;
  }
  // Left until the loop is over, so the result is judged after all hits of this ray have been
  // handed on.
  if (destroyed) EndOnHit();
  return result;
}

void AsBullet::EndOnHit() {
  if (AsActionPreset* preset = actionPreset.get()) preset->OnBulletDestroy();
  engine::SceneObject::Destroy(sceneObject());
  // isMissed and isHitPolygon are not raised by the bullet's own methods, so their values must be
  // in place before this point.
  if (!isMissed || isHitPolygon) {
    shot::MarkHeadDistanceHit();
  } else if (TargetsManager* range = TargetsManager::Instance()) {
    // The deduction stops at zero: a balance smaller than kMissedRangeCoins becomes 0, not
    // negative.
    range->caseCoin = std::max(0, range->caseCoin - kMissedRangeCoins);
  }
  // A hit adds one to both counters. A bullet with none of the three flags resets them, while one
  // marked isMissed or isHitPolygon leaves them unchanged here.
  if (isHited) {
    PlayerData::SetSniperNoMissCount(PlayerData::SniperNoMissCount() + 1);
    PlayerData::SetDailyNoMissCount(PlayerData::DailyNoMissCount() + 1);
  } else if (!isMissed && !isHitPolygon) {
    ResetNoMissCounters();
  }
}

void AsBullet::DrawRay(engine::Vector3 origin, engine::Vector3 end) {
  engine::render::Line* line = lineRenderer.get();
  // Without a line template nothing below runs, so fxBullet is not timed for removal either.
  if (!line) return;
  engine::SceneObject copy = engine::Instantiate(line->sceneObject());
  if (auto* drawn = copy.FindComponent<engine::render::Line>()) drawn->setPoints(origin, end);
  engine::SceneObject::Destroy(copy, kTracedRaySeconds);
  if (PlayerData::DidGoldenBullet() && fxBullet) engine::SceneObject::Destroy(fxBullet, kTracedRaySeconds);
}

void AsBullet::PredictionTrajectory() {
  const float speed = initialVelocity.magnitude();
  // A zero speed would divide by zero in the time step below.
  if (speed <= 0) return;
  engine::physics::PhysicsBody* body = rigidBodyComp.get();
  const engine::Vector3 gravity =
      body && body->usesGravity() ? engine::physics::PhysicsWorld::Get().gravity() : engine::Vector3::zero();
  // One step takes the time to fly one unit, matching the ray length of 1 in RayPrediction. At
  // speed 200 it is 0.005 s, and a DetectorLength of 150.7 gives 150 steps, about 150 units.
  const float dt = 1 / speed;
  engine::Vector3 position = initialPosition;
  engine::Vector3 velocity = initialVelocity;
  const int steps = int(DetectorLength);
  for (int i = 1; i <= steps; ++i) {
    // Gravity bends the position within the step as well as the velocity, while wind enters
    // through the velocity alone and shows from the next step on.
    const engine::Vector3 next = position + velocity * dt + gravity * (0.5f * dt * dt);
    if (RayPrediction(position, next, initialPosition, velocity * dt)) break;
    velocity += (gravity + WindSpeed) * dt;
    position = next;
  }
}

bool AsBullet::RayPrediction(engine::Vector3 lastpos, engine::Vector3 currentpos, engine::Vector3, engine::Vector3) {
  auto& world = engine::physics::PhysicsWorld::Get();
  for (const engine::physics::RayHit& hit : world.CastRayAll(lastpos, currentpos - lastpos, 1)) {
    AsBulletHiter* zone = hit.sceneObject ? hit.sceneObject.FindComponent<AsBulletHiter>() : nullptr;
    if (!zone || !zone->HasAction) continue;
    targetLocked = zone->sceneObject();
    // The offset keeps the exact point and not the zone's origin: a hit at height 1.7 on a zone at
    // 1.5 stores 0.2, and homing aims that much above the zone wherever it moves.
    targetLockedOffset = hit.point - zone->transform().position();
    AsActionPreset* preset = actionPreset.get();
    // The search ends only when a preset was told. Without one, false comes back, the prediction
    // goes on and a later zone can replace the lock.
    if (preset && !firsthited) {
      preset->BaseDistance = zone->BaseActionDistance;
      preset->FirstDetected(*this, *zone, hit.point);
      return true;
    }
  }
  return false;
}

AsBulletHiter* AsBullet::LookAheadZone(const engine::physics::RayHit& hit) const {
  // Looking ahead applies the same tag and own-object filters as a real hit but leaves out
  // HittedCheck, because recording the shape here would make the later hit be ignored.
  if (!hit.sceneObject || !TagCheck(hit.sceneObject.tag()) || hit.sceneObject == sceneObject()) return nullptr;
  AsBulletHiter* zone = hit.sceneObject.FindComponent<AsBulletHiter>();
  return zone && zone->HasAction ? zone : nullptr;
}

void AsBullet::FirstDetectTarget() {
  engine::Transform self = transform();
  auto& world = engine::physics::PhysicsWorld::Get();
  for (const engine::physics::RayHit& hit : world.CastRayAll(self.position(), self.forward(), DetectorLength)) {
    AsBulletHiter* zone = LookAheadZone(hit);
    AsActionPreset* preset = actionPreset.get();
    // Zones are only reported to the camera here; no lock is set, so a straight flight does not
    // start homing.
    if (!zone || !preset || firsthited) continue;
    preset->BaseDistance = zone->BaseActionDistance;
    preset->FirstDetected(*this, *zone, hit.point);
  }
}

void AsBullet::RunningDetectTarget() {
  engine::Transform self = transform();
  auto& world = engine::physics::PhysicsWorld::Get();
  for (const engine::physics::RayHit& hit : world.CastRayAll(self.position(), self.forward(), RunningRaylength)) {
    AsBulletHiter* zone = LookAheadZone(hit);
    // One detection per bullet: after the first zone this flag skips the rest of this ray and
    // every later step.
    if (!zone || targetdetected) continue;
    if (AsActionPreset* preset = actionPreset.get()) {
      preset->BaseDistance = zone->BaseActionDistance;
      preset->TargetDetected(*this, *zone, hit.point);
    }
    targetdetected = true;
    // The lock is dropped near the target, so the bullet covers the last stretch without homing.
    targetLocked = {};
  }
}

bool AsBullet::TagCheck(const std::string& tag) const { return !Contains(IgnoreTag, tag); }
bool AsBullet::AllyTagCheck(const std::string& tag) const { return Contains(AllyTag, tag); }
bool AsBullet::TagDestroyerCheck(const std::string& tag) const { return Contains(DestroyerTag, tag); }

// Both a test and a record: the first call for a shape stores it and returns true, later calls
// return false. Without it, overlapping rays would hit the same shape again.
bool AsBullet::HittedCheck(engine::physics::CollisionShape* collider) {
  for (const auto& hit : hittedList) {
    if (hit.get() == collider) return false;
  }
  hittedList.emplace_back(collider);
  return true;
}

bool AsBullet::RayHumanPrediction(engine::Vector3 lastpos, engine::Vector3 currentpos, engine::Vector3,
                                  engine::Vector3) {
  auto& world = engine::physics::PhysicsWorld::Get();
  // The same one-unit cast as RayPrediction, but it only answers yes or no and changes nothing on
  // the bullet.
  for (const engine::physics::RayHit& hit : world.CastRayAll(lastpos, currentpos - lastpos, 1)) {
    if (hit.sceneObject && hit.sceneObject.CompareTag(kHumanTag)) return true;
  }
  return false;
}

void AsBullet::OnDestroyed() {
  // This also runs when LifeTime is over, which is how a shot that met nothing breaks the streak.
  // A streak that has already reached its maximum is kept.
  if (isHited || isMissed || isHitPolygon || PlayerData::SniperNoMissCount() >= PlayerData::SniperNoMissMax()) return;
  engine::Log::Info({}, kNoHitLog);
  ResetNoMissCounters();
}
