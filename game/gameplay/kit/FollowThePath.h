#pragma once
// Miscellaneous::FollowThePath: moves its object over the screen from point to point of
// `waypoints` (screen-layout rectangles), `moveSpeed` units a second of game time across x and y,
// with z held at 0; it stops at the last point. It stands on the current point when it starts.
// With no points, or an index past the end, it places nothing.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/RectTransform.h"

namespace Miscellaneous {

class FollowThePath : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ui::RectTransform>> waypoints;
  float moveSpeed = 2.0f;
  int waypointIndex = 0;
  static void DeclareFields(engine::FieldList<FollowThePath>& fields) {
    fields.Add("waypoints", &FollowThePath::waypoints)
        .Add("moveSpeed", &FollowThePath::moveSpeed)
        .Add("waypointIndex", &FollowThePath::waypointIndex);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // The point being approached, or none past the end.
  engine::ui::RectTransform* Current() const;
};

}  // namespace Miscellaneous
