/*
 * Hands out copies of scene object templates and takes them back for reuse. OnCreate fills
 * _poolDictionary from the _pool list, and Spawn searches it, adding entries and copies when it
 * finds nothing to reuse. The active flag is the only mark of use: Recycle clears it, and Spawn
 * looks for an instance without it and sets it again. The ObjectPoolExtensions functions go to the
 * current singleton pool, and Dispose comes back through them after its wait.
 */
#include "game/foundation/ObjectPool.h"

#include <algorithm>
#include <string>

#include "game/foundation/ObjectPoolExtensions.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"

namespace Utilities {

namespace {

// True also while an object's destruction is still running, so Spawn neither copies nor hands out
// one that is about to vanish.
bool IsGone(engine::SceneObject object) { return !object || object.isDestroying(); }

}  // namespace

void PoolSettings::DeclareFields(engine::FieldList<PoolSettings>& fields) {
  fields.Add("Template", &PoolSettings::Template).Add("Size", &PoolSettings::Size);
}

void ObjectPool::DeclareFields(engine::FieldList<ObjectPool>& fields) { fields.Add("_pool", &ObjectPool::_pool); }

void ObjectPool::OnCreate() {
  for (const PoolSettings& settings : _pool) {
    if (IsGone(settings.Template)) {
      engine::Log::Error({}, "<OBJECTPOOL> <CREATE> Template NULL, skipped");
      continue;
    }
    if (FindEntry(settings.Template)) {
      // The pool keeps one list per template: a second entry would hand out copies twice over.
      engine::Log::Error({}, "<OBJECTPOOL> <CREATE> Template '" + settings.Template.name() +
                                 "' listed twice, pooled once");
      continue;
    }
    Entry entry{settings.Template, {}};
    // A Size of 0 or less makes no copies, but the template still gets its entry, which Spawn
    // fills on demand.
    for (int i = 0; i < settings.Size; ++i) {
      engine::SceneObject copy = engine::Instantiate(settings.Template, transform());
      // Left active, the copy would count as in use and Spawn would pass it over.
      copy.SetActive(false);
      entry.instances.push_back(copy);
    }
    _poolDictionary.push_back(std::move(entry));
  }
}

ObjectPool::Entry* ObjectPool::FindEntry(engine::SceneObject templateObject) {
  auto it = std::find_if(_poolDictionary.begin(), _poolDictionary.end(),
                         [&](const Entry& entry) { return entry.templateObject == templateObject; });
  // Points into _poolDictionary, so it holds only until an entry is added there.
  return it == _poolDictionary.end() ? nullptr : &*it;
}

const ObjectPool::Entry* ObjectPool::FindEntry(engine::SceneObject templateObject) const {
  return const_cast<ObjectPool*>(this)->FindEntry(templateObject);
}

engine::SceneObject ObjectPool::Spawn(engine::SceneObject templateObject, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::Transform parent) {
  if (IsGone(templateObject)) {
    engine::Log::Error({}, "<OBJECTPOOL> <SPAWN> Template NULL");
    return {};
  }
  Entry* entry = FindEntry(templateObject);
  if (!entry) {
    // A template not listed in _pool gets its entry at its first Spawn. The pointer is taken after
    // the push, because growing the vector may move the entries.
    _poolDictionary.push_back(Entry{templateObject, {}});
    entry = &_poolDictionary.back();
  }
  // Destroyed instances go first, since the search below asks the rest for their active flag. With
  // A destroyed, B active and C inactive, A is erased, B is passed over and C is reused; were C
  // active too, a new copy would be made.
  std::erase_if(entry->instances, IsGone);
  auto free = std::find_if(entry->instances.begin(), entry->instances.end(),
                           [](engine::SceneObject instance) { return !instance.activeSelf(); });
  if (free == entry->instances.end()) {
    engine::SceneObject copy = engine::Instantiate(templateObject, position, rotation, parent);
    entry->instances.push_back(copy);
    return copy;
  }
  engine::SceneObject instance = *free;
  // The pose is set after the change of parent, so that change cannot disturb it, and activation
  // comes last, so code that runs on it finds the object in place.
  instance.transform().SetParent(parent, true);
  instance.transform().SetPositionAndRotation(position, rotation);
  instance.SetActive(true);
  return instance;
}

void ObjectPool::Recycle(engine::SceneObject object) {
  // An object that goes down with its parent may still be taken back while that parent's
  // destruction runs (an effect moved onto a body, given back as the body goes).
  if (!object) {
    engine::Log::Error({}, "<OBJECTPOOL> <RECYLE> Gameobject NULL");
    return;
  }
  object.SetActive(false);
  object.transform().SetParent(transform(), true);
}

engine::Routine ObjectPool::Dispose(engine::SceneObject object, float seconds) {
  auto wait = engine::WaitGameSeconds(seconds);
  co_await wait;
  // Looks the pool up after the wait instead of using this one, so nothing happens if none is left
  // by then.
  ObjectPoolExtensions::Recycle(object);
}

void ObjectPool::DeleteDictionary() {
  for (const Entry& entry : _poolDictionary) {
    if (IsGone(entry.templateObject) || !entry.templateObject.activeInHierarchy()) continue;
    for (engine::SceneObject instance : entry.instances) {
      // Inactive instances are already free and keep the parent they have.
      if (!IsGone(instance) && instance.activeSelf()) Recycle(instance);
    }
  }
}

std::vector<engine::SceneObject> ObjectPool::InstancesOf(engine::SceneObject templateObject) const {
  const Entry* entry = FindEntry(templateObject);
  return entry ? entry->instances : std::vector<engine::SceneObject>{};
}

engine::SceneObject ObjectPoolExtensions::Spawn(engine::SceneObject templateObject) {
  // An empty handle has no transform to read; passing it on still gets the pool's error line.
  if (!templateObject) return Spawn(templateObject, {}, {}, {});
  engine::Transform at = templateObject.transform();
  return Spawn(templateObject, at.position(), at.rotation(), {});
}

engine::SceneObject ObjectPoolExtensions::Spawn(engine::SceneObject templateObject, engine::Vector3 position,
                                                engine::Quaternion rotation) {
  return Spawn(templateObject, position, rotation, {});
}

engine::SceneObject ObjectPoolExtensions::Spawn(engine::SceneObject templateObject, engine::Transform parent) {
  if (!templateObject) return Spawn(templateObject, {}, {}, parent);
  engine::Transform at = templateObject.transform();
  return Spawn(templateObject, at.position(), at.rotation(), parent);
}

engine::SceneObject ObjectPoolExtensions::Spawn(engine::SceneObject templateObject, engine::Vector3 position,
                                                engine::Quaternion rotation, engine::Transform parent) {
  ObjectPool* pool = ObjectPool::Instance();
  return pool ? pool->Spawn(templateObject, position, rotation, parent) : engine::SceneObject{};
}

void ObjectPoolExtensions::Recycle(engine::SceneObject object) {
  if (ObjectPool* pool = ObjectPool::Instance()) pool->Recycle(object);
}

}  // namespace Utilities
