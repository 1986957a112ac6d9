#pragma once
// Flat (2D) collision boxes and the ray cast that finds them: queries only, no simulation. They live
// apart from the 3D world (PhysicsWorld): a flat ray never meets a 3D shape, nor a 3D ray a flat box.
//
//   auto* box = cell.AddComponent<physics::FlatBoxShape>();
//   box->setSize({350, 350});
//   for (const physics::FlatRayHit& hit : physics::CastFlatRayAll(pointer, up, 10))
//     if (hit.sceneObject.CompareTag("GachaItem")) ...
//
// A box lies in its object's local x-y plane: a rectangle of `size` around `offset`, carried by
// the object's world transform as it stands at the moment of the query (position, rotation about
// any axis, scale), then seen in the world's x-y plane. A widget's box thus follows its rectangle
// wherever its parents move it. A box is met while it is enabled and its object is active; a box
// that covers no area (a size of 0 on either axis) is never met.

#include <array>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/physics/Layers.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::physics {

class FlatBoxShape : public Component {
 public:
  Vector2 size() const { return size_; }
  // Negative sizes count as their magnitude.
  void setSize(Vector2 size);
  // The rectangle's centre in the object's local space.
  Vector2 offset() const { return offset_; }
  void setOffset(Vector2 offset) { offset_ = offset; }

  // The rectangle's corners in the world's x-y plane, in the order lower left, upper left, upper
  // right, lower right of the local rectangle.
  std::array<Vector2, 4> WorldCorners() const;

  static void DeclareFields(FieldList<FlatBoxShape>& fields);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Vector2 size_{1, 1};
  Vector2 offset_;
};

struct FlatRayHit {
  FlatBoxShape* shape = nullptr;
  SceneObject sceneObject;  // the box's object
  Vector2 point;            // where the ray enters the box (its origin when it starts inside)
  float distance = 0;       // from the ray's origin; 0 for a ray that starts inside the box

  const std::string& tag() const { return sceneObject.tag(); }
};

// Every box on the ray from `origin` along `direction` (normalised here; a zero direction meets
// nothing) within `length`, among boxes on the layers of `mask`, nearest first. A ray that starts
// inside a box meets it at distance 0. Equal distances keep the order in which the boxes were
// enabled.
std::vector<FlatRayHit> CastFlatRayAll(Vector2 origin, Vector2 direction, float length,
                                       LayerMask mask = kDefaultQueryMask);

}  // namespace engine::physics
