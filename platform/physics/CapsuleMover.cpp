// The capsule mover: sweeps of a capsule through the Bullet world, with steps, slopes and sliding.

#include "platform/physics/CapsuleMover.h"

#include "platform/engine/PoseWrites.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::physics {
namespace detail {

// What a mover keeps between moves: the shape it sweeps with, and the ground it stood on.
struct MoverState {
  // The capsule the sweeps use: the mover's own less the skin on every side.
  std::unique_ptr<btCapsuleShape> core;
  float coreRadius = 0;
  float coreHalfHeight = 0;  // centre to the end of a cap
  Ref<CollisionShape> ground;
  // The ground's pose when the last move ended; the next move compares it with the current one to
  // find how far the ground carried the mover. It means something only while ground is set.
  Pose groundPose;
};

}  // namespace detail

namespace {

constexpr float kBackOff = 1e-3f;   // kept between the core and what a sweep met
constexpr float kTiny = 1e-6f;
// The most sweeps one attempt makes sideways; motion left after the fourth is dropped.
constexpr int kSlides = 4;

// Bullet still detects contacts for such objects but lets them push nothing, so sweeps and overlap
// tests pass through them.
bool IsTrigger(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Keeps the nearest hit that opposes the motion, and which child of a body's shape was hit.
struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
  Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layers, Vector3 direction)
      : ClosestConvexResultCallback(from, to), self(self), layers(layers), direction(detail::ToBullet(direction)) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self || IsTrigger(object)) return false;
    return (proxy->m_collisionFilterGroup & layers) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // The direction is in world space, so the normal has to be as well before the two are
    // compared. A capsule sliding along a level floor gives a dot product of 0, so the floor does
    // not stop it.
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A surface the move leaves behind does not stop it.
    if (normal.dot(direction) > -kTiny) return btScalar(1);
    // Reset for each accepted hit, or a nearer object would keep the child index of one met before
    // it.
    child = -1;
    if (result.m_hitCollisionObject->getUserIndex() == int(detail::ObjectKind::Body) && result.m_localShapeInfo) {
      child = result.m_localShapeInfo->m_triangleIndex;
    }
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const btCollisionObject* self;
  int layers;
  btVector3 direction;
  int child = -1;
};

// Finds the deepest overlap of the probe and the direction that leads out of it. The depth starts
// at 0 and Bullet gives penetration as a negative distance, so objects that are merely near do not
// count.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
  Overlaps(const btCollisionObject* self, const btCollisionObject* probe, int layers)
      : self(self), probe(probe), layers(layers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self || object == probe || IsTrigger(object)) return false;
    return (proxy->m_collisionFilterGroup & layers) != 0;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() >= deepest) return 0;
    deepest = point.getDistance();
    // The normal points from the second object to the first.
    push = first->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    return 0;
  }
  const btCollisionObject* self;
  const btCollisionObject* probe;
  int layers;
  btScalar deepest = 0;
  btVector3 push{0, 0, 0};
};

// Without a hit the distance is the whole motion, or 0 if the motion was too short to sweep. A hit
// may come without a shape, so users of shape check for null.
struct SweepResult {
  bool hit = false;
  float distance = 0;  // how far the core may go
  Vector3 point;
  Vector3 normal;
  CollisionShape* shape = nullptr;
};

Vector3 Horizontal(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

CapsuleMover::CapsuleMover() : mover_(std::make_unique<detail::MoverState>()) {}
// Defined here, where MoverState is complete, as the unique_ptr needs that to delete it.
CapsuleMover::~CapsuleMover() = default;

void CapsuleMover::setRadius(float radius) {
  radius_ = std::fabs(radius);
  GeometryChanged();
}

void CapsuleMover::setHeight(float height) {
  height_ = std::fabs(height);
  GeometryChanged();
}

// Zero and negative widths become 0.0001, so the core stays inside the full capsule at ordinary
// sizes.
void CapsuleMover::setSkinWidth(float width) {
  skinWidth_ = std::max(width, 0.0001f);
  GeometryChanged();
}

CollisionShape* CapsuleMover::ground() const { return mover_->ground.get(); }

// Returns the full capsule for the world and, though const, also rebuilds the core that the sweeps
// use. At scale 1, radius 0.5, height 2 and skin 0.08 give a core of radius 0.42 and height 1.84.
// Bullet's capsule height leaves out the caps, so it gets 1.84 - 0.84 = 1.0.
std::unique_ptr<btCollisionShape> CapsuleMover::MakeGeometry(Vector3 scale) const {
  float r = radius_ * std::max(scale.x, scale.z);
  // A capsule lower than its own width becomes a sphere.
  float h = std::max(height_ * scale.y, 2 * r);
  // A skin thicker than the radius still leaves a core to sweep with.
  float coreRadius = std::max(r - skinWidth_, 0.01f);
  float coreHeight = std::max(h - 2 * skinWidth_, 2 * coreRadius);
  mover_->core = std::make_unique<btCapsuleShape>(coreRadius, coreHeight - 2 * coreRadius);
  mover_->core->setMargin(0);
  mover_->coreRadius = coreRadius;
  mover_->coreHalfHeight = coreHeight * 0.5f;
  return detail::MakeCapsule(radius_, height_, 1, scale);
}

// Adds the ground's motion, frees the capsule from overlaps, then tries the path up, across and
// down, first with a step's lift if one applies. Only the chosen attempt is written to the
// transform; the receivers hear of its hits last. Returns the contact flags of that attempt.
unsigned CapsuleMover::Move(Vector3 displacement) {
  if (!inWorld()) return kTouchedNothing;
  detail::WorldState& world = *state().world;
  world.Sync();
  // The world is in step now; the mover's own writes below keep it so (SyncOne).
  const std::uint64_t writesInStep = engine::detail::PoseWriteCount();
  detail::ShapeState& own = state();
  if (!own.object || !mover_->core) return kTouchedNothing;
  const btCollisionObject* self = own.object.get();
  const int layers = int(world.world.CollidingLayers(sceneObject().layer()));
  const Vector3 up = Vector3::up();
  // A surface is walkable if its normal's y reaches this cosine: a limit of 45 degrees gives about
  // 0.707.
  const float cosLimit = std::cos(slopeLimit_ * Deg2Rad);
  Transform transform = this->transform();
  // The sweeps work with the capsule's centre, not the transform's position; the offset is taken
  // off again when the result is written.
  const Vector3 offset = Vector3::Scale(transform.lossyScale(), center());
  const Vector3 start = transform.position() + offset;

  // Carried by the ground first.
  if (followsGround_ && mover_->ground) {
    Transform ground = mover_->ground->transform();
    detail::Pose now{ground.position(), ground.rotation()};
    const detail::Pose& then = mover_->groundPose;
    if (!(now == then)) {
      Quaternion turn = now.rotation * then.rotation.inverse();
      // The lowest point of the core is carried as if fixed to the ground, so turning ground moves
      // the mover along an arc. The difference joins the displacement instead of being applied
      // directly, so walls stop a carried mover too.
      Vector3 foot = start - up * mover_->coreHalfHeight;
      Vector3 carried = now.position + turn * (foot - then.position);
      displacement += carried - foot;
      // Only the turn about the vertical is passed on, so tilting ground does not tilt the mover.
      // If the turned forward points almost straight up or down it has no usable heading, and the
      // rotation stays.
      Vector3 facing = turn * Vector3::forward();
      if (Horizontal(facing).sqrMagnitude() > kTiny) {
        float yaw = std::atan2(facing.x, facing.z) * Rad2Deg;
        transform.setRotation(Quaternion::AngleAxis(yaw, up) * transform.rotation());
      }
    }
  }

  // Sweeps the core along one straight motion and tells how far it may go; it moves nothing
  // itself.
  auto sweep = [&](Vector3 from, Vector3 motion) {
    SweepResult result;
    float length = motion.magnitude();
    if (length < kTiny) return result;
    Vector3 direction = motion / length;
    btTransform a(btQuaternion::getIdentity(), detail::ToBullet(from));
    btTransform b(btQuaternion::getIdentity(), detail::ToBullet(from + motion));
    Sweep callback(a.getOrigin(), b.getOrigin(), self, layers, direction);
    // The candidates from the ray index (every collision object is in it), each swept against as
    // Bullet's own sweep would.
    btVector3 startMin, startMax, endMin, endMax;
    mover_->core->getAabb(a, startMin, startMax);
    mover_->core->getAabb(b, endMin, endMax);
    // The box around both ends holds the whole straight path, so no object on the way is left out.
    startMin.setMin(endMin);
    startMax.setMax(endMax);
    world.grid.Overlapping(startMin, startMax, [&](const btCollisionObject* candidate) {
      auto* object = const_cast<btCollisionObject*>(candidate);
      if (!callback.needsCollision(object->getBroadphaseHandle())) return true;
      btCollisionWorld::objectQuerySingle(mover_->core.get(), a, b, object, object->getCollisionShape(),
                                          object->getWorldTransform(), callback, 0);
      // Nothing can be nearer than a hit at fraction 0, so the search need not go on.
      return callback.m_closestHitFraction > btScalar(0);
    });
    if (!callback.hasHit()) {
      result.distance = length;
      return result;
    }
    result.hit = true;
    // A motion of 1 that hits at fraction 0.5 may go 0.499. The gap keeps the next sweep from
    // starting in contact, and the lower bound keeps a touching capsule from moving backwards.
    result.distance = std::max(0.0f, float(callback.m_closestHitFraction) * length - kBackOff);
    result.point = detail::FromBullet(callback.m_hitPointWorld);
    result.normal = detail::FromBullet(callback.m_hitNormalWorld).normalized();
    result.shape = world.ShapeOf(callback.m_hitCollisionObject, callback.child);
    return result;
  };

  // Out of whatever the move starts in.
  Vector3 position = start;
  {
    btCollisionObject probe;
    probe.setCollisionShape(mover_->core.get());
    // Each pass leaves only the deepest overlap, as that push can change the others; hence the new
    // search from the new position. After four passes the move goes on from wherever it got to.
    for (int pass = 0; pass < 4; ++pass) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBullet(position)));
      Overlaps overlaps(self, &probe, layers);
      btVector3 min, max;
      mover_->core->getAabb(probe.getWorldTransform(), min, max);
      world.grid.Overlapping(min, max, [&](const btCollisionObject* candidate) {
        auto* object = const_cast<btCollisionObject*>(candidate);
        if (overlaps.needsCollision(object->getBroadphaseHandle())) world.dynamics.contactPairTest(&probe, object, overlaps);
        return true;
      });
      if (overlaps.deepest > -kTiny) break;
      // An overlap of 0.02 moves the capsule 0.021, just clear of the surface.
      position += detail::FromBullet(overlaps.push).normalized() * (float(-overlaps.deepest) + kBackOff);
    }
  }

  // The outcome of one way of moving, kept apart from the mover so that it can be thrown away.
  struct Attempt {
    Vector3 position;
    unsigned contacts = kTouchedNothing;
    std::vector<SweepResult> hits;
    bool landedSteep = false;
    CollisionShape* ground = nullptr;
  };
  const float vertical = Vector3::Dot(displacement, up);
  const Vector3 across = displacement - up * vertical;

  // Tries the whole move from the freed position with the given lift. It changes neither the
  // transform nor the mover, so it can run twice.
  auto attempt = [&](float lift) {
    Attempt result;
    Vector3 at = position;
    // Up: the step's lift and the upward part.
    float upward = std::max(vertical, 0.0f) + lift;
    float lifted = 0;
    if (upward > 0) {
      SweepResult hit = sweep(at, up * upward);
      lifted = hit.distance;
      if (hit.hit) {
        result.hits.push_back(hit);
        // A ceiling met only by the step's lift is not reported as touched, since the caller asked
        // for no upward motion.
        if (vertical > 0) result.contacts |= kTouchedAbove;
      }
      at += up * lifted;
    }
    // Across, sliding along what is met. Walls and slopes too steep to climb stop the motion into
    // them but never lift it.
    Vector3 remaining = across;
    for (int slide = 0; slide < kSlides && remaining.sqrMagnitude() > kTiny * kTiny; ++slide) {
      SweepResult hit = sweep(at, remaining);
      float length = remaining.magnitude();
      at += remaining / length * hit.distance;
      if (!hit.hit) break;
      result.hits.push_back(hit);
      remaining = remaining / length * (length - hit.distance);
      Vector3 normal = hit.normal;
      if (normal.y < cosLimit) {
        result.contacts |= normal.y < -cosLimit ? kTouchedAbove : kTouchedSides;
        // Flattening a steep normal makes the slope act as an upright wall. A 30 degree slope (y
        // 0.866) under a 45 degree limit keeps its normal and is climbed; one of 60 degrees (y
        // 0.5) is not. A level ceiling has no horizontal part left to slide along, so the loop
        // ends.
        normal = Horizontal(normal).normalized();
        if (normal == Vector3::zero()) break;
      }
      // Removes the part of the motion that runs into the surface and leaves the part along it.
      remaining -= normal * Vector3::Dot(remaining, normal);
    }
    // Down: the step's lift back (the displacement's own rise stays), and the downward part.
    float kept = std::min(lifted, std::max(vertical, 0.0f));
    float downward = (lifted - kept) + std::max(-vertical, 0.0f);
    if (downward > 0) {
      SweepResult hit = sweep(at, up * -downward);
      at -= up * hit.distance;
      if (hit.hit) {
        result.hits.push_back(hit);
        if (hit.normal.y > kTiny) {
          result.contacts |= kTouchedBelow;
          result.ground = hit.shape;
          result.landedSteep = hit.normal.y < cosLimit;
        } else {
          result.contacts |= kTouchedSides;
        }
        // Too steep to stand on: slide down along it with what is left of the fall.
        float rest = downward - hit.distance;
        if (result.landedSteep && rest > kTiny) {
          // The fall that is left is projected onto the slope, so the steeper the slope, the
          // farther the mover slides.
          Vector3 slideMotion = up * -rest;
          slideMotion -= hit.normal * Vector3::Dot(slideMotion, hit.normal);
          SweepResult slid = sweep(at, slideMotion);
          float length = slideMotion.magnitude();
          if (length > kTiny) at += slideMotion / length * slid.distance;
          if (slid.hit) result.hits.push_back(slid);
        }
      }
    }
    result.position = at;
    return result;
  };

  // Without sideways motion there is no step to climb, so the lift is left out.
  bool steps = stepHeight_ > 0 && across.sqrMagnitude() > kTiny * kTiny;
  Attempt result = attempt(steps ? stepHeight_ : 0);
  // A step that ends on ground too steep to stand on is no step.
  if (steps && result.landedSteep) result = attempt(0);

  transform.setPosition(result.position - offset);
  double seconds = Time::deltaTime();
  // Measured from the real change of position, so it includes the ground's carry and the push out
  // of overlaps, and lacks what walls took away. A frame of zero length gives zero, not a division
  // by zero.
  velocity_ = seconds > 0 ? (result.position - start) / float(seconds) : Vector3::zero();
  lastContacts_ = result.contacts;
  // Steep ground counts here too; a mover that touched nothing below forgets its ground and is not
  // carried next time.
  mover_->ground = (result.contacts & kTouchedBelow) ? result.ground : nullptr;
  if (mover_->ground) {
    Transform ground = mover_->ground->transform();
    mover_->groundPose = {ground.position(), ground.rotation()};
  }
  // Children may carry shapes that moved along: then the world looks at everything next time.
  if (transform.childCount() == 0) world.SyncOne(own, writesInStep);
  else world.SyncShape(own, false);

  // Reported after position, velocity, contacts and ground are set, so a receiver sees the
  // finished move.
  if (!result.hits.empty()) {
    MoverHit report;
    report.mover = this;
    report.moveLength = displacement.magnitude();
    report.moveDirection = displacement.normalized();
    // Ids, not pointers: a receiver may destroy or disable another one while it handles a hit, so
    // each is looked up and checked again before every call.
    std::vector<ComponentId> receivers;
    for (Component* component : sceneObject().FindComponents<Component>()) {
      if (dynamic_cast<MoverHitReceiver*>(component)) receivers.push_back(component->id());
    }
    for (const SweepResult& hit : result.hits) {
      if (!hit.shape) continue;
      report.shape = hit.shape;
      report.sceneObject = hit.shape->sceneObject();
      report.point = hit.point;
      report.normal = hit.normal;
      for (ComponentId id : receivers) {
        Component* component = engine::detail::ResolveComponent(id);
        if (!component || component->isDestroying() || !component->isActiveAndEnabled()) continue;
        // A receiver that throws is logged, and the others still get the hit.
        try {
          dynamic_cast<MoverHitReceiver*>(component)->OnMoverHit(report);
        } catch (const std::exception& error) {
          Log::Exception("Physics", component->typeName() + " on " + name() + " failed on a mover hit: " + error.what());
        }
      }
    }
  }
  return lastContacts_;
}

// The fields go through their setters, so values set this way get the same limits and rebuild the
// geometry like any others.
void CapsuleMover::DeclareFields(FieldList<CapsuleMover>& fields) {
  fields.Base<CollisionShape>();
  fields.Add("radius", &CapsuleMover::radius, &CapsuleMover::setRadius);
  fields.Add("height", &CapsuleMover::height, &CapsuleMover::setHeight);
  fields.Add("stepHeight", &CapsuleMover::stepHeight, &CapsuleMover::setStepHeight);
  fields.Add("slopeLimit", &CapsuleMover::slopeLimit, &CapsuleMover::setSlopeLimit);
  fields.Add("skinWidth", &CapsuleMover::skinWidth, &CapsuleMover::setSkinWidth);
  fields.Add("followsGround", &CapsuleMover::followsGround, &CapsuleMover::setFollowsGround);
}


}  // namespace engine::physics
