#pragma once
// Collision shapes: the components that give a scene object a solid or trigger volume in the
// physics world of its engine.
//
//   auto* wall = object.AddComponent<physics::BoxShape>();
//   wall->setSize({4, 3, 0.2f});
//   auto* zone = cover.AddComponent<physics::SphereShape>();
//   zone->setRadius(2);
//   zone->setTrigger(true);                       // reports entries, stops nothing
//
// A shape is in the world while it is enabled and its object is active; a disabled or inactive
// shape is hit by no query and touches nothing. Its pose is its object's transform (centre given
// in the object's local space, sizes scaled by the object's scale) as the transform stands at
// the moment of a query or a step: moving the transform moves the shape. A shape belongs to the
// nearest body (PhysicsBody) on its object or above it, found when the shape is enabled or when
// such a body is enabled or disabled; a solid shape of a body moves with that body.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"

class btCollisionShape;

namespace engine::physics {

class PhysicsBody;
class PhysicsWorld;

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 point) const;
};

namespace detail {
struct ShapeState;
class WorldState;
}

class CollisionShape : public Component {
 public:
  CollisionShape();
  ~CollisionShape() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // The shape's centre in its object's local space.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);

  // The world box around the shape as its transform stands now; zero-sized at the object's
  // position while the shape is out of the world.
  Bounds bounds() const;
  // The body this shape belongs to, or null.
  PhysicsBody* body() const;
  // In the world: enabled and on an active object.
  bool inWorld() const;
  // A capsule mover: moves by its own sweeps, never part of a body.
  virtual bool isMover() const { return false; }

  static void DeclareFields(FieldList<CollisionShape>& fields);

  // Internal: the world's record of this shape.
  detail::ShapeState& state() { return *state_; }

 protected:
  // The Bullet shape for this shape's geometry at the given world scale, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> MakeGeometry(Vector3 scale) const = 0;
  // A subclass calls it when its geometry changed.
  void GeometryChanged();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class detail::WorldState;

  bool trigger_ = false;
  Vector3 center_;
  std::unique_ptr<detail::ShapeState> state_;
};

class BoxShape final : public CollisionShape {
 public:
  Vector3 size() const { return size_; }
  void setSize(Vector3 size);
  static void DeclareFields(FieldList<BoxShape>& fields);

 protected:
  std::unique_ptr<btCollisionShape> MakeGeometry(Vector3 scale) const override;

 private:
  Vector3 size_ = Vector3::one();
};

class SphereShape final : public CollisionShape {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  static void DeclareFields(FieldList<SphereShape>& fields);

 protected:
  std::unique_ptr<btCollisionShape> MakeGeometry(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis (0 x, 1 y, 2 z); `height` is end to end, caps included, and
// never less than the diameter.
class CapsuleShape final : public CollisionShape {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int axis() const { return axis_; }
  void setAxis(int axis);
  static void DeclareFields(FieldList<CapsuleShape>& fields);

 protected:
  std::unique_ptr<btCollisionShape> MakeGeometry(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int axis_ = 1;
};

// Static level geometry: triangles over vertices in the object's local space (three indices per
// triangle). A ray meets a triangle from its front only: the side that Cross(b - a, c - a) points
// to, for the triangle's corners a, b, c in order. A mesh under a moving body does not move with the body's simulation:
// it stays where its transform puts it.
class MeshShape final : public CollisionShape {
 public:
  MeshShape();
  ~MeshShape() override;
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  // Indices out of range drop their triangle with a Warning line.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  static void DeclareFields(FieldList<MeshShape>& fields);

 protected:
  std::unique_ptr<btCollisionShape> MakeGeometry(Vector3 scale) const override;

 private:
  struct MeshData;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  mutable std::shared_ptr<MeshData> mesh_;  // the scaled copy Bullet reads; kept with the shape
};

}  // namespace engine::physics
