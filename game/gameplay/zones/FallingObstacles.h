#pragma once
// Miscellaneous::FallingObstacles: an obstacle that drops once its body has no hit points left.
// fallingBody is held still (kinematic) from the start; the damage manager calls TakeDamage for
// every hit after the hit points ran out, which lets it fall. fallTransform is the scene's, held
// for it.
//
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsBody.h"

namespace Miscellaneous {

class FallingObstacles : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<FallingObstacles>& fields) {
    fields.Add("fallingBody", &FallingObstacles::fallingBody).Add("fallTransform", &FallingObstacles::fallTransform);
  }

  // Lets `fallingBody` fall (no longer kinematic); nothing without one.
  void TakeDamage() {
    if (engine::physics::PhysicsBody* body = fallingBody.get()) body->setKinematic(false);
  }

  engine::Ref<engine::physics::PhysicsBody> fallingBody;
  engine::Transform fallTransform;

 protected:
  void OnStart() override {
    if (engine::physics::PhysicsBody* body = fallingBody.get()) body->setKinematic(true);
  }
};

}  // namespace Miscellaneous
