#pragma once
// The contacts of the last step, kept to tell "entered" from "inside" and "left", and their
// delivery to the components (ContactEvents.h).

#include <unordered_set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine::physics {
class CollisionShape;
}

namespace engine::physics::detail {

class WorldState;

struct ContactSide {
  ComponentId shape;
  SceneObject object;
  SceneObject bodyObject;  // the body's object when it is another one
  bool trigger = false;
};

struct ContactPair {
  ContactSide a, b;
  Vector3 point;
  Vector3 normalOnB;          // from b towards a
  Vector3 relativeVelocity;   // a's minus b's
  std::uint64_t Key() const;
};

struct ContactMemory {
  std::vector<ContactPair> triggers;
  std::vector<ContactPair> collisions;
};

// Reads the step's contacts from Bullet, compares them with the last step's and delivers them.
void DeliverContacts(WorldState& state);

}  // namespace engine::physics::detail
