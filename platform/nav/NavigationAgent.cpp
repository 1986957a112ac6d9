/*
 * Passes a component's wishes for movement on to the crowd agent that stands for it, and reads the
 * state of its path back from that crowd. Four of the setters raise paramsDirty_ and leave it to
 * NavigationWorld to push the values later. Paths and placements are also asked of that world,
 * which sets slot_ and surface_ together; that is why the methods here test slot_ and then go
 * straight through surface_ to the mesh.
 */
#include "platform/nav/NavigationAgent.h"

#include "platform/base/Log.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/detail/NavigationWorld.h"
#include "platform/nav/detail/SurfaceMesh.h"

namespace engine::nav {
namespace {

constexpr int kMaxCorners = 256;

// Covers the states between a request and a known path. A failed target is not pending, so a
// caller waiting on pathPending is let go when the search fails.
bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavigationAgent::NavigationAgent() = default;
NavigationAgent::~NavigationAgent() = default;

void NavigationAgent::setSpeed(float speed) {
  speed_ = speed;
  paramsDirty_ = true;
}
void NavigationAgent::setAcceleration(float acceleration) {
  acceleration_ = acceleration;
  paramsDirty_ = true;
}
void NavigationAgent::setRadius(float radius) {
  radius_ = radius;
  paramsDirty_ = true;
}
void NavigationAgent::setHeight(float height) {
  height_ = height;
  paramsDirty_ = true;
}

void NavigationAgent::OnEnabled() { detail::NavigationWorld::Get().AddAgent(*this); }

void NavigationAgent::OnDisabled() {
  if (auto* world = detail::NavigationWorld::Find()) world->RemoveAgent(*this);
}

bool NavigationAgent::isOnNavMesh() const { return slot_ >= 0; }

NavigationSurface* NavigationAgent::surface() const { return slot_ >= 0 ? surface_.get() : nullptr; }

bool NavigationAgent::SetDestination(Vector3 point) {
  if (slot_ < 0) {
    Log::Warning("Navigation", name() + " cannot go anywhere: it stands on no navigation surface");
    return false;
  }
  // The same point again (callers may send it every frame) keeps the path it has or is getting.
  if (hasDestination_ && point == destination_) {
    // Only a target that is valid or still being searched is kept. After a failed search the same
    // point goes on to a new request.
    const unsigned char state = surface_->mesh()->crowd().getAgent(slot_)->targetState;
    if (state == DT_CROWDAGENT_TARGET_VALID || Pending(state)) return true;
  }
  // The point is stored once the request is accepted, so a refused one leaves the earlier
  // destination as it was.
  if (!detail::NavigationWorld::Get().Request(*this, point)) return false;
  destination_ = point;
  hasDestination_ = true;
  return true;
}

void NavigationAgent::ClearPath() {
  hasDestination_ = false;
  if (slot_ >= 0) surface_->mesh()->crowd().resetMoveTarget(slot_);
}

bool NavigationAgent::Warp(Vector3 point) {
  // Cleared before Place, which would otherwise ask for the old destination again from the new
  // spot.
  hasDestination_ = false;
  return detail::NavigationWorld::Get().Place(*this, point);
}

bool NavigationAgent::hasPath() const {
  if (slot_ < 0) return false;
  const dtCrowdAgent* agent = surface_->mesh()->crowd().getAgent(slot_);
  return agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->corridor.getPathCount() > 0;
}

bool NavigationAgent::pathPending() const {
  return slot_ >= 0 && Pending(surface_->mesh()->crowd().getAgent(slot_)->targetState);
}

float NavigationAgent::remainingDistance() const {
  // Tested before hasPath, which is false while a search runs: the 0 below would look like having
  // arrived.
  if (pathPending()) return std::numeric_limits<float>::infinity();
  if (!hasPath()) return 0;
  detail::SurfaceMesh& mesh = *surface_->mesh();
  const dtCrowdAgent* agent = mesh.crowd().getAgent(slot_);
  float corners[kMaxCorners * 3];
  int count = 0;
  const dtPathCorridor& corridor = agent->corridor;
  if (dtStatusFailed(mesh.query().findStraightPath(agent->npos, corridor.getTarget(), corridor.getPath(),
                                                   corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                                   kMaxCorners))) {
    // Without corners the straight line to the corridor's target stands in for the length.
    return Vector3::Distance(detail::ToVector(agent->npos), detail::ToVector(corridor.getTarget()));
  }
  float total = 0;
  // Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7; a single corner gives 0.
  for (int i = 1; i < count; ++i) total += Vector3::Distance(detail::ToVector(corners + 3 * (i - 1)), detail::ToVector(corners + 3 * i));
  return total;
}

void NavigationAgent::DeclareFields(FieldList<NavigationAgent>& fields) {
  fields.Add("speed", &NavigationAgent::speed_);
  fields.Add("angularSpeed", &NavigationAgent::angularSpeed_);
  fields.Add("acceleration", &NavigationAgent::acceleration_);
  fields.Add("stoppingDistance", &NavigationAgent::stoppingDistance_);
  fields.Add("radius", &NavigationAgent::radius_);
  fields.Add("height", &NavigationAgent::height_);
  fields.Add("updatePosition", &NavigationAgent::updatePosition_);
  fields.Add("updateRotation", &NavigationAgent::updateRotation_);
}

}  // namespace engine::nav
