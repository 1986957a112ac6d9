#pragma once
// AsBullet: the bullet of one shot. The rifle makes it from its template; it flies by physics, but
// its hits are found by rays along its path: a first ray from the muzzle when it starts, then in
// every physics step a ray over the stretch just flown (a stretch of 2 units or less is cast 100
// units back). Every collider a ray meets (nearest first, each at most once per bullet, never one
// more than 60 degrees off the line of fire or behind the shooter) is dispatched to its hit zone
// (AsBulletHiter); a hit on an ally loses the level. The first valid hit ends the bullet unless
// DestroyWhenHit is off, which lets it go on until HitCountMax double-shot zones, a destroyer tag
// or a "Human" tag; every collider of the ray that ends it is still dispatched.
//
// It also looks ahead for the action camera: before the flight along its predicted arc (with
// gravity: one-unit steps of the integrated flight) or one long ray (without), during the flight
// one running ray; the preset chosen for the shot hears Shoot, FirstDetected, TargetDetected,
// TargetHited and OnBulletDestroy (AsActionPreset.h). With Homing it steers to the locked target.
//
// It keeps the player's no-miss counters: +1 for a bullet that ends on a hit that damaged a body
// (isHited), back to 0 for one that ends without (unless it met a miss zone or a range target, or
// the no-miss count has reached its target). A miss on the shooting range costs 500 range coins.
//
// The launch speed is forward × MuzzleVelocity × 62 / 60 at any frame rate and time scale.
// Main thread only.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Particles.h"

class AsActionPreset;
class AsBulletHiter;

class AsBullet : public engine::Component {
 public:
  // Every layer but 2, 4, 26, 27 and 29.
  static constexpr engine::physics::LayerMask kHitMask = 0xD3FFFFEB;
  // The launch: MuzzleVelocity × 62 per second of the game's 60 fps input rate.
  static constexpr float kLaunchFactor = 62.0f / 60.0f;
  static constexpr float kShortRay = 2;
  static constexpr float kShortRayReplacement = 100;
  // A hit more than 60 degrees off the line of fire is never taken.
  static constexpr float kLineOfFireCos = 0.5f;
  static constexpr double kTracedRaySeconds = 3;
  static constexpr int kMissedRangeCoins = 500;
  static constexpr const char* kHumanTag = "Human";
  static constexpr const char* kMissedShotLog = "Missed Shot";
  static constexpr const char* kNoHitLog = "It destroyed without hit anything ====================";

  static void DeclareFields(engine::FieldList<AsBullet>& fields);

  // The bullet that started last; none once it is gone.
  static engine::Ref<AsBullet> Instance;

  // The hit ray: the first one from the muzzle, or the running one over the stretch just flown.
  // True when a valid hit happened.
  bool RayShoot(bool first);
  // The predicted flight with gravity, one unit of path per step, up to DetectorLength steps; it
  // stops at the first action zone once a preset has heard of it. No prediction at zero speed.
  void PredictionTrajectory();
  // One prediction step: a one-unit ray from `lastpos` toward `currentpos`. The last two arguments
  // are not read.
  bool RayPrediction(engine::Vector3 lastpos, engine::Vector3 currentpos, engine::Vector3 initialPosition,
                     engine::Vector3 delta);
  // The look-ahead before the flight without gravity: a ray of DetectorLength along the bullet.
  void FirstDetectTarget();
  // The look-ahead during the flight: a ray of RunningRaylength; reports one target at most.
  void RunningDetectTarget();
  // True when the tag is not in IgnoreTag.
  bool TagCheck(const std::string& tag) const;
  bool MissCheck(const std::string& tag) const { return TagCheck(tag); }
  bool AllyTagCheck(const std::string& tag) const;
  bool TagDestroyerCheck(const std::string& tag) const;
  // False when `collider` was hit before; otherwise it is noted and the result is true.
  bool HittedCheck(engine::physics::CollisionShape* collider);
  // Whether a one-unit ray from `lastpos` toward `currentpos` meets an object tagged "Human".
  bool RayHumanPrediction(engine::Vector3 lastpos, engine::Vector3 currentpos, engine::Vector3 initialPosition,
                          engine::Vector3 delta);

  bool Homing = true;
  engine::SceneObject goldenBullet;
  engine::SceneObject fxBullet;
  engine::SceneObject targetPoint;
  int Damage = 0;
  std::string DamageMethodName = "ApplyDamage";
  std::string DoHitMethodName = "DoHit";
  float MuzzleVelocity = 790;
  float LifeTime = 3;
  int HitForce = 50;
  int HitCountMax = 10;
  bool DestroyWhenHit = true;
  float RunningRaylength = 40;
  float FirstRaylength = 20;
  float DetectorLength = 2000;
  std::vector<std::string> IgnoreTag{"Player"};
  std::vector<std::string> DestroyerTag{"Finish"};
  std::vector<std::string> AllyTag{"Ally"};
  engine::Vector3 WindSpeed;
  // When set, every hit ray is drawn with a copy of it for 3 s.
  engine::Ref<engine::render::Line> lineRenderer;
  bool hited = false;
  bool firsthited = false;
  bool destroyed = false;
  engine::Ref<AsActionPreset> actionPreset;
  engine::Vector3 pointShoot;
  engine::Vector3 initialPosition;
  engine::Vector3 initialVelocity;
  engine::Vector3 initialDirection;
  std::vector<engine::Ref<engine::physics::CollisionShape>> hittedList;
  engine::SceneObject targetLocked;
  engine::Vector3 targetLockedOffset;
  engine::Ref<engine::physics::PhysicsBody> rigidBodyComp;
  bool isMissed = false;
  bool isHited = false;
  bool isHitPolygon = false;
  float runningmMagnitude = 0;
  engine::Vector3 latestPosition;
  int hitcount = 0;
  bool targetdetected = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnDestroyed() override;

 private:
  // The end of the ray that ended the bullet: the preset, the object, the HUD and the counters.
  void EndOnHit();
  // The action zone on a look-ahead hit that passes the tag and self checks, or null.
  AsBulletHiter* LookAheadZone(const engine::physics::RayHit& hit) const;
  void DrawRay(engine::Vector3 origin, engine::Vector3 end);
};
