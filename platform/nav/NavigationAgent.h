#pragma once
// The navigation agent: a component that walks its object over a navigation surface
// (NavigationSurface.h) to a destination, steering around other agents on the same surface.
//
//   auto* agent = enemy.AddComponent<nav::NavigationAgent>();
//   agent->setSpeed(4);
//   agent->SetDestination(cover.position());
//   ... each frame: agent->pathPending(), agent->hasPath(), agent->remainingDistance()
//
// Agents move once a frame, after the components' OnUpdate, on scaled time (a time scale of 0
// holds them). The agent stands on the surface under its object's position; it moves and turns
// its transform itself unless `updatePosition` or `updateRotation` is off (then the transform is
// left alone and `nextPosition` says where the agent is). Moving the transform from outside
// places the agent there, keeping its destination.
//
// A path is worked out over the following frames: `pathPending` is true from SetDestination until
// the path is known. A destination that cannot be reached gives a path to the nearest point that
// can. `remainingDistance` is the length of the rest of the path (0 without a path, infinite while
// it is pending). The agent stops short of the end by `stoppingDistance`, and stands while
// `isStopped`, keeping its path. An agent that stands on no surface reports it (`isOnNavMesh`
// false, SetDestination false with a Warning line) and stays where it is.

#include <cstdint>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"

namespace engine::nav {

class NavigationSurface;

namespace detail {
class NavigationWorld;
}

class NavigationAgent final : public Component {
 public:
  NavigationAgent();
  ~NavigationAgent() override;

  float speed() const { return speed_; }
  void setSpeed(float speed);
  // Degrees per second.
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
  float acceleration() const { return acceleration_; }
  void setAcceleration(float acceleration);
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float distance) { stoppingDistance_ = distance; }
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  bool updatePosition() const { return updatePosition_; }
  void setUpdatePosition(bool update) { updatePosition_ = update; }
  bool updateRotation() const { return updateRotation_; }
  void setUpdateRotation(bool update) { updateRotation_ = update; }

  // Asks for a path to `point`; false (with a Warning line) when the agent stands on no surface
  // or the point is nowhere near its surface. Asking again for the destination it is already
  // going to (or still searching a path to) changes nothing.
  bool SetDestination(Vector3 point);
  // The point last asked for.
  Vector3 destination() const { return destination_; }
  // Drops the path (assigning an empty path is the same): the agent slows to a stand.
  void ClearPath();
  // Places the agent at `point` (taken to the surface), without a path; false when no surface is there.
  bool Warp(Vector3 point);

  bool hasPath() const;
  bool pathPending() const;
  float remainingDistance() const;
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }
  Vector3 velocity() const { return velocity_; }
  bool isOnNavMesh() const;
  // Where the agent stands (its transform's position unless `updatePosition` is off).
  Vector3 nextPosition() const { return position_; }
  // The surface it stands on, or null.
  NavigationSurface* surface() const;

  static void DeclareFields(FieldList<NavigationAgent>& fields);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class detail::NavigationWorld;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool stopped_ = false;

  Vector3 destination_;
  bool hasDestination_ = false;
  Vector3 velocity_;
  Vector3 position_;
  bool paramsDirty_ = true;
  // The crowd slot on its surface's mesh, -1 when off the mesh.
  int slot_ = -1;
  Ref<NavigationSurface> surface_;
  std::uint64_t surfaceGeneration_ = 0;
  std::uint64_t writtenChange_ = 0;
};

}  // namespace engine::nav
