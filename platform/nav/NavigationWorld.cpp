/*
 * Holds the enabled surfaces and agents and moves the agents once a frame by stepping the crowd of
 * each surface. Place binds an agent to a crowd slot and Leave frees it; slot_ and surface_ change
 * together. Update places agents that are off the mesh or were moved from outside, then pushes
 * their parameters, steps the crowds and writes the results back, and each stage needs the one
 * before it. writtenChange_ remembers the transform's change count after the agent's own write, so
 * that this write is not taken for a move from outside.
 */
#include "platform/nav/detail/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/detail/SurfaceMesh.h"

namespace engine::nav::detail {
namespace {

constexpr const char* kTag = "Navigation";
// How far (squared) a transform must have moved from where its agent put it to count as moved from outside.
constexpr float kOutsideMoveSquared = 1e-8f;

std::string Describe(Vector3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return text;
}

// The shortest turn, within -180 to 180. From 350 to 10 the remainder is -340, which becomes 20.
// fmod keeps the sign of its input, so both corrections are needed.
float DeltaAngle(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return delta;
}

}  // namespace

NavigationWorld::NavigationWorld(Engine& engine)
    : system_(engine.AddSystem(FrameStage::Update, 10, [this] { Update(); })) {}

NavigationWorld& NavigationWorld::Get() { return EngineLocal<NavigationWorld>::Get(); }
NavigationWorld* NavigationWorld::Find() { return EngineLocal<NavigationWorld>::Find(); }

void NavigationWorld::AddSurface(NavigationSurface& surface) {
  // A second entry would make Update step the same crowd twice a frame.
  if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end()) surfaces_.push_back(&surface);
}

void NavigationWorld::RemoveSurface(NavigationSurface& surface) {
  // Erased before the agents are attached again, or Place could put them back on this surface,
  // whose mesh may still exist.
  std::erase(surfaces_, &surface);
  for (NavigationAgent* agent : agents_) {
    if (agent->surface_.get() != &surface) continue;
    Leave(*agent);
    Attach(*agent);
  }
}

void NavigationWorld::AddAgent(NavigationAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  // Set first, because Attach places the agent at position_.
  agent.position_ = agent.transform().position();
  Attach(agent);
}

void NavigationWorld::RemoveAgent(NavigationAgent& agent) {
  Leave(agent);
  std::erase(agents_, &agent);
}

void NavigationWorld::SurfaceChanged(NavigationSurface& surface, bool hadMesh) {
  for (NavigationAgent* agent : agents_) {
    if (agent->surface_.get() == &surface && hadMesh) {
      // The slot belonged to the crowd of the mesh that is gone.
      agent->slot_ = -1;
      agent->surface_ = {};
    }
    // Agents that were off every mesh get a try as well, since the new mesh may lie under them.
    if (agent->slot_ < 0) Attach(*agent);
  }
}

void NavigationWorld::Attach(NavigationAgent& agent) { Place(agent, agent.position_); }

bool NavigationWorld::Place(NavigationAgent& agent, Vector3 point) {
  // Frees the old slot first, so an agent never holds two, even when it is placed again on the
  // same surface.
  Leave(agent);
  NavigationSurface* best = nullptr;
  Vector3 bestPoint;
  float bestDistance = 0;
  for (NavigationSurface* surface : surfaces_) {
    SurfaceMesh* mesh = surface->mesh();
    Vector3 onMesh;
    if (!mesh || !mesh->Nearest(point, kPlaceExtents, onMesh)) continue;
    float distance = (onMesh - point).sqrMagnitude();
    // On equal distance the surface added earlier wins.
    if (!best || distance < bestDistance) {
      best = surface;
      bestPoint = onMesh;
      bestDistance = distance;
    }
  }
  // Kept even when no surface is near, so that a later Attach tries from this point.
  agent.position_ = point;
  if (!best) return false;
  auto at = ToArray(bestPoint);
  // Just enough to create the slot. PushParameters fills in the rest below, with paramsDirty_
  // raised so that it cannot return early.
  dtCrowdAgentParams params{};
  params.radius = std::clamp(agent.radius_, 0.0f, kMaxAgentRadius);
  params.height = std::max(agent.height_, 0.01f);
  int slot = best->mesh()->crowd().addAgent(at.data(), &params);
  if (slot < 0) {
    Log::Warning(kTag, "The navigation surface on " + best->name() + " carries no more agents; " + agent.name() +
                           " stays off it");
    return false;
  }
  agent.slot_ = slot;
  agent.surface_ = best;
  agent.paramsDirty_ = true;
  agent.position_ = bestPoint;
  // Needs slot_ and surface_ set, as it finds the crowd through them.
  PushParameters(agent, agent.speed_);
  if (agent.updatePosition_) {
    agent.transform().setPosition(bestPoint);
    // Read after setPosition, so Update sees no outside move in it.
    agent.writtenChange_ = agent.transform().changeCount();
  }
  // Takes up the old destination from the new place. If it is refused here, the agent still counts
  // as placed.
  if (agent.hasDestination_) Request(agent, agent.destination_);
  return true;
}

void NavigationWorld::Leave(NavigationAgent& agent) {
  NavigationSurface* surface = agent.surface_.get();
  // If the surface or its mesh is gone, so is the crowd that held the slot, and only the agent's
  // own fields need clearing.
  if (agent.slot_ >= 0 && surface && surface->mesh()) surface->mesh()->crowd().removeAgent(agent.slot_);
  agent.slot_ = -1;
  agent.surface_ = {};
  agent.velocity_ = {};
}

bool NavigationWorld::Request(NavigationAgent& agent, Vector3 point) {
  NavigationSurface* surface = agent.surface_.get();
  if (agent.slot_ < 0 || !surface || !surface->mesh()) return false;
  SurfaceMesh& mesh = *surface->mesh();
  Vector3 onMesh;
  dtPolyRef ref = mesh.Nearest(point, kDestinationExtents, onMesh);
  if (!ref) {
    Log::Warning(kTag, agent.name() + " cannot go to " + Describe(point) + ": it is not near the navigation surface on " +
                           surface->name());
    return false;
  }
  // The crowd's own search would end an unreachable destination where its search gave up:
  // aim at the reachable point nearest to it instead.
  const dtCrowdAgent* crowdAgent = mesh.crowd().getAgent(agent.slot_);
  SurfaceMesh::Walk walk;
  // The check needs a first polygon to walk from; without a corridor the request goes out for the
  // nearest point as found.
  if (crowdAgent->corridor.getPathCount() > 0 &&
      mesh.WalkToward(crowdAgent->corridor.getFirstPoly(), ToVector(crowdAgent->npos), ref, onMesh, walk) &&
      walk.partial) {
    // Such an end lies on the mesh's rim, which the crowd keeps its agents a radius away from:
    // aim a radius inside it, or the agent never settles.
    Vector3 end = mesh.Inward(walk.polygons.back(), walk.end, agent.radius_);
    // The polygon has to change along with the point, since the crowd is given both as one target.
    ref = walk.polygons.back();
    onMesh = end;
  }
  auto target = ToArray(onMesh);
  // True means the request was taken; the path itself comes with later crowd updates.
  return mesh.crowd().requestMoveTarget(agent.slot_, ref, target.data());
}

void NavigationWorld::PushParameters(NavigationAgent& agent, float maxSpeed) {
  dtCrowd& crowd = agent.surface_->mesh()->crowd();
  const dtCrowdAgent* current = crowd.getAgent(agent.slot_);
  // The speed is compared apart from the flag because MaxSpeedNow changes it while braking or
  // stopped without raising paramsDirty_.
  if (!agent.paramsDirty_ && current->params.maxSpeed == maxSpeed) return;
  dtCrowdAgentParams params{};
  params.radius = std::clamp(agent.radius_, 0.0f, kMaxAgentRadius);
  params.height = std::max(agent.height_, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration_, 0.0f);
  params.maxSpeed = std::max(maxSpeed, 0.0f);
  // Both ranges grow with the radius: 0.5 gives 6 and 15. The floor of 0.1 keeps them at 1.2 and 3
  // for an agent of radius 0.
  params.collisionQueryRange = std::max(params.radius, 0.1f) * 12.0f;
  params.pathOptimizationRange = std::max(params.radius, 0.1f) * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = &agent;
  crowd.updateAgentParameters(agent.slot_, &params);
  agent.paramsDirty_ = false;
}

float NavigationWorld::MaxSpeedNow(NavigationAgent& agent) {
  if (agent.stopped_) return 0;
  if (agent.stoppingDistance_ <= 0 || !agent.hasPath()) return agent.speed_;
  const dtCrowdAgent* crowdAgent = agent.surface_->mesh()->crowd().getAgent(agent.slot_);
  // The distance needed to stop, v² / 2a: speed 3.5 and acceleration 8 give 12.25 / 16, about
  // 0.77.
  float braking = agent.acceleration_ > 0 ? agent.speed_ * agent.speed_ / (2 * agent.acceleration_) : 0;
  float straight = Vector3::Distance(ToVector(crowdAgent->npos), ToVector(crowdAgent->targetPos));
  // The straight line is no longer than the path, so an agent this far off cannot need to brake
  // yet and the corner search in remainingDistance is spared. With a stopping distance of 2 the
  // limit is about 3.27.
  if (straight > agent.stoppingDistance_ + braking + 0.5f) return agent.speed_;
  // Slow down so as to stand where the rest of the path is the stopping distance.
  float left = agent.remainingDistance() - agent.stoppingDistance_;
  if (left <= 0) return 0;
  // The speed from which the agent can still stop in `left`: with acceleration 8, 0.25 left allows
  // 2, while 1 left allows 4 and is capped at speed_. The floor of 0.01 keeps an agent without
  // acceleration from getting speed 0 here.
  return std::min(agent.speed_, std::sqrt(2 * std::max(agent.acceleration_, 0.01f) * left));
}

void NavigationWorld::WriteBack(NavigationAgent& agent, float seconds) {
  const dtCrowdAgent* crowdAgent = agent.surface_->mesh()->crowd().getAgent(agent.slot_);
  agent.position_ = ToVector(crowdAgent->npos);
  agent.velocity_ = ToVector(crowdAgent->vel);
  // Position and velocity are refreshed before this return, so their getters stay current when the
  // transform is left alone.
  if (!agent.updatePosition_ && !agent.updateRotation_) return;
  Transform transform = agent.transform();
  if (agent.updatePosition_) transform.setPosition(agent.position_);
  Vector3 flat{agent.velocity_.x, 0, agent.velocity_.z};
  // Below a speed of 0.1 (0.01 squared) the heading is kept, as the direction of so small a
  // velocity would make the object jitter.
  if (agent.updateRotation_ && flat.sqrMagnitude() > 0.01f) {
    Vector3 forward = transform.forward();
    // Measured from +z towards +x: facing +x is 90 degrees.
    float current = std::atan2(forward.x, forward.z) * Rad2Deg;
    float wanted = std::atan2(flat.x, flat.z) * Rad2Deg;
    // At 120 degrees per second a frame of 0.02 seconds turns at most 2.4 degrees. The Euler call
    // below sets pitch and roll to 0.
    float turn = std::clamp(DeltaAngle(current, wanted), -agent.angularSpeed_ * seconds, agent.angularSpeed_ * seconds);
    transform.setRotation(Quaternion::Euler(0, current + turn, 0));
  }
  agent.writtenChange_ = transform.changeCount();
}

void NavigationWorld::Update() {
  // Walks a copy, so a change to agents_ during placement does not upset the loop.
  std::vector<NavigationAgent*> agents = agents_;
  for (NavigationAgent* agent : agents) {
    if (agent->slot_ < 0) {
      // With updatePosition off the transform does not say where the agent is, so its own
      // position_ is tried again.
      if (agent->updatePosition_) agent->position_ = agent->transform().position();
      Attach(*agent);
    } else if (agent->updatePosition_ && agent->transform().changeCount() != agent->writtenChange_ &&
               (agent->transform().position() - agent->position_).sqrMagnitude() > kOutsideMoveSquared) {
      // Moved from outside: the agent goes there. A turn alone (a character facing its target as it
      // walks) keeps the agent walking as it was.
      Place(*agent, agent->transform().position());
    }
  }
  float seconds = float(Time::deltaTime());
  // Placement above also runs while time stands still; only the movement is skipped. Written this
  // way round, the test turns away NaN too.
  if (!(seconds > 0)) return;
  for (NavigationAgent* agent : agents_) {
    // A pass of its own before any crowd steps, so that agents steering round each other all have
    // this frame's parameters.
    if (agent->slot_ >= 0) PushParameters(*agent, MaxSpeedNow(*agent));
  }
  for (NavigationSurface* surface : surfaces_) {
    if (SurfaceMesh* mesh = surface->mesh()) mesh->crowd().update(seconds, nullptr);
  }
  for (NavigationAgent* agent : std::vector<NavigationAgent*>(agents_)) {
    if (agent->slot_ >= 0) WriteBack(*agent, seconds);
  }
}

}  // namespace engine::nav::detail
