#pragma once
// A waypoint path: the ordered points a waypoint mover (WaypointMover.h) follows. Level data lists
// them in its "waypoints" field, usually the path object's children.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"

namespace engine::nav {

class WaypointPath final : public Component {
 public:
  const std::vector<Transform>& waypoints() const { return waypoints_; }
  void setWaypoints(std::vector<Transform> waypoints) { waypoints_ = std::move(waypoints); }

  static void DeclareFields(FieldList<WaypointPath>& fields) { fields.Add("waypoints", &WaypointPath::waypoints_); }

 private:
  std::vector<Transform> waypoints_;
};

}  // namespace engine::nav
