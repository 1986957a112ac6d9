#pragma once
// EnemyBullet: a shot an enemy fires at the player, taken from the object pool. Every frame it
// looks ahead along its flight (a ray of 1000 units): what the ray meets takes 10 damage when it
// can be damaged, and an impact effect is left where it meets it. On the player the bullet ends
// there and then (BodyHitFX); on anything else (GroundHitFX) it flies on until the enemy gives it
// back to the pool.
//
// A flight starts when the bullet is made and again each time the pool hands it out: the distance
// of a hit is measured from where that flight started, and each damageable object takes the
// damage once per flight, however many frames the ray stays on it. The impact effects last 1 s.
// Main thread only.

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/PhysicsBody.h"

class EnemyBullet : public engine::Component {
 public:
  static constexpr int kDamage = 10;
  static constexpr float kRayLength = 1000;
  static constexpr double kImpactSeconds = 1;
  static constexpr const char* kPlayerTag = "Player";

  static void DeclareFields(engine::FieldList<EnemyBullet>& fields);

  engine::Ref<engine::physics::PhysicsBody> rigidBody;
  engine::Vector3 positionTmp;
  engine::SceneObject GroundHitFX;
  engine::SceneObject BodyHitFX;

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override { flightEnded_ = true; }
  void OnUpdate() override { RayCheck(); }

 private:
  void StartFlight();
  void RayCheck();
  // A copy of `effect` at the hit, facing along its normal, gone after kImpactSeconds.
  static void Impact(engine::SceneObject effect, engine::Vector3 point, engine::Vector3 normal);

  bool flightEnded_ = false;
  std::vector<engine::SceneObject> damaged_;  // the bodies this flight damaged
};
