// The physics world: Bullet kept in step with the transforms, the queries and the fixed step.

#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/PoseWrites.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_set>


#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/Contacts.h"
#include "platform/physics/detail/RayTests.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::physics {
namespace detail {
namespace {

constexpr const char* kTag = "Physics";

// The flag is written by PlaceStandalone and RebuildBody, so the pair filter needs no look into
// the shape or body record.
bool IsMoving(const btCollisionObject* object) { return (object->getUserIndex2() & kMovingFlag) != 0; }

// Pairs only where the layers collide and something moves: two pieces of level geometry never
// need a contact.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // Both directions are tested because a group and a mask can come from different layers: a
    // body's group is the union of its solid shapes' layers, while its mask follows the layer of
    // the body's own object.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
    return IsMoving(first) || IsMoving(second);
  }
};

// Squares are compared, which spares the square root.
bool Near(Vector3 a, Vector3 b, float tolerance) { return (a - b).sqrMagnitude() <= tolerance * tolerance; }

// Whether the body's transform, a solid child's transform or one of their layers changed since the
// world last took them.
bool Changed(const BodyState& body) {
  // Only the body and its solid children count here. Triggers have their own collision objects,
  // and SyncShape looks after those.
  if (body.owner->transform().changeCount() != body.seenChange || body.owner->sceneObject().layer() != body.layer) {
    return true;
  }
  for (CollisionShape* child : body.children) {
    const ShapeState& state = child->state();
    if (child->transform().changeCount() != state.seenChange || child->sceneObject().layer() != state.layer) return true;
  }
  return false;
}

}  // namespace

// Used for level geometry. Bullet's loops over the object list never visit it, while its
// broadphase proxy still pairs it with moving things. Its world array index stays at -1, which is
// how Withdraw tells it from a listed object.
void DynamicsWorld::AddFixed(btCollisionObject& object, int group, int mask) {
  // What addCollisionObject does, less the entry in the list of objects.
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  object.setBroadphaseHandle(getBroadphase()->createProxy(min, max, object.getCollisionShape()->getShapeType(), &object,
                                                          group, mask, getDispatcher()));
  // Never part of an island, as a step would mark it.
  object.setIslandTag(-1);
  object.setCompanionId(-2);
}

void DynamicsWorld::Withdraw(btCollisionObject& object) {
  // Listed objects leave through Bullet's own removal, which also takes them off its lists; the
  // rest is the reverse of AddFixed.
  if (object.getWorldArrayIndex() >= 0) {
    if (btRigidBody* rigid = btRigidBody::upcast(&object)) removeRigidBody(rigid);
    else removeCollisionObject(&object);
    return;
  }
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  // Pairs hold contact data that refers to the proxy, so they are cleaned before the proxy is
  // destroyed.
  getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
  getBroadphase()->destroyProxy(proxy, getDispatcher());
  // A null handle is the mark of an object that is out of the world; PlaceStandalone, RemoveShape
  // and SetFilter test it.
  object.setBroadphaseHandle(nullptr);
}

// Geometry is built from magnitudes, so a mirrored object, with a scale of -2 on some axis, gets
// the same size as one with 2.
Vector3 AbsScale(Vector3 scale) { return {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}; }

Pose ShapePose(const CollisionShape& shape) {
  Transform transform = shape.transform();
  // A mover stays upright whatever its object's rotation.
  if (shape.isMover()) return {transform.position() + Vector3::Scale(transform.lossyScale(), shape.center()), {}};
  return {transform.TransformPoint(shape.center()), transform.rotation()};
}

WorldState::WorldState(PhysicsWorld& owner) : world(owner), filter(std::make_unique<PairFilter>()) {
  // Bullet keeps only a pointer to the filter, so the filter is a member and lives as long as this
  // state.
  dynamics.getPairCache()->setOverlapFilterCallback(filter.get());
  // Level geometry keeps its box until it moves; only what moves is looked at each step.
  dynamics.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() {
  // Bullet holds plain pointers to these objects, so they are taken out before their owners free
  // them. Clearing inWorld tells a component destroyed later that there is no world left to leave.
  for (ShapeState* shape : shapes) {
    if (shape->object && shape->inWorld) dynamics.Withdraw(*shape->object);
    shape->inWorld = false;
  }
  for (BodyState* body : bodies) {
    if (body->rigid && body->inWorld) dynamics.removeRigidBody(body->rigid.get());
    body->inWorld = false;
  }
}

short WorldState::MaskFor(int layer) const { return short(world.CollidingLayers(layer)); }

int WorldState::LayerOf(const btCollisionObject* object) {
  int group = object->getBroadphaseHandle() ? object->getBroadphaseHandle()->m_collisionFilterGroup : 1;
  // The lowest set bit names the layer: group 32 gives 5. A body whose group covers layers 3 and 5
  // (8 + 32 = 40) gives 3. An object without a proxy counts as layer 0.
  return group == 0 ? 0 : std::countr_zero(static_cast<unsigned>(group));
}

void WorldState::UpdateFilter(btCollisionObject& object, int layer) {
  SetFilter(object, int(MaskOf(layer)), int(world.CollidingLayers(layer)));
}

LayerMask WorldState::QueryLayersOf(const BodyState& body) {
  LayerMask layers = 0;
  // A query finds the body if any of its solid shapes is on a wanted layer; ChildOnLayers then
  // judges the single shape. Without solid shapes the body's own layer stands in.
  for (CollisionShape* child : body.children) layers |= MaskOf(child->state().layer);
  return layers ? layers : MaskOf(body.layer);
}

void WorldState::UpdateBodyFilter(BodyState& body) {
  if (!body.rigid) return;
  // The recorded layers are refreshed first because QueryLayersOf reads the records, not the scene
  // objects.
  for (CollisionShape* child : body.children) child->state().layer = child->sceneObject().layer();
  body.layer = body.owner->sceneObject().layer();
  SetFilter(*body.rigid, int(QueryLayersOf(body)), int(world.CollidingLayers(body.layer)));
}

void WorldState::SetFilter(btCollisionObject& object, int group, int mask) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  // An unchanged filter returns early so that existing pairs, and the contacts in them, survive.
  if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask) return;
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  // Pairs made under the old layer go; the broadphase makes the new ones.
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
}

void WorldState::AddShape(ShapeState& shape) {
  if (shape.inWorld) return;
  shape.inWorld = true;
  shape.world = this;
  shapes.push_back(&shape);
  // ResolveBody comes first: it decides inBodyCompound, from which PlaceStandalone knows whether
  // the shape needs an object of its own. Both rely on the shape already being marked as in this
  // world.
  ResolveBody(shape);
  PlaceStandalone(shape);
  // Forces the next Sync to run even if no transform was written since the last one.
  structureDirty = true;
}

void WorldState::RemoveShape(ShapeState& shape) {
  if (!shape.inWorld) return;
  shape.inWorld = false;
  shape.world = nullptr;
  std::erase(shapes, &shape);
  if (shape.object && shape.object->getBroadphaseHandle()) {
    grid.Remove(shape.object.get());
    dynamics.Withdraw(*shape.object);
  }
  if (shape.body) {
    BodyState& body = shape.body->state();
    std::erase(body.triggers, shape.owner);
    // A solid shape is part of the body's compound, so the body must be built again without it. A
    // trigger had only its own object, which is already gone.
    if (shape.inBodyCompound) body.rebuild = true;
  }
  shape.body = nullptr;
  shape.inBodyCompound = false;
  structureDirty = true;
}

void WorldState::ResolveBody(ShapeState& shape) {
  PhysicsBody* found = nullptr;
  // A mover is left without a body whatever lies above it, so it keeps its own collision object.
  if (!shape.owner->isMover()) {
    for (Transform at = shape.owner->transform(); at && !found; at = at.parent()) {
      for (PhysicsBody* candidate : at.sceneObject().FindComponents<PhysicsBody>()) {
        // A body that is disabled or in another world is passed over, and the walk goes on to the
        // next one up.
        if (candidate->state().inWorld && candidate->state().world == this) {
          found = candidate;
          break;
        }
      }
    }
  }
  // The same body as before means nothing to do, which spares that body a rebuild.
  if (shape.body == found) return;
  if (shape.body) {
    BodyState& old = shape.body->state();
    std::erase(old.triggers, shape.owner);
    if (shape.inBodyCompound) old.rebuild = true;
  }
  shape.body = found;
  // A trigger belongs to the body but stays out of the compound. It keeps its own object, which
  // follows the body through SyncShape, and takes no part in the body's mass or collisions.
  shape.inBodyCompound = found && !shape.owner->isTrigger();
  if (found) {
    BodyState& body = found->state();
    if (shape.inBodyCompound) body.rebuild = true;
    else body.triggers.push_back(shape.owner);
  }
}

// A shape that is not a solid child of a body has its own collision object.
void WorldState::PlaceStandalone(ShapeState& shape) {
  bool wanted = shape.inWorld && !shape.inBodyCompound;
  bool placed = shape.object && shape.object->getBroadphaseHandle();
  // The shape is always taken out and entered afresh, so that flags, layer and list membership fit
  // its present role. A shape that has just become a solid child of a body stops after the
  // removal.
  if (placed) {
    grid.Remove(shape.object.get());
    dynamics.Withdraw(*shape.object);
  }
  if (!wanted) return;
  // Geometry already made is reused until something marks it dirty; a change of scale does so in
  // SyncShape.
  if (shape.geometryDirty || !shape.geometry) {
    Vector3 scale = AbsScale(shape.owner->transform().lossyScale());
    shape.geometry = shape.owner->MakeGeometry(scale);
    shape.geometryScale = scale;
    shape.geometryDirty = false;
  }
  if (!shape.object) shape.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *shape.object;
  object.setCollisionShape(shape.geometry.get());
  object.setUserPointer(&shape);
  object.setUserIndex(int(ObjectKind::Shape));
  // A trigger under a body travels with it, so it counts as moving and can pair with level
  // geometry.
  shape.moving = shape.owner->isMover() || shape.body != nullptr;
  object.setUserIndex2(shape.moving ? kMovingFlag : 0);
  int flags = shape.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Overlaps are still found, but nothing is pushed. IsTriggerObject reads this same flag.
  if (shape.owner->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // Level geometry sleeps so that steps leave its box alone; moving shapes never sleep.
  object.forceActivationState(shape.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  shape.pose = ShapePose(*shape.owner);
  shape.seenChange = shape.owner->transform().changeCount();
  object.setWorldTransform(ToBullet(shape.pose.position, shape.pose.rotation));
  shape.layer = shape.owner->sceneObject().layer();
  // Only moving shapes enter Bullet's object list; the others take the cheaper route of AddFixed.
  if (shape.moving) {
    dynamics.addCollisionObject(&object, int(MaskOf(shape.layer)), int(world.CollidingLayers(shape.layer)));
  } else {
    dynamics.AddFixed(object, int(MaskOf(shape.layer)), int(world.CollidingLayers(shape.layer)));
  }
  // The grid mirrors the proxies: an object is put in once it has entered the broadphase and
  // removed just before it leaves.
  grid.Put(&object);
}

void WorldState::ShapeGeometryChanged(ShapeState& shape) {
  shape.geometryDirty = true;
  if (!shape.inWorld) return;
  // A shape in a compound waits for its body's rebuild at the next sync, while one with its own
  // object is replaced at once. Outside a world the dirty mark is enough, as entering makes the
  // geometry.
  if (shape.inBodyCompound) {
    shape.body->state().rebuild = true;
  } else {
    PlaceStandalone(shape);
  }
  structureDirty = true;
}

void WorldState::AddBody(BodyState& body) {
  if (body.inWorld) return;
  // Set before the shapes are resolved, because ResolveBody accepts only bodies that are in this
  // world.
  body.inWorld = true;
  body.world = this;
  bodies.push_back(&body);
  // No Bullet body is made yet. The next Sync does it, or EnsureBuilt if a push comes first, so
  // several changes in a row cost one build.
  body.rebuild = true;
  // Shapes below take this body if it is now their nearest.
  for (CollisionShape* shape : body.owner->sceneObject().FindComponentsInChildren<CollisionShape>()) {
    ShapeState& state = shape->state();
    if (!state.inWorld || state.world != this) continue;
    ResolveBody(state);
    // Withdraws the separate object of a shape that has just become a solid child, so it does not
    // collide twice.
    PlaceStandalone(state);
  }
  structureDirty = true;
}

// The Bullet body leaves the world, keeping its velocities for when it comes back.
void WorldState::TakeOut(BodyState& body) {
  if (!body.rigid) return;
  // RebuildBody takes the body out too and hands these values back, so a change of mass or shape
  // does not stop a moving body.
  body.velocity = FromBullet(body.rigid->getLinearVelocity());
  body.angularVelocity = FromBullet(body.rigid->getAngularVelocity());
  if (body.rigid->getBroadphaseHandle()) {
    grid.Remove(body.rigid.get());
    dynamics.removeRigidBody(body.rigid.get());
  }
}

void WorldState::RemoveBody(BodyState& body) {
  if (!body.inWorld) return;
  TakeOut(body);
  // Cleared before the shapes are resolved again, or they would find this same body.
  body.inWorld = false;
  body.world = nullptr;
  std::erase(bodies, &body);
  // The members are copied because the body's own lists are emptied before the loop.
  std::vector<CollisionShape*> members = body.children;
  members.insert(members.end(), body.triggers.begin(), body.triggers.end());
  body.children.clear();
  body.triggers.clear();
  for (CollisionShape* shape : members) {
    ShapeState& state = shape->state();
    state.body = nullptr;
    state.inBodyCompound = false;
    if (!state.inWorld) continue;
    // Each shape falls to the next body up the tree. If there is none, it becomes level geometry
    // with a static object of its own.
    ResolveBody(state);
    PlaceStandalone(state);
  }
  structureDirty = true;
}

void WorldState::BodyChanged(BodyState& body) {
  body.rebuild = true;
  structureDirty = true;
}

void WorldState::EnsureBuilt(BodyState& body) {
  // For callers that need the Bullet body now and cannot wait for Sync.
  if (body.inWorld && (body.rebuild || !body.rigid)) RebuildBody(body);
}

void WorldState::RebuildBody(BodyState& body) {
  PhysicsBody& owner = *body.owner;
  // The body leaves the world before its volume, mass and flags change, and is entered again with
  // the new ones at the end.
  TakeOut(body);
  Transform transform = owner.transform();
  Pose pose{transform.position(), transform.rotation()};
  // Brings world poses into the body's space: with an unrotated body at (10, 0, 0), a shape at
  // (12, 0, 0) gets the local place (2, 0, 0).
  btTransform inverse = ToBullet(pose.position, pose.rotation).inverse();

  // False leaves out the compound's own box tree.
  body.compound = std::make_unique<btCompoundShape>(false);
  body.children.clear();
  // A body's shapes are on its object and below (each shape takes its nearest body up the tree).
  for (CollisionShape* member : owner.sceneObject().FindComponentsInChildren<CollisionShape>(true)) {
    ShapeState* shape = &member->state();
    // Skips shapes that are out of this world, belong to a nearer body, or are triggers.
    if (!shape->inWorld || shape->world != this || shape->body != &owner || !shape->inBodyCompound) continue;
    Vector3 scale = AbsScale(shape->owner->transform().lossyScale());
    if (shape->geometryDirty || !shape->geometry || !Near(scale, shape->geometryScale, 1e-5f)) {
      shape->geometry = shape->owner->MakeGeometry(scale);
      shape->geometryScale = scale;
      shape->geometryDirty = false;
    }
    shape->pose = ShapePose(*shape->owner);
    shape->geometry->setUserPointer(shape);
    body.compound->addChildShape(inverse * ToBullet(shape->pose.position, shape->pose.rotation), shape->geometry.get());
    // Children are added in the same order as the compound's, so one index serves both. ShapeOf
    // and SyncBody rely on this.
    body.children.push_back(shape->owner);
  }
  btCollisionShape* volume = body.compound.get();
  // Queries do not report the placeholder as a shape: with no children, ShapeOf gives null for the
  // body.
  if (body.children.empty()) {
    if (!body.placeholder) body.placeholder = std::make_unique<btSphereShape>(0.05f);
    volume = body.placeholder.get();
  }

  bool kinematic = owner.isKinematic();
  btVector3 inertia(0, 0, 0);
  // Bullet expects a mass of 0, and with it no inertia, for a body it does not move itself.
  float mass = kinematic ? 0.0f : owner.mass();
  if (!kinematic) volume->calculateLocalInertia(mass, inertia);
  // The Bullet body is made once and then reused. It gets no motion state, so poses are written to
  // and read from its world transform.
  if (!body.rigid) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, volume, inertia);
    body.rigid = std::make_unique<btRigidBody>(info);
  } else {
    body.rigid->setCollisionShape(volume);
    body.rigid->setMassProps(mass, inertia);
  }
  btRigidBody& rigid = *body.rigid;
  rigid.setUserPointer(&body);
  rigid.setUserIndex(int(ObjectKind::Body));
  rigid.setUserIndex2(kMovingFlag);
  rigid.setWorldTransform(ToBullet(pose.position, pose.rotation));
  // With both transforms equal, a kinematic body's next step sees no move and so derives no
  // velocity from the rebuild.
  rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
  // Bullet's damping is off because Simulate applies drag by its own formula.
  rigid.setDamping(0, 0);
  // Without this flag, adding the body would replace its gravity with the world's, even for one
  // that uses none.
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(owner.usesGravity() && !kinematic ? ToBullet(world.gravity()) : btVector3(0, 0, 0));
  rigid.setAngularFactor(btVector3(owner.rotationFrozen(0) ? 0 : 1, owner.rotationFrozen(1) ? 0 : 1,
                                   owner.rotationFrozen(2) ? 0 : 1));
  rigid.setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
  rigid.forceActivationState(DISABLE_DEACTIVATION);
  rigid.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBullet(body.velocity));
  rigid.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBullet(body.angularVelocity));
  body.layer = owner.sceneObject().layer();
  // The children's layers must be recorded before the next line, where QueryLayersOf reads them.
  for (CollisionShape* child : body.children) child->state().layer = child->sceneObject().layer();
  dynamics.addRigidBody(&rigid, int(QueryLayersOf(body)), int(world.CollidingLayers(body.layer)));
  grid.Put(&rigid);
  body.addedKinematic = kinematic;
  body.written = pose;
  // A count that no transform is expected to have makes the next SyncBody look at the body in full
  // once and record the real counts. The pose then equals `written`, so the body is not moved by
  // it.
  body.seenChange = ~std::uint64_t{0};
  body.rebuild = false;
}

void WorldState::SyncShape(ShapeState& shape, bool force) {
  // Solid children have no separate object in the world; SyncBody places them inside the compound.
  if (!shape.object || shape.inBodyCompound) return;
  const std::uint64_t change = shape.owner->transform().changeCount();
  if (!force && change == shape.seenChange && shape.owner->sceneObject().layer() == shape.layer) return;
  shape.seenChange = change;
  Vector3 scale = AbsScale(shape.owner->transform().lossyScale());
  // Scale is baked into the geometry, so a new one is needed. PlaceStandalone also takes the new
  // pose and layer, hence the return.
  if (!Near(scale, shape.geometryScale, 1e-5f)) {
    shape.geometryDirty = true;
    PlaceStandalone(shape);
    return;
  }
  int layer = shape.owner->sceneObject().layer();
  if (layer != shape.layer) {
    shape.layer = layer;
    UpdateFilter(*shape.object, layer);
  }
  Pose pose = ShapePose(*shape.owner);
  // A transform can be written without the shape's pose changing, and then Bullet and the grid are
  // left alone.
  if (!force && pose == shape.pose) return;
  shape.pose = pose;
  shape.object->setWorldTransform(ToBullet(pose.position, pose.rotation));
  shape.object->setInterpolationWorldTransform(shape.object->getWorldTransform());
  // Steps do not refresh the boxes of level geometry, so a moved shape must update its box here or
  // be looked for at its old place.
  dynamics.updateSingleAabb(shape.object.get());
  grid.Put(shape.object.get());
}

void WorldState::SyncOne(ShapeState& shape, std::uint64_t poseWritesBefore) {
  // The caller passes the write count from before it moved this shape. If the world had seen all
  // writes up to then, syncing this one shape brings it fully up to date. With 40 seen and 40
  // passed, a count now at 41 is recorded and the next Sync returns at once; with 38 seen, 38
  // stays and the full Sync still runs.
  bool wasInStep = seenPoseWrites == poseWritesBefore && !structureDirty;
  SyncShape(shape, false);
  if (wasInStep) seenPoseWrites = engine::detail::PoseWriteCount();
}

void WorldState::SyncBody(BodyState& body, bool force) {
  if (body.rebuild || !body.rigid) {
    RebuildBody(body);
    return;
  }
  PhysicsBody& owner = *body.owner;
  // addedKinematic is how the Bullet body was built; a difference calls for other mass, flags and
  // gravity.
  if (owner.isKinematic() != body.addedKinematic) {
    RebuildBody(body);
    return;
  }
  btRigidBody& rigid = *body.rigid;
  if (!force && !Changed(body)) return;
  // Counts are recorded now, before the poses are compared, so the same change is not looked at
  // again next time.
  body.seenChange = owner.transform().changeCount();
  for (CollisionShape* child : body.children) child->state().seenChange = child->transform().changeCount();
  bool layersChanged = owner.sceneObject().layer() != body.layer;
  for (CollisionShape* child : body.children) layersChanged = layersChanged || child->sceneObject().layer() != child->state().layer;
  if (layersChanged) UpdateBodyFilter(body);
  Transform transform = owner.transform();
  Pose pose{transform.position(), transform.rotation()};
  if (force || !(pose == body.written)) {
    // Moved from outside the simulation: the body goes there, keeping its velocity.
    body.written = pose;
    rigid.setWorldTransform(ToBullet(pose.position, pose.rotation));
    // A kinematic body keeps its old interpolation transform. The next step compares the two and
    // so gets the velocity with which it pushes others: a move of 0.1 in a step of 0.02 s gives 5
    // per second.
    if (!owner.isKinematic()) rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    dynamics.updateSingleAabb(&rigid);
    grid.Put(&rigid);
  }
  // Solid children moved relative to the body.
  btTransform inverse = ToBullet(pose.position, pose.rotation).inverse();
  bool childrenMoved = false;
  for (std::size_t i = 0; i < body.children.size(); ++i) {
    ShapeState& child = body.children[i]->state();
    Pose childPose = ShapePose(*child.owner);
    Vector3 scale = AbsScale(child.owner->transform().lossyScale());
    if (!Near(scale, child.geometryScale, 1e-5f)) {
      RebuildBody(body);
      // The rebuild has read all poses, scales and layers afresh and refilled `children`, so the
      // loop must not go on.
      return;
    }
    if (childPose == child.pose) continue;
    child.pose = childPose;
    btTransform local = inverse * ToBullet(childPose.position, childPose.rotation);
    // When the whole object moves, the children's world poses change but their places in the body
    // need not, and then the compound stays as it is.
    if (!(local == body.compound->getChildTransform(int(i)))) {
      // False puts off the compound's box, which is worked out once after the loop instead of for
      // each child.
      body.compound->updateChildTransform(int(i), local, false);
      childrenMoved = true;
    }
  }
  if (childrenMoved) {
    body.compound->recalculateLocalAabb();
    dynamics.updateSingleAabb(&rigid);
    grid.Put(&rigid);
  }
}

void WorldState::Sync() {
  std::uint64_t writes = engine::detail::PoseWriteCount();
  // The usual quick way out: no pose written anywhere and no shape or body added, removed or
  // changed since the last sync. Queries call Sync each time and depend on this being cheap.
  if (writes == seenPoseWrites && !structureDirty) return;
  // The loops run over copies, so the lists themselves may change while a body or shape is synced.
  for (BodyState* body : std::vector<BodyState*>(bodies)) SyncBody(*body, false);
  for (ShapeState* shape : std::vector<ShapeState*>(shapes)) SyncShape(*shape, false);
  structureDirty = false;
  // The count is read again, so writes made during the sync count as seen too.
  seenPoseWrites = engine::detail::PoseWriteCount();
}

CollisionShape* WorldState::ShapeOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == int(ObjectKind::Shape)) {
    return static_cast<ShapeState*>(object->getUserPointer())->owner;
  }
  if (object->getUserIndex() == int(ObjectKind::Body)) {
    auto* body = static_cast<BodyState*>(object->getUserPointer());
    // Only the placeholder sphere was met, which belongs to no shape.
    if (body->children.empty()) return nullptr;
    if (childIndex >= 0 && std::size_t(childIndex) < body->children.size()) return body->children[childIndex];
    // Without a usable child index the body's first solid shape answers for it.
    return body->children.front();
  }
  return nullptr;
}

}  // namespace detail

using detail::FromBullet;
using detail::ToBullet;

namespace {

bool WantsTriggers(TriggerQuery query, bool worldSetting) {
  // Hit overrides the world's setting, WorldSetting follows it, and any other value leaves
  // triggers out.
  return query == TriggerQuery::Hit || (query == TriggerQuery::WorldSetting && worldSetting);
}

bool IsTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// A body's shape is seen on its own layer.
bool ChildOnLayers(const btCollisionObject* object, int child, LayerMask layers) {
  // An object that is not a body carries a single layer, which its collision group already states,
  // so there is nothing to narrow down.
  if (child < 0 || object->getUserIndex() != int(detail::ObjectKind::Body)) return true;
  auto* body = static_cast<const detail::BodyState*>(object->getUserPointer());
  if (std::size_t(child) >= body->children.size()) return true;
  return MaskHas(layers, body->children[std::size_t(child)]->state().layer);
}

// The ray's end: no further than `length`, and an unbounded ray stops where the world ends.
float RayReach(btDbvtBroadphase& broadphase, Vector3 origin, Vector3 direction, float length) {
  // A finite negative length becomes 0.
  if (std::isfinite(length)) return std::max(0.0f, length);
  btVector3 low, high;
  broadphase.getBroadphaseAabb(low, high);
  // The farthest corner bounds the distance to any shape.
  float reach = 0;
  // The bits of `corner` pick low or high on each axis: 5 is binary 101, so high x, low y, high z.
  for (int corner = 0; corner < 8; ++corner) {
    btVector3 point((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                    (corner & 4) ? high.z() : low.z());
    reach = std::max(reach, (FromBullet(point) - origin).magnitude());
  }
  (void)direction;
  // The extra unit puts the end past the farthest corner. The reach must be finite because hit
  // distances are a fraction of it.
  return reach + 1.0f;
}

RayHit MakeHit(CollisionShape* shape, Vector3 origin, Vector3 direction, float reach, float fraction, Vector3 normal) {
  RayHit hit;
  hit.shape = shape;
  hit.sceneObject = shape->sceneObject();
  hit.body = shape->body();
  // The fraction runs along the cast segment: 0.25 of a reach of 40 is a distance of 10. The point
  // is right only if `direction` has length 1, which both casts see to.
  hit.distance = reach * fraction;
  hit.point = origin + direction * hit.distance;
  hit.normal = normal.normalized();
  return hit;
}

}  // namespace

void SortByDistance(std::vector<RayHit>& hits) {
  // The sort is stable, so hits at equal distances keep their order.
  std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

namespace detail {

// The worlds of the scenes that have one, kept until the engine goes.
struct SceneWorlds {
  // Each world sits behind its own pointer, so references given out by Make stay valid when the
  // list grows.
  std::vector<std::pair<Scene, std::unique_ptr<PhysicsWorld>>> worlds;

  PhysicsWorld* Find(Scene scene) const {
    if (!scene) return nullptr;
    for (const auto& [owner, world] : worlds) {
      if (owner == scene) return world.get();
    }
    return nullptr;
  }
  PhysicsWorld& Make(Engine& engine, Scene scene) {
    // A scene has at most one world; asking again returns the first.
    if (PhysicsWorld* found = Find(scene)) return *found;
    worlds.emplace_back(scene, std::unique_ptr<PhysicsWorld>(new PhysicsWorld(engine, scene)));
    return *worlds.back().second;
  }
};

}  // namespace detail

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld(engine, Scene()) {}

// Without a scene this is the engine's own world, which steps by itself. A scene's world starts
// with autoStep_ off and waits for Step or Simulate.
PhysicsWorld::PhysicsWorld(Engine& engine, Scene scene) : engine_(engine), scene_(scene), autoStep_(!scene) {
  for (LayerMask& row : matrix_) row = kEveryLayer;
  state_ = std::make_unique<detail::WorldState>(*this);
  state_->dynamics.setGravity(ToBullet(gravity_));
  stepSystem_ = engine_.AddSystem(FrameStage::Physics, 0, [this] {
    if (autoStep_) Simulate(Time::fixedDeltaTime());
  });
  // Contacts are delivered in a stage of their own, also for a world stepped by hand through
  // Simulate. DeliverContacts does nothing if no step has run since.
  contactSystem_ = engine_.AddSystem(FrameStage::Contacts, 0, [this] { DeliverContacts(); });
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return EngineLocal<PhysicsWorld>::Get(); }

PhysicsWorld& PhysicsWorld::CreateForScene(Scene scene) {
  if (!scene) {
    Log::Error(detail::kTag, "A world of its own needs a scene that exists; the engine's world is used");
    // The caller always gets a usable world, even for an empty scene.
    return Get();
  }
  return EngineLocal<detail::SceneWorlds>::Get().Make(Engine::Get(), scene);
}

PhysicsWorld* PhysicsWorld::ForScene(Scene scene) {
  detail::SceneWorlds* registry = EngineLocal<detail::SceneWorlds>::Find();
  return registry ? registry->Find(scene) : nullptr;
}

PhysicsWorld& PhysicsWorld::Of(SceneObject object) {
  // An empty object, or one whose scene has no world of its own, belongs to the engine's world.
  if (PhysicsWorld* own = object ? ForScene(object.scene()) : nullptr) return *own;
  return Get();
}

void PhysicsWorld::setGravity(Vector3 gravity) {
  gravity_ = gravity;
  state_->dynamics.setGravity(ToBullet(gravity));
  // Bodies opt out of Bullet's world gravity, so each is given the new value here. Those not built
  // yet read it in RebuildBody.
  for (detail::BodyState* body : state_->bodies) {
    if (body->rigid && body->owner->usesGravity() && !body->owner->isKinematic()) body->rigid->setGravity(ToBullet(gravity));
  }
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    Log::Error(detail::kTag, "A layer is a number from 0 to 31, not " + std::to_string(layerA < 0 || layerA >= kLayerCount ? layerA : layerB));
    return;
  }
  // Both rows are written, which keeps the matrix symmetric: for layers 3 and 5, bit 5 changes in
  // row 3 and bit 3 in row 5.
  if (collide) {
    matrix_[layerA] |= MaskOf(layerB);
    matrix_[layerB] |= MaskOf(layerA);
  } else {
    matrix_[layerA] &= ~MaskOf(layerB);
    matrix_[layerB] &= ~MaskOf(layerA);
  }
  // Proxies hold copies of the masks, so everything already in the broadphase must be given the
  // new ones.
  for (detail::ShapeState* shape : state_->shapes) {
    if (shape->object && shape->object->getBroadphaseHandle()) state_->UpdateFilter(*shape->object, shape->layer);
  }
  for (detail::BodyState* body : state_->bodies) {
    if (body->rigid && body->rigid->getBroadphaseHandle()) state_->UpdateBodyFilter(*body);
  }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount) return false;
  // A layerB out of range has an empty mask, so the answer is false.
  return MaskHas(matrix_[layerA], layerB);
}

LayerMask PhysicsWorld::CollidingLayers(int layer) const {
  return layer >= 0 && layer < kLayerCount ? matrix_[layer] : 0;
}

void PhysicsWorld::SyncTransforms() { state_->Sync(); }

std::optional<RayHit> PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float length, LayerMask mask,
                                            TriggerQuery triggers) {
  direction = direction.normalized();
  // Written as a negation so that a length that is not a number is refused too.
  if (direction == Vector3::zero() || !(length > 0)) return std::nullopt;
  state_->Sync();
  // Reads the broadphase's bounds, so it must come after Sync, which may move or add shapes.
  float reach = RayReach(state_->broadphase, origin, direction, length);
  btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * reach);
  std::vector<detail::RayContact> found =
      detail::CastRayThroughWorld(*state_, from, to, mask, WantsTriggers(triggers, queriesHitTriggers_), true);
  if (found.empty()) return std::nullopt;
  CollisionShape* shape = state_->ShapeOf(found.front().object, found.front().child);
  if (!shape) return std::nullopt;
  return MakeHit(shape, origin, direction, reach, float(found.front().fraction), FromBullet(found.front().normal));
}

std::vector<RayHit> PhysicsWorld::CastRayAll(Vector3 origin, Vector3 direction, float length, LayerMask mask,
                                             TriggerQuery triggers) {
  std::vector<RayHit> hits;
  direction = direction.normalized();
  if (direction == Vector3::zero() || !(length > 0)) return hits;
  state_->Sync();
  float reach = RayReach(state_->broadphase, origin, direction, length);
  btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * reach);
  std::vector<detail::RayContact> found =
      detail::CastRayThroughWorld(*state_, from, to, mask, WantsTriggers(triggers, queriesHitTriggers_), false);
  hits.reserve(found.size());
  for (const detail::RayContact& contact : found) {
    CollisionShape* shape = state_->ShapeOf(contact.object, contact.child);
    if (!shape) continue;
    hits.push_back(MakeHit(shape, origin, direction, reach, float(contact.fraction), FromBullet(contact.normal)));
  }
  // Hits keep the order in which the ray test gave them; nothing is sorted here.
  return hits;
}

namespace {

struct SphereContacts final : btCollisionWorld::ContactResultCallback {
  SphereContacts(detail::WorldState& state, LayerMask layers, bool triggers)
      : state(state), layers(layers), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // A first test on the whole object. A body's group joins the layers of several shapes, so
    // addSingleResult checks the touched shape again.
    if ((unsigned(proxy->m_collisionFilterGroup) & layers) == 0) return false;
    return triggers || !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int index0,
                           const btCollisionObjectWrapper* second, int, int index1) override {
    // Bullet also reports points that are near but still apart, with a positive distance; those do
    // not count as overlap.
    if (point.getDistance() > 0) return 0;
    // The probe may come as either side of the pair, so the other object and its index are picked
    // to match.
    bool probeFirst = first->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? second->getCollisionObject() : first->getCollisionObject();
    int child = probeFirst ? index1 : index0;
    // Only a body's index names an entry in `children`; for other objects it is dropped.
    if (other->getUserIndex() != int(detail::ObjectKind::Body)) child = -1;
    if (!ChildOnLayers(other, child, layers)) return 0;
    CollisionShape* shape = state.ShapeOf(other, child);
    // One shape can yield several contact points. `seen` lets it in once, and `found` keeps the
    // order of first contact.
    if (shape && seen.insert(shape).second) found.push_back(shape);
    return 0;
  }
  detail::WorldState& state;
  LayerMask layers;
  bool triggers;
  const btCollisionObject* probe = nullptr;
  std::unordered_set<CollisionShape*> seen;
  std::vector<CollisionShape*> found;
};

}  // namespace

std::vector<CollisionShape*> PhysicsWorld::ShapesInSphere(Vector3 centre, float radius, LayerMask mask,
                                                          TriggerQuery triggers) {
  // Refuses negative radii and those that are not a number. A radius of 0 passes and is raised to
  // 1e-4 below, so it works as a point test.
  if (!(radius >= 0)) return {};
  state_->Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world, so it can live on the stack for the length of the call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
  SphereContacts callback(*state_, mask, WantsTriggers(triggers, queriesHitTriggers_));
  callback.probe = &probe;
  state_->dynamics.contactTest(&probe, callback);
  return std::move(callback.found);
}

void PhysicsWorld::Step(double seconds) {
  // Unlike Simulate alone, this delivers the contacts before it returns, so none wait for the
  // Contacts stage.
  Simulate(seconds);
  DeliverContacts();
}

void PhysicsWorld::DeliverContacts() {
  if (!contactsPending_) return;
  // Cleared before the delivery, so a step run from a contact handler can set it again and have
  // its own contacts delivered.
  contactsPending_ = false;
  detail::DeliverContacts(*state_);
}

void PhysicsWorld::Simulate(double seconds) {
  if (!(seconds > 0)) return;
  detail::WorldState& state = *state_;
  // Takes in moves made from outside first; otherwise the step would start from old poses and the
  // write-back below would undo those moves.
  state.Sync();
  for (detail::BodyState* body : state.bodies) {
    if (!body->rigid || body->owner->isKinematic()) continue;
    // Drag as v / (1 + drag × step).
    btRigidBody& rigid = *body->rigid;
    // With a drag of 0.5 and a step of 0.02 s, a speed of 10 becomes 10 / 1.01, about 9.9. Drag is
    // never negative, so the divisor is at least 1 and drag cannot reverse or speed up a body.
    rigid.setLinearVelocity(rigid.getLinearVelocity() / btScalar(1 + body->owner->drag() * seconds));
    rigid.setAngularVelocity(rigid.getAngularVelocity() / btScalar(1 + body->owner->angularDrag() * seconds));
  }
  // Kinematic bodies: their velocity comes from the step's change of pose.
  state.dynamics.stepSimulation(btScalar(seconds), 0, btScalar(seconds));
  ++stepCount_;
  for (detail::BodyState* body : state.bodies) {
    // Kinematic bodies are skipped because their transform leads and Bullet follows.
    if (!body->rigid || body->owner->isKinematic()) continue;
    const btTransform& pose = body->rigid->getWorldTransform();
    Transform transform = body->owner->transform();
    detail::Pose written{FromBullet(pose.getOrigin()), FromBullet(pose.getRotation())};
    // A body that did not move leaves its transform unwritten, so its change count stays the same.
    if (written == body->written) continue;
    state.grid.Put(body->rigid.get());
    transform.SetPositionAndRotation(written.position, written.rotation);
    // What the transform reads back, so that the next look sees no outside move.
    body->written = {transform.position(), transform.rotation()};
    body->seenChange = transform.changeCount();
    for (CollisionShape* child : body->children) {
      // The children moved along with the body. Recording their new poses and counts keeps Changed
      // from taking this for a move from outside.
      child->state().pose = detail::ShapePose(*child);
      child->state().seenChange = child->transform().changeCount();
    }
    // Triggers are not in the compound, so Bullet did not carry them; their own objects are
    // brought along here.
    for (CollisionShape* trigger : body->triggers) state.SyncShape(trigger->state(), false);
  }
  // The writes above came from the step itself and Bullet already has those poses, so the next
  // Sync need not look at them.
  state.seenPoseWrites = engine::detail::PoseWriteCount();
  contactsPending_ = true;
}

}  // namespace engine::physics
