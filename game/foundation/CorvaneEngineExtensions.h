#pragma once
// Utilities::CorvaneEngineExtensions: small scene helpers.
//
//   Enemy* enemy = nullptr;
//   if (CorvaneEngineExtensions::TryGetComponentInRandomChild(spawnPoints, enemy)) ...;
//   if (CorvaneEngineExtensions::Includes(camera->cullingMask, object.layer())) ...;

#include <random>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine::render {
class Camera;
}

namespace Utilities {

struct CorvaneEngineExtensions {
  // A child at a uniformly drawn index; none without children.
  static engine::Transform RandomChild(engine::Transform transform);

  // RandomChild of `parent`, asked for a T: true and the component, or false and none.
  template <class T>
  static bool TryGetComponentInRandomChild(engine::Transform parent, T*& child) {
    engine::Transform picked = RandomChild(parent);
    child = picked ? picked.sceneObject().FindComponent<T>() : nullptr;
    return child != nullptr;
  }
  template <class T>
  static bool TryGetComponentInRandomChild(const engine::Component* parent, T*& child) {
    return TryGetComponentInRandomChild(parent ? parent->transform() : engine::Transform{}, child);
  }

  // The child at `index` asked for a T, when 0 <= index < the child count; otherwise false and none.
  template <class T>
  static bool TryGetComponentInChildrenAt(engine::Transform parent, int index, T*& child) {
    child = nullptr;
    if (!parent || index < 0 || index >= parent.childCount()) return false;
    child = parent.GetChild(index).sceneObject().FindComponent<T>();
    return child != nullptr;
  }
  template <class T>
  static bool TryGetComponentInChildrenAt(const engine::Component* parent, int index, T*& child) {
    return TryGetComponentInChildrenAt(parent ? parent->transform() : engine::Transform{}, index, child);
  }

  // Whether bit `layer` (0..31; other values taken modulo 32) of the mask is set.
  static bool Includes(int layerMask, int layer) {
    return ((static_cast<unsigned>(layerMask) >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
  }

  // The screen point of `worldPosition`, also for a point level with or behind the camera: such a
  // point is moved along its line of sight to just in front of the camera first (a point in the
  // camera's plane a little forward), so the result is always finite.
  static engine::Vector3 WorldToScreenPointProjected(const engine::render::Camera& camera, engine::Vector3 worldPosition);

  // "[<component>]: <message>" on the engine log at that level; the component reads as
  // "<object name> (<type>)", or "null".
  static void Log(const engine::Component* component, std::string_view message);
  static void LogWarning(const engine::Component* component, std::string_view message);
  static void LogError(const engine::Component* component, std::string_view message);
};

}  // namespace Utilities
