#pragma once
// The navigation of one engine: its enabled surfaces and agents, and the frame system that moves
// the agents (after the components' OnUpdate).

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameStage.h"
#include "platform/base/Math.h"

namespace engine::nav {
class NavigationAgent;
class NavigationSurface;
}

namespace engine::nav::detail {

class NavigationWorld {
 public:
  explicit NavigationWorld(Engine& engine);
  static NavigationWorld& Get();
  // Null when the current engine has none yet.
  static NavigationWorld* Find();

  void AddSurface(NavigationSurface& surface);
  void RemoveSurface(NavigationSurface& surface);
  void AddAgent(NavigationAgent& agent);
  void RemoveAgent(NavigationAgent& agent);

  // The surface's mesh was replaced or dropped: its agents stand on the new one, or on none.
  void SurfaceChanged(NavigationSurface& surface, bool hadMesh);

  // Puts the agent on the surface under `point`, keeping its destination; false when there is none.
  bool Place(NavigationAgent& agent, Vector3 point);
  // Takes the agent off its surface's crowd.
  void Leave(NavigationAgent& agent);
  bool Request(NavigationAgent& agent, Vector3 point);
  void PushParameters(NavigationAgent& agent, float maxSpeed);

  void Update();

 private:
  std::vector<NavigationSurface*> surfaces_;
  std::vector<NavigationAgent*> agents_;
  SystemHandle system_;

  void Attach(NavigationAgent& agent);
  float MaxSpeedNow(NavigationAgent& agent);
  void WriteBack(NavigationAgent& agent, float seconds);
};

}  // namespace engine::nav::detail
