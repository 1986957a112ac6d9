#pragma once
// The physics world of an engine: one per engine (made on first use), over Bullet. It keeps the
// shapes, bodies and capsule movers of that engine, answers queries and runs the simulation.
//
//   auto& world = physics::PhysicsWorld::Get();
//   if (auto hit = world.CastRay(muzzle, forward, 100)) hit->sceneObject ...
//   auto hits = world.CastRayAll(muzzle, forward, physics::kUnbounded, 0xD3FFFFEB);
//   physics::SortByDistance(hits);
//   for (physics::CollisionShape* shape : world.ShapesInSphere(centre, 5)) ...
//
// Queries see the shapes as the transforms stand at the call, not as of the last step.
//
// The step: in each fixed step of the frame loop, after the components' OnFixedStep and the
// pre-physics systems, the world takes the transforms that were moved, runs one simulation step of
// the fixed step's length and writes the bodies' poses back to their transforms (the Physics
// stage); then it delivers the contacts (ContactEvents.h, the Contacts stage). A fixed
// step of 0 or less, or a time scale of 0, runs no step; the step and the time scale may change
// from frame to frame.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Layers.h"

namespace engine::physics {

class CollisionShape;
class PhysicsBody;
class CapsuleMover;

inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// Whether a query meets trigger shapes: as the world's setting says, always or never.
enum class TriggerQuery { WorldSetting, Hit, Ignore };

struct RayHit {
  CollisionShape* shape = nullptr;
  SceneObject sceneObject;    // the shape's object
  PhysicsBody* body = nullptr;  // the shape's body, or null
  Vector3 point;
  Vector3 normal;
  float distance = 0;  // from the ray's origin
};

// Nearest first.
void SortByDistance(std::vector<RayHit>& hits);

namespace detail {
class WorldState;
}

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world.
  static PhysicsWorld& Get();

  Vector3 gravity() const { return gravity_; }
  void setGravity(Vector3 gravity);
  // Whether queries with TriggerQuery::WorldSetting meet triggers (true unless set).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // The layer matrix: which layers' shapes touch in the simulation (all pairs unless set).
  // Queries are not filtered by it, only by their masks.
  void SetLayersCollide(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  LayerMask CollidingLayers(int layer) const;

  // The first shape on the ray from `origin` along `direction` (normalised here; a zero direction
  // meets nothing) within `length` (kUnbounded for no end), among shapes on the layers of `mask`.
  std::optional<RayHit> CastRay(Vector3 origin, Vector3 direction, float length = kUnbounded,
                                LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::WorldSetting);
  // Every shape on the ray, one hit each (the nearest point of it), in no particular order.
  std::vector<RayHit> CastRayAll(Vector3 origin, Vector3 direction, float length = kUnbounded,
                                 LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::WorldSetting);
  // Every shape that reaches within `radius` of `centre`, in no particular order.
  std::vector<CollisionShape*> ShapesInSphere(Vector3 centre, float radius, LayerMask mask = kDefaultQueryMask,
                                              TriggerQuery triggers = TriggerQuery::WorldSetting);

  // Runs one step of `seconds` now and delivers its contacts, as the frame loop does in each
  // fixed step (tests, tools).
  void Step(double seconds);
  // How many steps have run.
  std::uint64_t stepCount() const { return stepCount_; }
  // Brings the world in line with the transforms now (queries and steps do it themselves).
  void SyncTransforms();

  // Internal: the Bullet side, for the shapes, bodies and movers.
  detail::WorldState& state() { return *state_; }

 private:
  Engine& engine_;
  std::unique_ptr<detail::WorldState> state_;
  Vector3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = true;
  LayerMask matrix_[kLayerCount];
  std::uint64_t stepCount_ = 0;
  bool contactsPending_ = false;
  SystemHandle stepSystem_;
  SystemHandle contactSystem_;

  void Simulate(double seconds);
  void DeliverContacts();
};

}  // namespace engine::physics
