#pragma once
// Controls::DeadReplace: put on every dead body. The body falls freely for 3.75 s of game time
// (its rigid bodies made heavy after the first 0.25 s), then freezes where it lies. The game
// manager's pause routine switches its rigid bodies with TimeScalePhysics; a resume wakes a frozen
// body again. When the body is destroyed its switch leaves the game manager's timeScaleAction, and
// pooled "enemyFX" effects that were moved onto it go back to the object pool, so they outlive it.
//
// Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Particles.h"

namespace Controls {

class DeadReplace : public engine::Component {
 public:
  static constexpr double kHeavyAfterSeconds = 0.25;
  static constexpr double kFreezeAfterSeconds = 3.5;
  static constexpr float kDeadMass = 10000;
  static constexpr double kPhysicsStep = 0.02;
  static constexpr const char* kPooledEffectName = "enemyFX";

  static void DeclareFields(engine::FieldList<DeadReplace>&) {}

  // Pause (false) or resume (true), right after the time scale was set: the fixed step becomes the
  // time scale times 0.02 s, and every rigid body of the body kinematic on a pause, free on a resume.
  void TimeScalePhysics(bool timeScale);

  std::vector<engine::Ref<engine::physics::PhysicsBody>> childRigid;
  std::vector<engine::Ref<engine::render::ParticleEffect>> childFx;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Routine FallThenFreeze();
  void CollectBodies();
};

}  // namespace Controls
