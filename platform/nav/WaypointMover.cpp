/*
 * Carries an object along waypoints, frame by frame, either by giving a navigation agent its
 * destination or by moving the transform itself. The public controls only set the state, the pause
 * timer and the agent's stopped flag; OnUpdate acts on them. Both ways of moving end in Arrive,
 * which lets Advance choose the next index and then invokes the event. Once Finished, the mover
 * leaves that state only through SetPath or RestartWaypoint.
 */
#include "platform/nav/WaypointMover.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/WaypointPath.h"

namespace engine::nav {
namespace {

// Turns on the ground plane only; a goal straight above or below leaves the rotation as it was.
void Face(Transform transform, Vector3 direction) {
  Vector3 flat{direction.x, 0, direction.z};
  if (flat.sqrMagnitude() > 1e-8f) transform.setRotation(Quaternion::LookRotation(flat));
}

}  // namespace

void WaypointMover::SetPath(WaypointPath* path) {
  path_ = path;
  currentPoint_ = 0;
  direction_ = 1;
  pauseLeft_ = 0;
  agentSent_ = false;
  // A null or empty path leaves the mover Stopped with its agent held.
  state_ = path && !path->waypoints().empty() ? State::Moving : State::Stopped;
  HoldAgent(state_ != State::Moving);
}

void WaypointMover::StartMove() {
  if (state_ == State::Finished || !path_ || path_->waypoints().empty()) return;
  state_ = State::Moving;
  pauseLeft_ = 0;
  agentSent_ = false;
  HoldAgent(false);
}

void WaypointMover::Stop() {
  if (state_ != State::Finished) state_ = State::Stopped;
  pauseLeft_ = 0;
  HoldAgent(true);
}

void WaypointMover::Pause(float seconds) {
  HoldAgent(true);
  if (state_ == State::Finished) return;
  state_ = State::Paused;
  // With 0 the countdown in OnUpdate never runs, so the pause lasts until StartMove or SetPath.
  pauseLeft_ = seconds > 0 ? seconds : 0;
}

void WaypointMover::ChangeSpeed(float speed) {
  speed_ = speed;
  if (auto* agent = FindComponent<NavigationAgent>()) agent->setSpeed(speed);
}

void WaypointMover::RestartWaypoint() {
  state_ = State::Stopped;
  pauseLeft_ = 0;
  currentPoint_ = 0;
  direction_ = 1;
  // Without a path StartMove returns early, so a new one must be given first.
  path_ = {};
  events_.clear();
  agentSent_ = false;
  if (auto* agent = FindComponent<NavigationAgent>()) {
    agent->ClearPath();
    agent->setStopped(true);
  }
}

Transform WaypointMover::next() const {
  WaypointPath* path = path_.get();
  if (!path || currentPoint_ < 0 || currentPoint_ >= int(path->waypoints().size())) return {};
  return path->waypoints()[std::size_t(currentPoint_)];
}

NavigationAgent* WaypointMover::WalkingAgent() const {
  auto* agent = FindComponent<NavigationAgent>();
  return agent && agent->enabled() && agent->isOnNavMesh() ? agent : nullptr;
}

void WaypointMover::HoldAgent(bool hold) {
  if (auto* agent = FindComponent<NavigationAgent>()) agent->setStopped(hold);
}

bool WaypointMover::Advance(int reached) {
  int count = path_ ? int(path_->waypoints().size()) : 0;
  // Ends a one-waypoint path in every mode, which also keeps the PingPong step below in range.
  if (count <= 1) return false;
  switch (loopType_) {
    case WaypointLoop::Once:
      if (reached + 1 >= count) return false;
      currentPoint_ = reached + 1;
      return true;
    case WaypointLoop::Loop:
      currentPoint_ = (reached + 1) % count;
      return true;
    case WaypointLoop::PingPong:
      // With 3 waypoints, reaching 2 while going up gives 3, so the direction flips and 1 is next.
      if (reached + direction_ < 0 || reached + direction_ >= count) direction_ = -direction_;
      currentPoint_ = reached + direction_;
      return true;
  }
  return false;
}

void WaypointMover::Arrive(int reached) {
  // Makes OnUpdate send the next goal even when it lies where the last one did.
  agentSent_ = false;
  if (!Advance(reached)) {
    state_ = State::Finished;
    HoldAgent(true);
  }
  if (reached < 0 || std::size_t(reached) >= events_.size()) return;
  // A handler may change the list (or this mover's path): make a copy of the one event.
  SceneEvent event = events_[std::size_t(reached)];
  event.Invoke();
}

void WaypointMover::OnUpdate() {
  float seconds = float(Time::deltaTime());
  if (state_ == State::Paused && pauseLeft_ > 0) {
    pauseLeft_ -= seconds;
    // A pause that runs out resumes in this same frame, with the whole frame's step.
    if (pauseLeft_ <= 0) StartMove();
  }
  if (state_ != State::Moving) return;
  WaypointPath* path = path_.get();
  if (!path || path->waypoints().empty()) return;
  int count = int(path->waypoints().size());
  // setCurrentPoint takes any index, and the path may have become shorter.
  currentPoint_ = std::clamp(currentPoint_, 0, count - 1);

  if (NavigationAgent* agent = WalkingAgent()) {
    Transform waypoint = path->waypoints()[std::size_t(currentPoint_)];
    // An empty waypoint counts as reached at once, and its event is still made.
    if (!waypoint) {
      Arrive(currentPoint_);
      return;
    }
    agent->setSpeed(speed_);
    agent->setStopped(false);
    Vector3 goal = waypoint.position();
    // Sends the goal again only if it moved over a millimetre or the last request failed.
    if (!agentSent_ || (goal - agentTarget_).sqrMagnitude() > 1e-6f) {
      agentSent_ = agent->SetDestination(goal);
      agentTarget_ = goal;
    }
    // The larger distance counts: an agent stopping 0.5 short would never come within 0.1.
    if (agentSent_ && !agent->pathPending() && agent->hasPath() &&
        agent->remainingDistance() <= std::max(arrivalDistance_, agent->stoppingDistance())) {
      Arrive(currentPoint_);
    }
    return;
  }

  // Straight: what is left of this frame's way carries on past a waypoint reached.
  float step = std::max(speed_, 0.0f) * seconds;
  Transform transform = this->transform();
  // A handler run by Arrive may pause the mover or change its path, so both are checked again; the
  // guard ends a looping path of empty waypoints.
  for (int guard = 0; guard <= count && state_ == State::Moving && path_.get() == path; ++guard) {
    int index = std::clamp(currentPoint_, 0, count - 1);
    Transform waypoint = path->waypoints()[std::size_t(index)];
    if (!waypoint) {
      Arrive(index);
      continue;
    }
    Vector3 position = transform.position();
    Vector3 toGoal = waypoint.position() - position;
    float distance = toGoal.magnitude();
    // Here distance exceeds a step of at least 0, so the division below is never by zero.
    if (distance > step && distance > arrivalDistance_) {
      Face(transform, toGoal);
      transform.setPosition(position + toGoal * (step / distance));
      return;
    }
    Face(transform, toGoal);
    transform.setPosition(waypoint.position());
    // With a step of 0.35 and a waypoint 0.2 away, 0.15 is left for the next one.
    step = std::max(step - distance, 0.0f);
    Arrive(index);
    if (step <= 0) return;
  }
}

// The state is not a field: a path filled in here waits for StartMove.
void WaypointMover::DeclareFields(FieldList<WaypointMover>& fields) {
  fields.Add("speed", &WaypointMover::speed_);
  fields.Add("loopType", &WaypointMover::loopType_);
  fields.Add("arrivalDistance", &WaypointMover::arrivalDistance_);
  fields.Add("path", &WaypointMover::path_);
  fields.Add("events", &WaypointMover::events_);
}

}  // namespace engine::nav
