// Contact delivery after a step: pairs found in Bullet's manifolds, compared with the last step's.

#include "platform/physics/detail/Contacts.h"

#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::physics::detail {
namespace {

// Points closer than this count as touching (Bullet keeps points a little apart, too).
constexpr btScalar kTouching = 1e-3f;

// Packs an id into one number, generation in the upper half: generation 2 and index 5 give
// 0x0000000200000005. The cast comes first so that the shift has 64 bits to work in.
std::uint64_t IdBits(ComponentId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

Vector3 VelocityOf(const btCollisionObject* object) {
  // Anything that is not a rigid body counts as standing still. Only linear velocity is taken;
  // spin adds nothing.
  if (const btRigidBody* rigid = btRigidBody::upcast(object)) return FromBullet(rigid->getLinearVelocity());
  return {};
}

ContactSide SideOf(CollisionShape* shape) {
  ContactSide side;
  side.shape = shape->id();
  side.object = shape->sceneObject();
  // The body's object is noted only when it differs from the shape's own, otherwise its receivers
  // would be called twice.
  if (PhysicsBody* body = shape->body(); body && body->sceneObject() != side.object) side.bodyObject = body->sceneObject();
  side.trigger = shape->isTrigger();
  return side;
}

// The receivers on the side's objects now; each is looked up again right before its call.
std::vector<ComponentId> ReceiversOf(const ContactSide& side) {
  std::vector<ComponentId> ids;
  for (SceneObject object : {side.object, side.bodyObject}) {
    if (!object) continue;
    for (Component* component : object.FindComponents<Component>()) {
      // ContactReceiver is not a Component, so only a dynamic cast can tell whether a component
      // also derives from it.
      if (dynamic_cast<ContactReceiver*>(component)) ids.push_back(component->id());
    }
  }
  return ids;
}

template <class Call>
void Deliver(const ContactSide& side, Call&& call) {
  for (ComponentId id : ReceiversOf(side)) {
    // The list holds ids, not pointers, because an earlier call may have destroyed, disabled or
    // deactivated a later receiver.
    Component* component = engine::detail::ResolveComponent(id);
    if (!component || component->isDestroying() || !component->isActiveAndEnabled()) continue;
    if (component->sceneObject().isDestroying()) continue;
    auto* receiver = dynamic_cast<ContactReceiver*>(component);
    try {
      call(*receiver);
    } catch (const std::exception& error) {
      // A throwing receiver is logged and the remaining ones still get their call.
      Log::Exception("Physics", component->typeName() + " on " + component->name() + " failed on a contact: " + error.what());
    }
  }
}

Ref<CollisionShape> ShapeRef(ComponentId id) {
  // An id that no longer resolves gives an empty reference.
  return Ref<CollisionShape>(dynamic_cast<CollisionShape*>(engine::detail::ResolveComponent(id)));
}

TriggerContact TriggerFor(const ContactSide& own, const ContactSide& other) {
  TriggerContact contact;
  contact.shape = ShapeRef(own.shape);
  contact.otherShape = ShapeRef(other.shape);
  // Object and trigger flag come from the remembered side, so they are available even when the
  // other shape no longer resolves.
  contact.otherObject = other.object;
  contact.otherIsTrigger = other.trigger;
  return contact;
}

}  // namespace

std::uint64_t ContactPair::Key() const {
  std::uint64_t first = IdBits(a.shape), second = IdBits(b.shape);
  // Ordering the ids makes the key independent of which object Bullet lists first: shapes 5 and 9
  // give the same key as 9 and 5.
  if (first > second) std::swap(first, second);
  return first * 0x9E3779B97F4A7C15ull ^ (second + 0x632BE59BD9B4E019ull + (first << 6) + (first >> 2));
}

// Works in stages: gather the touching pairs, compare them with the remembered ones, store the new
// memory, then call receivers. Callbacks come last because they may change the world, while the
// manifolds are read only in the first stage.
void DeliverContacts(WorldState& state) {
  std::vector<ContactPair> triggers, collisions;
  std::unordered_set<std::uint64_t> seen;
  btDispatcher& dispatcher = state.dispatcher;
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const btManifoldPoint* deepest = nullptr;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Negative distance means penetration, so the smallest value is the deepest point. Of 0.005,
      // -0.01 and -0.02 the first is ignored and the last is kept.
      if (point.getDistance() < kTouching && (!deepest || point.getDistance() < deepest->getDistance())) deepest = &point;
    }
    // A manifold can exist while its objects are merely near each other, so one without a touching
    // point is no contact.
    if (!deepest) continue;
    const btCollisionObject* first = manifold->getBody0();
    const btCollisionObject* second = manifold->getBody1();
    // A body can carry several shapes, and the contact point's child index tells which one was
    // hit. Other objects are looked up with -1.
    CollisionShape* shapeA = state.ShapeOf(first, first->getUserIndex() == int(ObjectKind::Body) ? deepest->m_index0 : -1);
    CollisionShape* shapeB = state.ShapeOf(second, second->getUserIndex() == int(ObjectKind::Body) ? deepest->m_index1 : -1);
    if (!shapeA || !shapeB || shapeA == shapeB) continue;
    ContactPair pair;
    pair.a = SideOf(shapeA);
    pair.b = SideOf(shapeB);
    // Several manifolds can lead to the same two shapes. The first one supplies the contact and
    // the rest are skipped, so receivers hear of a pair once per step.
    if (!seen.insert(pair.Key()).second) continue;
    // The two surfaces' points differ by the gap or the penetration depth, so the middle is
    // reported.
    pair.point = (FromBullet(deepest->getPositionWorldOnA()) + FromBullet(deepest->getPositionWorldOnB())) * 0.5f;
    pair.normalOnB = FromBullet(deepest->m_normalWorldOnB);
    pair.relativeVelocity = VelocityOf(first) - VelocityOf(second);
    (pair.a.trigger || pair.b.trigger ? triggers : collisions).push_back(pair);
  }

  ContactMemory& memory = state.contacts;
  std::unordered_set<std::uint64_t> before, now;
  for (const ContactPair& pair : memory.triggers) before.insert(pair.Key());
  for (const ContactPair& pair : triggers) now.insert(pair.Key());
  std::unordered_set<std::uint64_t> touchingBefore;
  for (const ContactPair& pair : memory.collisions) touchingBefore.insert(pair.Key());
  std::vector<ContactPair> left;
  // With P and Q remembered and Q and R found now, P has left, Q is inside and R has entered. Left
  // pairs come from memory, the only place that still describes them.
  for (const ContactPair& pair : memory.triggers) {
    if (!now.contains(pair.Key())) left.push_back(pair);
  }
  std::vector<ContactPair> started;
  // Collisions report only their start. A pair that turned from trigger to solid is both left and
  // started in the same step, since the two kinds are compared separately.
  for (const ContactPair& pair : collisions) {
    if (!touchingBefore.contains(pair.Key())) started.push_back(pair);
  }
  // Kept before delivery: a callback may step the world or query it.
  std::vector<ContactPair> current = triggers;
  memory.triggers = std::move(triggers);
  memory.collisions = std::move(collisions);

  // Walks the local copy, since a callback that steps the world replaces the lists in memory.
  for (const ContactPair& pair : current) {
    bool entered = !before.contains(pair.Key());
    auto notify = [entered](const TriggerContact& contact) {
      return [entered, contact](ContactReceiver& receiver) {
        if (entered) receiver.OnEnteredTrigger(contact);
        else receiver.OnInsideTrigger(contact);
      };
    };
    Deliver(pair.a, notify(TriggerFor(pair.a, pair.b)));
    Deliver(pair.b, notify(TriggerFor(pair.b, pair.a)));
  }
  // Goes out after all entered and inside calls of the step, and before the collision starts.
  for (const ContactPair& pair : left) {
    TriggerContact forA = TriggerFor(pair.a, pair.b), forB = TriggerFor(pair.b, pair.a);
    Deliver(pair.a, [&](ContactReceiver& receiver) { receiver.OnLeftTrigger(forA); });
    Deliver(pair.b, [&](ContactReceiver& receiver) { receiver.OnLeftTrigger(forB); });
  }
  for (const ContactPair& pair : started) {
    CollisionContact forA{ShapeRef(pair.a.shape), ShapeRef(pair.b.shape), pair.b.object, pair.point, pair.normalOnB,
                          pair.relativeVelocity};
    // Bullet's normal on B points towards A, which suits A's view as it is. B's view flips it
    // along with the velocity: (3, 0, 0) for A is (-3, 0, 0) for B.
    CollisionContact forB{ShapeRef(pair.b.shape), ShapeRef(pair.a.shape), pair.a.object, pair.point, -pair.normalOnB,
                          -pair.relativeVelocity};
    Deliver(pair.a, [&](ContactReceiver& receiver) { receiver.OnCollisionStarted(forA); });
    Deliver(pair.b, [&](ContactReceiver& receiver) { receiver.OnCollisionStarted(forB); });
  }
}

}  // namespace engine::physics::detail
