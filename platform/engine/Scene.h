#pragma once
// A loaded scene, as a handle. Objects created without a scene go to the active scene; objects
// marked with KeepAcrossLoads live in a scene of their own that no scene load unloads.
// Loading scenes from the build list is the Scenes's work; this is the engine's record.

#include <string>
#include <vector>

#include "platform/base/Handle.h"

namespace engine {

class SceneObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(SceneId id) : id_(id) {}

  // True while the scene exists (loaded or being loaded).
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  friend bool operator==(Scene a, Scene b) = default;
  SceneId id() const { return id_; }

  const std::string& name() const;
  const std::string& path() const;
  int buildIndex() const;  // -1 when not from the build list
  bool isLoaded() const;   // false while a background load has not activated it yet
  std::vector<SceneObject> GetRootObjects() const;
  int rootCount() const;

 private:
  SceneId id_;
};

}  // namespace engine
