#pragma once
// The waypoint mover: carries its object along a waypoint path (WaypointPath.h), one waypoint
// after the other, and makes the waypoint's event when it arrives there.
//
//   mover->events().resize(path->waypoints().size());
//   mover->events()[2].AddCall(cover, "CoverInitiate");
//   mover->SetPath(path);              // walks to waypoint 0 at once
//   ... in an arrival handler: mover->Pause(2);   // stands 2 s, then goes on to the next one
//
// With a navigation agent (NavigationAgent.h) on its object it walks over the agent, at its own
// speed; without one, or while the agent stands on no surface, it goes straight. It moves on
// scaled time (a time scale of 0 holds it) in the frame's OnUpdate. `currentPoint` is the index of
// the waypoint being approached and `next` its transform. Arriving at waypoint i moves
// `currentPoint` on first, then makes `events()[i]` once (a handler that stops or pauses the mover
// thus stops it at waypoint i, and going on heads for the next one). After the last waypoint the
// mover stands there (Once), starts over at the first (Loop), or turns back (PingPong); a path of
// one waypoint is followed once whatever the mode.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/SceneObject.h"

namespace engine::nav {

class WaypointPath;
class NavigationAgent;

enum class WaypointLoop { Once, Loop, PingPong };

}  // namespace engine::nav

template <>
struct engine::EnumNames<engine::nav::WaypointLoop> {
  static constexpr std::pair<engine::nav::WaypointLoop, std::string_view> values[] = {
      {engine::nav::WaypointLoop::Once, "Once"},
      {engine::nav::WaypointLoop::Loop, "Loop"},
      {engine::nav::WaypointLoop::PingPong, "PingPong"}};
};

namespace engine::nav {

class WaypointMover final : public Component {
 public:
  float speed() const { return speed_; }
  WaypointLoop loopType() const { return loopType_; }
  void setLoopType(WaypointLoop loop) { loopType_ = loop; }
  // How near a waypoint counts as there.
  float arrivalDistance() const { return arrivalDistance_; }
  void setArrivalDistance(float distance) { arrivalDistance_ = distance; }
  WaypointPath* path() const { return path_.get(); }

  // Follows `path` from its first waypoint, starting now. The events stay as they are.
  void SetPath(WaypointPath* path);
  // Goes on from `currentPoint`, also after Stop or during a Pause.
  void StartMove();
  // Stands where it is until StartMove, keeping its place on the path.
  void Stop();
  // Stands where it is; when `seconds` > 0 goes on after that many seconds of scaled time.
  void Pause(float seconds);
  void ChangeSpeed(float speed);
  // Stops, goes back to the first waypoint and forgets its path and its events.
  void RestartWaypoint();

  // Entry i is made when waypoint i is reached.
  std::vector<SceneEvent>& events() { return events_; }
  int currentPoint() const { return currentPoint_; }
  void setCurrentPoint(int index) { currentPoint_ = index; }
  // The waypoint being approached, or an empty transform.
  Transform next() const;

  static void DeclareFields(FieldList<WaypointMover>& fields);

 protected:
  void OnUpdate() override;

 private:
  enum class State { Stopped, Moving, Paused, Finished };

  float speed_ = 3.5f;
  WaypointLoop loopType_ = WaypointLoop::Once;
  float arrivalDistance_ = 0.1f;
  Ref<WaypointPath> path_;
  std::vector<SceneEvent> events_;

  State state_ = State::Stopped;
  int currentPoint_ = 0;
  int direction_ = 1;
  float pauseLeft_ = 0;  // > 0: a pause that ends by itself
  bool agentSent_ = false;
  Vector3 agentTarget_;

  NavigationAgent* WalkingAgent() const;
  void HoldAgent(bool hold);
  // Moves currentPoint past waypoint `reached`; false when the path ends there.
  bool Advance(int reached);
  void Arrive(int reached);
};

}  // namespace engine::nav
