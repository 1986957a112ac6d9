// Collision shapes: their geometry for Bullet and their place in the world.

#include "platform/physics/CollisionShape.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::physics {
namespace {

// Floor for the extents and radii handed to Bullet, so a zero size or a zero scale still gives a
// shape with some volume.
constexpr float kSmallest = 1e-4f;

// The world the shape is in, while there is an engine.
detail::WorldState* Joined(const detail::ShapeState& shape) {
  // Teardown uses this instead of reading the world pointer directly. With no current engine the
  // pointer is not followed at all, and a shape that is already out gives null, so its callers
  // have nothing to remove.
  return Engine::Current() && shape.inWorld ? shape.world : nullptr;
}

}  // namespace

bool Bounds::Contains(Vector3 point) const {
  // The faces count as inside, so a zero-sized box still contains its own centre.
  Vector3 low = min(), high = max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
         point.z <= high.z;
}

// The record keeps a raw pointer back to its component. It is owned here and dies with the shape,
// so the world must drop it before that.
CollisionShape::CollisionShape() : state_(std::make_unique<detail::ShapeState>()) { state_->owner = this; }

CollisionShape::~CollisionShape() {
  // Last chance to take the record out of the world before state_ is freed.
  if (detail::WorldState* world = Joined(*state_)) world->RemoveShape(*state_);
}

void CollisionShape::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  if (!state_->inWorld) return;
  // A shape that turns solid joins its body's volume, one that turns trigger leaves it.
  detail::WorldState& world = *state_->world;
  // The flag is already switched at this point, so the shape is added again under its new role.
  // Setting the same value returns earlier and causes no such leave and join.
  world.RemoveShape(*state_);
  world.AddShape(*state_);
}

void CollisionShape::setCenter(Vector3 center) {
  center_ = center;
  if (!state_->inWorld) return;
  detail::WorldState& world = *state_->world;
  if (state_->inBodyCompound) {
    // A shape inside its body's compound has no place of its own to refresh, so the body is told
    // instead. This branch relies on inBodyCompound implying a non-null body.
    world.BodyChanged(state_->body->state());
  } else {
    // Its transform did not change: have the next look take it again.
    state_->seenChange = ~std::uint64_t{0};
    world.structureDirty = true;
  }
}

void CollisionShape::GeometryChanged() {
  // Marked even while the shape is out of the world, so that the change is not lost. Setters store
  // their new value before calling this, since MakeGeometry reads the members.
  state_->geometryDirty = true;
  if (state_->inWorld) state_->world->ShapeGeometryChanged(*state_);
}

Bounds CollisionShape::bounds() const {
  Transform transform = this->transform();
  if (!state_->inWorld) return {transform.position(), {}};
  detail::WorldState& world = *state_->world;
  // Brings pending changes into the world before the box is read.
  world.Sync();
  btVector3 low, high;
  // A shape with its own object in the broadphase is measured at that object's transform. One with
  // geometry only is measured at the pose worked out from its component, and one with neither
  // gives the zero-sized box.
  if (state_->object && state_->object->getBroadphaseHandle()) {
    state_->geometry->getAabb(state_->object->getWorldTransform(), low, high);
  } else if (state_->geometry) {
    detail::Pose pose = detail::ShapePose(*this);
    state_->geometry->getAabb(detail::ToBullet(pose.position, pose.rotation), low, high);
  } else {
    return {transform.position(), {}};
  }
  Vector3 min = detail::FromBullet(low), max = detail::FromBullet(high);
  // Turns corners into centre and half size: from (-1, 0, 0) to (3, 2, 0) gives centre (1, 1, 0)
  // and extents (2, 1, 0).
  return {(min + max) * 0.5f, (max - min) * 0.5f};
}

PhysicsBody* CollisionShape::body() const { return state_->body; }

bool CollisionShape::inWorld() const { return state_->inWorld; }

void CollisionShape::OnEnabled() { PhysicsWorld::Of(sceneObject()).state().AddShape(*state_); }

void CollisionShape::OnDisabled() {
  if (detail::WorldState* world = Joined(*state_)) world->RemoveShape(*state_);
}

void CollisionShape::OnDestroyed() {
  if (detail::WorldState* world = Joined(*state_)) world->RemoveShape(*state_);
}

void CollisionShape::DeclareFields(FieldList<CollisionShape>& fields) {
  // The fields go through the setters, so a loaded value has the same effects on the world as one
  // set from code.
  fields.Add("isTrigger", &CollisionShape::isTrigger, &CollisionShape::setTrigger);
  fields.Add("center", &CollisionShape::center, &CollisionShape::setCenter);
}

// ---- Box ----

void BoxShape::setSize(Vector3 size) {
  size_ = detail::AbsScale(size);
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> BoxShape::MakeGeometry(Vector3 scale) const {
  // Bullet wants half extents: a size of (4, 3, 0.2) at scale 1 gives (2, 1.5, 0.1).
  Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(
      btVector3(std::max(half.x, kSmallest), std::max(half.y, kSmallest), std::max(half.z, kSmallest)));
  // No rounding of the corners: rays meet the faces where they are.
  box->setMargin(0);
  return box;
}

void BoxShape::DeclareFields(FieldList<BoxShape>& fields) {
  fields.Base<CollisionShape>();
  fields.Add("size", &BoxShape::size, &BoxShape::setSize);
}

// ---- Sphere ----

void SphereShape::setRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> SphereShape::MakeGeometry(Vector3 scale) const {
  // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 1)
  // becomes 1.
  float largest = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(radius_ * largest, kSmallest));
}

void SphereShape::DeclareFields(FieldList<SphereShape>& fields) {
  fields.Base<CollisionShape>();
  fields.Add("radius", &SphereShape::radius, &SphereShape::setRadius);
}

// ---- Capsule ----

void CapsuleShape::setRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

void CapsuleShape::setHeight(float height) {
  height_ = std::fabs(height);
  GeometryChanged();
}

void CapsuleShape::setAxis(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Warning("Physics", "A capsule's axis is 0, 1 or 2, not " + std::to_string(axis) + " (" + name() + ")");
    // A refused axis leaves the old one in place and rebuilds nothing.
    return;
  }
  axis_ = axis;
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> detail::MakeCapsule(float radius, float height, int axis, Vector3 scale) {
  float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  // The radius follows the larger of the two scales across the axis, since the cross-section has
  // to stay round.
  float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
  float r = std::max(radius * across, kSmallest);
  // Bullet's capsule height leaves out the caps. Radius 0.5 and height 2 at scale 1 give a middle
  // of 1; with the along scale at 0.25 the result would be -0.5, is held at 0, and the capsule
  // becomes a sphere.
  float middle = std::max(height * along - 2 * r, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, middle);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, middle);
  return std::make_unique<btCapsuleShape>(r, middle);
}

std::unique_ptr<btCollisionShape> CapsuleShape::MakeGeometry(Vector3 scale) const {
  return detail::MakeCapsule(radius_, height_, axis_, scale);
}

void CapsuleShape::DeclareFields(FieldList<CapsuleShape>& fields) {
  fields.Base<CollisionShape>();
  fields.Add("radius", &CapsuleShape::radius, &CapsuleShape::setRadius);
  fields.Add("height", &CapsuleShape::height, &CapsuleShape::setHeight);
  fields.Add("axis", &CapsuleShape::axis, &CapsuleShape::setAxis);
}

// ---- Mesh ----

struct MeshShape::MeshData {
  std::vector<btVector3> points;
  std::vector<int> indices;
  // Points into the two vectors above, so they must not grow or shrink once it is made. Being
  // declared last, it is destroyed first.
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshShape::MeshShape() = default;
MeshShape::~MeshShape() = default;

void MeshShape::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  std::vector<int> kept;
  kept.reserve(triangles.size());
  int dropped = 0;
  // Stops before an incomplete last group: 7 indices give triangles at 0 and 3 and leave one
  // loose.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    bool inside = true;
    for (std::size_t k = 0; k < 3; ++k) {
      // The sign is tested before the cast, which would turn a negative index into a huge one.
      inside = inside && triangles[i + k] >= 0 && std::size_t(triangles[i + k]) < vertices.size();
    }
    if (!inside) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), triangles.begin() + long(i), triangles.begin() + long(i) + 3);
  }
  if (dropped > 0 || triangles.size() % 3 != 0) {
    Log::Warning("Physics", "Mesh of " + name() + ": " + std::to_string(dropped) +
                                " triangles with indices out of range and " + std::to_string(triangles.size() % 3) +
                                " loose indices dropped");
  }
  // Stored only after the check, so every index in triangles_ refers to an existing vertex.
  // MakeGeometry passes them to Bullet on that basis.
  vertices_ = std::move(vertices);
  triangles_ = std::move(kept);
  GeometryChanged();
}

std::unique_ptr<btCollisionShape> MeshShape::MakeGeometry(Vector3 scale) const {
  if (triangles_.empty()) {
    // Nothing to meet: an empty compound has no volume.
    return std::make_unique<btCompoundShape>(false);
  }
  auto data = std::make_shared<MeshData>();
  data->points.reserve(vertices_.size());
  // The scale is baked into the points, so a change of scale needs new geometry.
  for (Vector3 vertex : vertices_) data->points.push_back(detail::ToBullet(Vector3::Scale(vertex, scale)));
  data->indices = triangles_;
  // Bullet reads these buffers in place and does not copy them. The vertex stride is a whole
  // btVector3, including its unused fourth component. Taking points[0] is valid because a kept
  // triangle implies at least one vertex.
  data->array = std::make_unique<btTriangleIndexVertexArray>(int(data->indices.size() / 3), data->indices.data(),
                                                             int(3 * sizeof(int)), int(data->points.size()),
                                                             &data->points[0].m_floats[0], int(sizeof(btVector3)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
  mesh_ = std::move(data);  // the array outlives the shape: the old one goes only when replaced
  return shape;
}

void MeshShape::DeclareFields(FieldList<MeshShape>& fields) {
  fields.Base<CollisionShape>();
  // Each of the two setters checks the triangles against the vertices held at that moment, so
  // vertices have to be set before the triangles that use them.
  fields.Add("vertices", [](const MeshShape& mesh) { return mesh.vertices(); },
             [](MeshShape& mesh, std::vector<Vector3> vertices) { mesh.SetMesh(std::move(vertices), mesh.triangles()); });
  fields.Add("triangles", [](const MeshShape& mesh) { return mesh.triangles(); },
             [](MeshShape& mesh, std::vector<int> triangles) { mesh.SetMesh(mesh.vertices(), std::move(triangles)); });
}


}  // namespace engine::physics
