// Ray tests: the grid (ShapeGrid.h) finds the boxes a ray crosses; primitives are tested exactly here,
// which is much cheaper than Bullet's general convex cast, and meshes go to Bullet.

#include "platform/physics/detail/RayTests.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <limits>

#include "platform/physics/detail/WorldState.h"

namespace engine::physics::detail {
namespace {

constexpr btScalar kNoHit = std::numeric_limits<btScalar>::infinity();

// Distance along a unit direction to where the ray enters the box, or kNoHit (also from inside).
btScalar RayBox(const btVector3& origin, const btVector3& direction, const btVector3& half, btScalar reach,
                btVector3& normal) {
  // Slab test: each axis gives the stretch of the ray between its two faces, and the box is hit
  // where all three stretches overlap. From x = -5 along +x at a half extent of 1, near is 4 and
  // far is 6, so the ray enters at 4 with normal -x.
  btScalar enter = -kNoHit, leave = kNoHit;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them: it misses if it starts outside them, and
    // otherwise this axis sets no limit. This also avoids dividing by almost zero.
    if (std::fabs(direction[i]) < btScalar(1e-12)) {
      if (origin[i] < -half[i] || origin[i] > half[i]) return kNoHit;
      continue;
    }
    btScalar inverse = btScalar(1) / direction[i];
    btScalar near = (-half[i] - origin[i]) * inverse, far = (half[i] - origin[i]) * inverse;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    if (far < leave) leave = far;
    if (enter > leave) return kNoHit;
  }
  // A negative enter means the ray starts inside the box or has already passed it; axis stays -1
  // only when no axis has a usable direction.
  if (axis < 0 || enter < 0 || enter > reach) return kNoHit;
  normal.setZero();
  normal[axis] = direction[axis] > 0 ? -1 : 1;
  return enter;
}

// Solves the quadratic for a unit direction, so its leading term is 1 and drops out. From 5 away,
// straight at a radius of 1: b = -5, c = 24, the discriminant is 1 and t = 5 - 1 = 4.
btScalar RaySphere(const btVector3& origin, const btVector3& direction, const btVector3& centre, btScalar radius,
                   btScalar reach, btVector3& normal) {
  btVector3 offset = origin - centre;
  btScalar b = offset.dot(direction);
  btScalar c = offset.length2() - radius * radius;
  if (c <= 0) return kNoHit;  // starts inside
  btScalar discriminant = b * b - c;
  // With the origin outside, a positive b means the ray points away from the centre, so both roots
  // lie behind it.
  if (b > 0 || discriminant < 0) return kNoHit;
  btScalar t = -b - std::sqrt(discriminant);
  if (t < 0 || t > reach) return kNoHit;
  normal = (offset + direction * t) / radius;
  return t;
}

btScalar RayCapsule(const btVector3& origin, const btVector3& direction, int axis, btScalar halfHeight,
                    btScalar radius, btScalar reach, btVector3& normal) {
  // Inside the capsule: no hit.
  btVector3 closest(0, 0, 0);
  // The nearest point of the core segment; being within the radius of it is what inside means for
  // a capsule. With this ruled out first, neither cap sphere below can contain the origin.
  closest[axis] = btClamped(origin[axis], -halfHeight, halfHeight);
  if ((origin - closest).length2() <= radius * radius) return kNoHit;
  btScalar best = kNoHit;
  // The side: an infinite cylinder about the axis, kept where it lies between the caps.
  int u = (axis + 1) % 3, v = (axis + 2) % 3;
  // The direction seen across the axis is shorter than 1 unless the ray is square to it, so a
  // stays in the quadratic. Near 0 the ray runs along the axis and only the caps can be met.
  btScalar a = direction[u] * direction[u] + direction[v] * direction[v];
  if (a > btScalar(1e-12)) {
    btScalar b = origin[u] * direction[u] + origin[v] * direction[v];
    btScalar c = origin[u] * origin[u] + origin[v] * origin[v] - radius * radius;
    btScalar discriminant = b * b - a * c;
    if (discriminant >= 0) {
      btScalar t = (-b - std::sqrt(discriminant)) / a;
      btScalar along = origin[axis] + direction[axis] * t;
      // A side hit beyond the segment is dropped and left to the caps. With half height 1 and
      // radius 0.5, a ray square to the axis at height 1.2 from 5 away meets the cylinder at 4.5,
      // outside the segment, and then the upper cap at about 4.54.
      if (t >= 0 && t <= reach && along >= -halfHeight && along <= halfHeight) {
        best = t;
        btVector3 point = origin + direction * t;
        normal.setZero();
        normal[u] = point[u] / radius;
        normal[v] = point[v] / radius;
      }
    }
  }
  // Whole spheres will do for the caps: their inner halves lie within the capsule, so the smallest
  // distance is still the point of entry. kNoHit is infinity and never passes the comparison.
  for (btScalar end : {-halfHeight, halfHeight}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = end;
    btVector3 capNormal;
    btScalar t = RaySphere(origin, direction, centre, radius, reach, capNormal);
    if (t < best) {
      best = t;
      normal = capNormal;
    }
  }
  return best;
}

bool IsTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Gathers the contacts of one ray as the grid hands it objects. It needs a unit direction and a
// length above 0 equal to the distance between the two ends, since distances are turned into
// fractions of that length.
class Walk {
 public:
  Walk(const btVector3& from, const btVector3& to, const btVector3& direction, btScalar length, LayerMask layers,
       bool triggers, bool nearestOnly)
      : from_(from), to_(to), direction_(direction), length_(length), layers_(layers), triggers_(triggers),
        nearestOnly_(nearestOnly) {}

  // Filters by layer and trigger flag before any geometry is tested. An object without a
  // broadphase proxy has no filter group to check and is passed over.
  void Visit(const btCollisionObject* object) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy || (unsigned(proxy->m_collisionFilterGroup) & layers_) == 0) return;
    if (!triggers_ && IsTriggerObject(object)) return;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    // The kind is checked before the user pointer is cast to BodyState. Each child of a body's
    // compound is tested on its own, so a contact can name the child and each child's layer
    // counts.
    if (object->getUserIndex() == int(ObjectKind::Body) && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* body = static_cast<const BodyState*>(object->getUserPointer());
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // Relies on the compound's children standing in the same order as the body's list. The
        // group test above covers the object as a whole, so one child may still be on a layer the
        // mask leaves out.
        if (std::size_t(i) < body->children.size() && !MaskHas(layers_, body->children[std::size_t(i)]->state().layer)) {
          continue;
        }
        Test(object, i, compound->getChildShape(i), pose * compound->getChildTransform(i));
      }
    } else {
      Test(object, -1, shape, pose);
    }
  }

  // The distance along the ray past which a hit changes nothing: the nearest so far when only the
  // nearest is kept (a later one must be strictly nearer), else the ray's length.
  btScalar Within() const { return nearestOnly_ && !contacts.empty() ? contacts.front().fraction * length_ : length_; }

  // At most one entry when only the nearest is kept; otherwise one for each shape or compound
  // child that was hit, in the order visited.
  std::vector<RayContact> contacts;

 private:
  void Test(const btCollisionObject* object, int child, const btCollisionShape* shape, const btTransform& pose) {
    // Shrinks as nearer hits are found: a kept fraction of 0.3 on a ray of length 20 leaves a
    // reach of 6.
    btScalar reach = nearestOnly_ && !contacts.empty() ? contacts.front().fraction * length_ : length_;
    btVector3 normal(0, 0, 0);
    btScalar t = kNoHit;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        // The ray is brought into the box's own space, where the faces lie square to the axes. The
        // pose only turns and moves, so t is the same in both spaces and just the normal has to be
        // turned back.
        btTransform inverse = pose.inverse();
        btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        t = RayBox(inverse * from_, inverse.getBasis() * direction_, half, reach, normal);
        normal = pose.getBasis() * normal;
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        t = RaySphere(from_, direction_, pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), reach,
                      normal);
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        btTransform inverse = pose.inverse();
        t = RayCapsule(inverse * from_, inverse.getBasis() * direction_, capsule->getUpAxis(), capsule->getHalfHeight(),
                       capsule->getRadius(), reach, normal);
        normal = pose.getBasis() * normal;
        break;
      }
      default: {
        // Meshes and the rest: Bullet's own test, the nearest point of the shape.
        btCollisionWorld::ClosestRayResultCallback nearest(from_, to_);
        // Triangles facing away from the ray are skipped, so a mesh is not hit from behind.
        nearest.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        btTransform start(btQuaternion::getIdentity(), from_), end(btQuaternion::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), shape, pose, nearest);
        // Bullet reports a fraction of the whole ray, while the other cases yield distances: 0.25
        // on a ray of length 40 becomes 10.
        if (nearest.hasHit() && nearest.m_closestHitFraction * length_ <= reach) {
          t = nearest.m_closestHitFraction * length_;
          normal = nearest.m_hitNormalWorld;
        }
        break;
      }
    }
    if (t == kNoHit) return;
    // The normal may still be zero, and normalising that would divide by zero, so it is passed on
    // as it is.
    RayContact contact{object, child, t / length_, normal.length2() > 0 ? normal.normalized() : normal};
    if (nearestOnly_) {
      if (contacts.empty()) contacts.push_back(contact);
      else if (contact.fraction < contacts.front().fraction) contacts.front() = contact;
    } else {
      contacts.push_back(contact);
    }
  }

  btVector3 from_, to_, direction_;
  btScalar length_ = 0;
  LayerMask layers_;
  bool triggers_;
  bool nearestOnly_;
};

}  // namespace

// Returns contacts with fractions from 0 at `from` to 1 at `to`. A ray of no length has no
// direction to normalise and gives an empty result.
std::vector<RayContact> CastRayThroughWorld(WorldState& state, const btVector3& from, const btVector3& to,
                                            LayerMask layers, bool triggers, bool nearestOnly) {
  const btVector3 delta = to - from;
  if (delta.length2() <= btScalar(0)) return {};
  const btScalar length = delta.length();
  const btVector3 direction = delta / length;
  Walk walk(from, to, direction, length, layers, triggers, nearestOnly);
  // The grid gets two callbacks: one tests a candidate, the other tells how far along the ray a
  // hit still matters, which drops with each nearer contact.
  state.grid.Walk(
      from, to, direction, length, [&walk](const btCollisionObject* object) { walk.Visit(object); },
      [&walk] { return walk.Within(); });
  // The move is needed because a member of a local is not moved from by itself on return; without
  // it the vector would be copied.
  return std::move(walk.contacts);
}

}  // namespace engine::physics::detail
