#pragma once
// What the physics world tells components after a fixed step: a component that derives from
// ContactReceiver (besides Component) hears of the triggers and collisions of its object's shapes.
//
//   class CoverZone : public engine::Component, public physics::ContactReceiver {
//     void OnEnteredTrigger(const physics::TriggerContact& contact) override { ... }
//   };
//
// Delivery happens after the step, never inside it, in the order the contacts were found; each
// contact goes to the receivers of both objects (the shape's own object and, for a shape of a
// body on another object, the body's object too). A receiver that is disabled, on an inactive
// object or destroyed, also by an earlier callback of the same delivery, gets nothing.
//
// Triggers: a trigger shape and another shape overlap when at least one of the two moves (belongs
// to a body or a capsule mover) and their layers collide. "Entered" comes in the first step of an
// overlap, "inside" in each later one, "left" in the first step without it, also when either shape
// left the world (disabled, its object deactivated or destroyed). Collisions: "started" comes in the
// first step two solid shapes touch, with one contact point and its normal.

#include "platform/engine/Component.h"
#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine::physics {

class CollisionShape;

struct TriggerContact {
  Ref<CollisionShape> shape;       // the receiver's side
  Ref<CollisionShape> otherShape;  // the other side (empty once destroyed)
  SceneObject otherObject;         // its object (empty once destroyed)
  bool otherIsTrigger = false;
};

struct CollisionContact {
  Ref<CollisionShape> shape;       // the receiver's side
  Ref<CollisionShape> otherShape;  // the other side
  SceneObject otherObject;
  Vector3 point;   // world point of contact
  Vector3 normal;  // world normal at the point, pointing from the other shape to the receiver's
  Vector3 relativeVelocity;  // the receiver's velocity minus the other's at the step
};

class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnEnteredTrigger(const TriggerContact& /*contact*/) {}
  virtual void OnInsideTrigger(const TriggerContact& /*contact*/) {}
  virtual void OnLeftTrigger(const TriggerContact& /*contact*/) {}
  virtual void OnCollisionStarted(const CollisionContact& /*contact*/) {}
};

}  // namespace engine::physics
