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
// from frame to frame. With setAutoStep(false) the frame loop leaves the world alone and only Step
// runs it.
//
// A scene may have a world of its own (CreateForScene): the shapes, bodies and movers of that
// scene's objects live in it instead of the engine's world, meet only each other and are seen only
// by its queries. It steps only through Step, unless setAutoStep(true). A component joins the world
// of its object's scene when it is enabled and stays there until it is disabled, so an object goes
// to its scene before its physics components are added.
//
//   engine::Scene preview = engine.CreateScene("Preview");
//   auto& previewWorld = physics::PhysicsWorld::CreateForScene(preview);
//   SceneObject ball = SceneObject::Create("Ball");
//   engine.MoveObjectToScene(ball, preview);
//   ball.AddComponent<physics::SphereShape>();
//   ball.AddComponent<physics::PhysicsBody>();
//   for (int i = 0; i < 100; ++i) previewWorld.Step(Time::fixedDeltaTime());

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
struct SceneWorlds;
}

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world.
  static PhysicsWorld& Get();
  // The world of `scene`'s own, made on the first call (the same one after); kept until the
  // engine goes. A scene that does not exist is an Error line and gets the engine's world.
  static PhysicsWorld& CreateForScene(Scene scene);
  // The world of `scene`'s own, or none.
  static PhysicsWorld* ForScene(Scene scene);
  // The world `object`'s components join: its scene's own, else the engine's.
  static PhysicsWorld& Of(SceneObject object);

  // Whether the frame loop steps the world in each fixed step: true for the engine's world, false
  // for a scene's own, until set.
  bool autoStep() const { return autoStep_; }
  void setAutoStep(bool step) { autoStep_ = step; }
  // The scene whose own world this is; none for the engine's world.
  Scene scene() const { return scene_; }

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
  friend struct detail::SceneWorlds;
  PhysicsWorld(Engine& engine, Scene scene);

  Engine& engine_;
  Scene scene_;
  bool autoStep_ = true;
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
