#pragma once
// Utilities::ObjectPool: reusable copies of scene object templates, placed in the game scene.
//
//   engine::SceneObject bullet = pool->Spawn(bulletTemplate, muzzle.position(), muzzle.rotation(), {});
//   pool->Recycle(bullet);                       // inactive again, back under the pool's object
//
// An instance is free while it is inactive. Spawn hands out the first free instance of the template
// (in the order they were made), or a new copy when all are in use; the pool never destroys
// instances, and drops the ones destroyed by someone else at the next Spawn of their template.
// Every instance made for a template stays that template's for good.
//
// `_pool` (field "_pool", entries {"Template", "Size"}) lists what to make in advance; it must be
// set before the component is created (in the scene file, or inside a construction batch). A
// template listed twice is an Error and is pooled once; a missing template is an Error and is
// skipped. Main thread only.

#include <utility>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/base/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Utilities {

struct PoolSettings {
  engine::SceneObject Template;
  int Size = 0;

  static void DeclareFields(engine::FieldList<PoolSettings>& fields);
};

class ObjectPool : public SingletonBehaviour<ObjectPool> {
 public:
  std::vector<PoolSettings> _pool;

  static void DeclareFields(engine::FieldList<ObjectPool>& fields);

  // A free or new instance of `templateObject`, placed at the pose under `parent` and active. None
  // (with an Error) for a missing template.
  engine::SceneObject Spawn(engine::SceneObject templateObject, engine::Vector3 position,
                            engine::Quaternion rotation, engine::Transform parent);
  // Spawn of the component's object, then that object's component of type T.
  template <class T>
  T* Spawn(const T* templateComponent, engine::Vector3 position, engine::Quaternion rotation,
           engine::Transform parent) {
    if (!templateComponent) return Spawn(engine::SceneObject{}, position, rotation, parent).FindComponent<T>();
    return Spawn(templateComponent->sceneObject(), position, rotation, parent).template FindComponent<T>();
  }

  // Deactivates the object and moves it under the pool's object. A missing object writes the
  // error "<OBJECTPOOL> <RECYLE> Gameobject NULL" and does nothing else. An object the pool did not
  // make is parked the same way but never handed out.
  void Recycle(engine::SceneObject object);
  template <class T>
  void Recycle(const T* component) {
    Recycle(component ? component->sceneObject() : engine::SceneObject{});
  }

  // Waits `seconds` of game time, then recycles `object` through ObjectPoolExtensions::Recycle.
  // Start it on a host: pool->StartRoutine(pool->Dispose(object, 2)).
  engine::Routine Dispose(engine::SceneObject object, float seconds);

  // For every template that is itself active in the scene, recycles its instances in use.
  void DeleteDictionary();

  // Every instance made for `templateObject`, in use or not (after pruning destroyed ones at the
  // last Spawn).
  std::vector<engine::SceneObject> InstancesOf(engine::SceneObject templateObject) const;

 protected:
  void OnCreate() override;

 private:
  struct Entry {
    engine::SceneObject templateObject;
    std::vector<engine::SceneObject> instances;
  };
  Entry* FindEntry(engine::SceneObject templateObject);
  const Entry* FindEntry(engine::SceneObject templateObject) const;

  std::vector<Entry> _poolDictionary;
};

}  // namespace Utilities
