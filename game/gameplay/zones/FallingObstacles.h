#pragma once
// Miscellaneous::FallingObstacles: an obstacle that drops once its body has no hit points left;
// the damage manager calls TakeDamage for every hit after that.
//
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/PhysicsBody.h"

namespace Miscellaneous {

class FallingObstacles : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<FallingObstacles>& fields) {
    fields.Add("fallingBody", &FallingObstacles::fallingBody);
  }

  // Lets `fallingBody` fall (no longer kinematic); nothing without one.
  void TakeDamage() {
    if (engine::physics::PhysicsBody* body = fallingBody.get()) body->setKinematic(false);
  }

  engine::Ref<engine::physics::PhysicsBody> fallingBody;
};

}  // namespace Miscellaneous
