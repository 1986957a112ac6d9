#pragma once
// DamageManager: the hit points of an enemy or a damageable object, and its death. Every hit zone
// and explosion applies damage through ApplyDamage; the body dies at the next fixed step after its
// hit points ran out: a dead body (one of `deadbody`, picked at random) takes its place under the
// level's enemy root, the kill is counted and the enemy manager hears when the last enemy of a
// wave is gone.
//
//   if (auto* damage = zone.FindComponentInParent<DamageManager>()) {
//     bool finished = damage->ApplyDamage(40, forward * force, zone, distance);
//   }
//
// A body tagged "Target" (a shooting-range target) never dies this way; one marked IsPlayer takes
// damage and never dies. `hp` has no lower bound. Main thread only.

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class DamageManager : public engine::Component {
 public:
  static constexpr const char* kTargetTag = "Target";
  static constexpr const char* kHitMessage = "OnHit";
  static constexpr const char* kLookAroundAnimation = "EnemyLookAround";
  static constexpr const char* kEffectsChild = "FX";
  static constexpr double kRemoveDelaySeconds = 0.1;

  static void DeclareFields(engine::FieldList<DamageManager>& fields);

  // Whether some body in the loaded scenes ran out of hit points and has yet to die (neither
  // IsPlayer nor tagged "Target").
  static bool AnyDying();

  // One hit: with hit points left, keeps `velocity` and `hit` for the dead body, sends "OnHit" to
  // the object's components, keeps `distance` and takes `damage` off `hp`. Without hit points
  // left, only a falling obstacle on the object is released. True when no hit points are left.
  virtual bool ApplyDamage(int damage, engine::Vector3 velocity, engine::SceneObject hit, float distance);
  // The same, also keeping `suffix` for the death.
  virtual bool ApplyDamage(int damage, engine::Vector3 velocity, engine::SceneObject hit, float distance, int suffix);

  // The death (see the header comment); nothing for the player's body.
  void Dead(int suffix);
  // After the dead body was made: the kill distance goes to the scene's DistanceGUIManager.
  virtual void AfterDead(int suffix);
  // Gives the dead body's parts the living body's pose where the enemy was looking around, takes
  // the "FX" children over and pushes the parts named as the hit one (see DamageManager.cpp).
  void CopyTransformsRecurse(engine::Transform src, engine::SceneObject dst);

  std::vector<engine::SceneObject> deadbody;
  float DeadBodyLifeTime = 60;
  int hp = 100;
  float distancedamage = 0;
  bool IsPlayer = false;
  int deadsuffix = 0;
  engine::Vector3 hitvelocity;
  engine::SceneObject hitobject;

 protected:
  void OnFixedStep() override;

 private:
  bool dead_ = false;  // the death was taken
};
