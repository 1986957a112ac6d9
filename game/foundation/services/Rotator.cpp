/*
 * Turns the object a step each update until a collision zeroes the shared speeds, after which each
 * step is zero.
 */
#include "game/foundation/services/Rotator.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Miscellaneous {

void Rotator::DeclareFields(engine::FieldList<Rotator>& fields) {
  fields.Add("currRotSpeedX", &Rotator::currRotSpeedX)
      .Add("currRotSpeedY", &Rotator::currRotSpeedY)
      .Add("currRotSpeedZ", &Rotator::currRotSpeedZ);
}

void Rotator::OnUpdate() {
  // Scaling by frame time keeps the speed independent of frame rate: 90 degrees per second over
  // 0.02 seconds turns 1.8 degrees.
  const float seconds = static_cast<float>(engine::Time::deltaTime());
  transform().Rotate(engine::Vector3{currRotSpeedX, currRotSpeedY, currRotSpeedZ} * seconds);
}

void Rotator::OnCollisionStarted(const engine::physics::CollisionContact&) {
  currRotSpeedX = currRotSpeedY = currRotSpeedZ = 0;
}

}  // namespace Miscellaneous
