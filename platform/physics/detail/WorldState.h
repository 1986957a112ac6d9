#pragma once
// The Bullet side of the physics world, shared by the world, shapes, bodies and movers. Only the
// physics library's .cpp files include it.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/Contacts.h"
#include "platform/physics/detail/ShapeGrid.h"
#include "platform/physics/Layers.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace engine::physics::detail {

// Who a Bullet collision object stands for (its user index).
enum class ObjectKind { Shape = 1, Body = 2 };
// Bit of the user index 2: the object moves (a body, a mover, a trigger of a body).
inline constexpr int kMovingFlag = 1;

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

// Bullet's world, with level geometry kept out of its list of objects: a step walks that list
// several times (boxes, activation, islands, kinematic poses), and level geometry needs none of
// it. Fixed objects are in the broadphase like every other, so pairs, sweeps and contact tests
// meet them; they must never be removed with removeCollisionObject.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Adds an object that only moves when it is placed again (CF_STATIC_OBJECT, asleep).
  void AddFixed(btCollisionObject& object, int group, int mask);
  // Takes out an object of either kind.
  void Withdraw(btCollisionObject& object);
};

class WorldState;

struct Pose {
  Vector3 position;
  Quaternion rotation;
  friend bool operator==(const Pose&, const Pose&) = default;
};

struct ShapeState {
  CollisionShape* owner = nullptr;
  std::unique_ptr<btCollisionShape> geometry;
  Vector3 geometryScale{0, 0, 0};
  bool geometryDirty = true;
  // The shape's own collision object: when it belongs to no body, or is a trigger, or a mover.
  std::unique_ptr<btCollisionObject> object;
  PhysicsBody* body = nullptr;  // the body it belongs to, if any
  bool inBodyCompound = false;  // a solid child of body's compound
  bool inWorld = false;
  bool moving = false;  // its own object moves (a mover or a trigger of a body)
  WorldState* world = nullptr;  // the world it is in, while inWorld
  Pose pose;            // world pose of the shape's centre as last taken
  int layer = -1;
  std::uint64_t seenChange = ~std::uint64_t{0};  // the transform's change count when last taken
};

struct BodyState {
  PhysicsBody* owner = nullptr;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // the volume of a body without solid shapes
  std::vector<CollisionShape*> children;       // solid shapes in the compound, by child index
  std::vector<CollisionShape*> triggers;       // trigger shapes that belong to it
  bool inWorld = false;
  WorldState* world = nullptr;  // the world it is in, while inWorld
  bool rebuild = true;
  bool addedKinematic = false;
  Pose written;  // the object's pose as the world last took or wrote it
  int layer = -1;
  std::uint64_t seenChange = ~std::uint64_t{0};  // the transform's change count when last taken
  // What arrives before the Bullet body exists.
  Vector3 velocity;
  Vector3 angularVelocity;
};

class WorldState {
 public:
  explicit WorldState(PhysicsWorld& world);
  ~WorldState();

  PhysicsWorld& world;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<ShapeState*> shapes;  // in the world
  std::vector<BodyState*> bodies;   // in the world
  std::uint64_t seenPoseWrites = ~std::uint64_t{0};
  bool structureDirty = true;
  ContactMemory contacts;
  ShapeGrid grid;  // what rays walk

  // Membership, called by the components.
  void AddShape(ShapeState& shape);
  void RemoveShape(ShapeState& shape);
  void AddBody(BodyState& body);
  void RemoveBody(BodyState& body);
  void ShapeGeometryChanged(ShapeState& shape);
  void BodyChanged(BodyState& body);

  // Brings Bullet in line with the transforms (cheap when nothing moved since the last look, and
  // only the shapes whose transforms changed are taken again).
  void Sync();
  // Takes one shape's pose now (a mover after its move), keeping the world marked in step when
  // it was before.
  void SyncOne(ShapeState& shape, std::uint64_t poseWritesBefore);
  // Makes the body's Bullet side exist now.
  void EnsureBuilt(BodyState& body);

  // The shape a Bullet object and child index stand for, or null.
  CollisionShape* ShapeOf(const btCollisionObject* object, int childIndex) const;
  // Whether a collision object is on a layer of `mask` and passes the trigger rule.
  static int LayerOf(const btCollisionObject* object);

  void UpdateFilter(btCollisionObject& object, int layer);
  // A body is seen by queries on the layers of its shapes (each shape's own), and collides by its
  // object's layer.
  void UpdateBodyFilter(BodyState& body);
  static LayerMask QueryLayersOf(const BodyState& body);
  void SetFilter(btCollisionObject& object, int group, int mask);
  short MaskFor(int layer) const;

  void SyncShape(ShapeState& shape, bool force);
  void SyncBody(BodyState& body, bool force);

 private:
  void RebuildBody(BodyState& body);
  void TakeOut(BodyState& body);
  void ResolveBody(ShapeState& shape);
  void PlaceStandalone(ShapeState& shape);
};

// The world pose of a shape's centre, from its transform as it stands.
Pose ShapePose(const CollisionShape& shape);
Vector3 AbsScale(Vector3 scale);
// A capsule of `height` end to end along `axis` (0 x, 1 y, 2 z), at a world scale.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis, Vector3 scale);

}  // namespace engine::physics::detail
