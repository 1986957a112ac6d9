#pragma once
// Shortcuts to ObjectPool::Instance(). With no pool (after the application began to quit) a Spawn
// gives none and a Recycle does nothing.

#include "game/foundation/ObjectPool.h"

namespace Utilities {

struct ObjectPoolExtensions {
  // At the template's own position and rotation, without a parent.
  static engine::SceneObject Spawn(engine::SceneObject templateObject);
  static engine::SceneObject Spawn(engine::SceneObject templateObject, engine::Vector3 position,
                                   engine::Quaternion rotation);
  // At the template's own position and rotation.
  static engine::SceneObject Spawn(engine::SceneObject templateObject, engine::Transform parent);
  static engine::SceneObject Spawn(engine::SceneObject templateObject, engine::Vector3 position,
                                   engine::Quaternion rotation, engine::Transform parent);
  static void Recycle(engine::SceneObject object);
};

}  // namespace Utilities
