#pragma once
// A small level for navigation tests: a 40 x 40 floor whose top is at y = 0 under a "Level"
// object that carries the navigation surface, and helpers to add boxes and run frames.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/physics/CollisionShape.h"

namespace engine::nav::testing {

class NavScene {
 public:
  NavScene() {
    level = SceneObject::Create("Level");
    AddBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    surface = level.AddComponent<NavigationSurface>();
  }

  physics::BoxShape* AddBox(const std::string& name, Vector3 center, Vector3 size) {
    SceneObject object = SceneObject::Create(name);
    object.transform().SetParent(level.transform());
    object.transform().setPosition(center);
    auto* box = object.AddComponent<physics::BoxShape>();
    box->setSize(size);
    return box;
  }

  NavigationAgent* AddAgent(const std::string& name, Vector3 at) {
    SceneObject object = SceneObject::Create(name);
    object.transform().setPosition(at);
    return object.AddComponent<NavigationAgent>();
  }

  void Frames(int count, double seconds = 1.0 / 30) {
    for (int i = 0; i < count; ++i) engine.RunFrame(seconds);
  }
  // Runs frames until `done` holds or `limit` frames passed; gives the frames run.
  template <class F>
  int FramesUntil(F done, int limit = 3000) {
    int frames = 0;
    while (!done() && frames < limit) {
      engine.RunFrame(1.0 / 30);
      ++frames;
    }
    return frames;
  }

  Engine engine;
  SceneObject level;
  NavigationSurface* surface = nullptr;
};

}  // namespace engine::nav::testing
