/*
 * Walks an object along a list of points. Current gives the point at waypointIndex, OnUpdate steps
 * towards it and raises the index on arrival, and without a point the object stays put.
 */
#include "game/gameplay/kit/FollowThePath.h"

#include "platform/engine/Time.h"

namespace Miscellaneous {

engine::ui::RectTransform* FollowThePath::Current() const {
  if (waypointIndex < 0 || waypointIndex >= int(waypoints.size())) return nullptr;
  return waypoints[std::size_t(waypointIndex)].get();
}

void FollowThePath::OnStart() {
  if (engine::ui::RectTransform* point = Current()) transform().setPosition(point->transform().position());
}

void FollowThePath::OnUpdate() {
  engine::ui::RectTransform* point = Current();
  if (!point) return;
  const engine::Vector3 target = point->transform().position();
  const engine::Vector3 at = transform().position();
  engine::Vector2 toward{target.x - at.x, target.y - at.y};
  const float step = moveSpeed * float(engine::Time::deltaTime());
  const float distance = toward.magnitude();
  engine::Vector2 next{target.x, target.y};
  // A step that would reach or pass the point lands on it instead: a step of 0.5 covers a quarter
  // of a distance of 2, but at a distance of 0.4 next stays the target.
  if (distance > step && distance > 0) next = engine::Vector2{at.x, at.y} + toward * (step / distance);
  transform().setPosition({next.x, next.y, 0});
  if ((transform().position() - target).sqrMagnitude() < 1e-10f) ++waypointIndex;
}

}  // namespace Miscellaneous
