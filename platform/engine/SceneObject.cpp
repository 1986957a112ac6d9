// Scene objects as handles: making, destroying, finding by name or tag, and their state.

#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {
namespace {
constexpr const char* kTag = "Engine";
}  // namespace

namespace detail {

// The reference is to the object's own list, not a copy, so adding or removing components can
// upset a loop over it. A missing object gives a shared empty list.
const std::vector<Component*>& ComponentsOf(ObjectId id) {
  static const std::vector<Component*> none;
  ObjectData* data = ObjectOf(id);
  return data ? data->components : none;
}

// Takes ownership of the component: without an engine or an owner it is deleted here, and the
// caller's pointer is then dead.
void RegisterComponent(ObjectId owner, Component* component) {
  Engine::Impl* impl = CurrentImpl();
  if (!impl || !impl->Object(owner)) {
    delete component;
    return;
  }
  impl->AddComponent(owner, component);
}

}  // namespace detail

// ---- SceneObject ----

SceneObject SceneObject::Create(std::string name) {
  Engine& engine = Engine::Get();
  Scene scene = engine.activeScene();
  // An object needs a scene to live in, so the first one made without an active scene brings an
  // "Untitled" scene with it.
  if (!scene) {
    scene = engine.CreateScene("Untitled");
    engine.SetActiveScene(scene);
  }
  return SceneObject(engine.impl().CreateObject(std::move(name), scene.id()));
}

// Marks the object and queues its id; the removal itself does not happen here. One that is already
// marked is not queued again.
void SceneObject::Destroy(SceneObject object) {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(object.id_) : nullptr;
  if (!data || data->destroying) return;
  impl->MarkDestroying(object.id_);
  impl->destroyObjects.push_back(object.id_);
}

// Until the delay is over the object is not marked and keeps working as usual. A delay of zero or
// less is a plain Destroy.
void SceneObject::Destroy(SceneObject object, double delaySeconds) {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(object.id_) : nullptr;
  if (!data || data->destroying) return;
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  // The deadline is in game time: 2 seconds asked for at time 10 gives 12, and a pause holds it
  // back. The running number tells apart entries with the same deadline.
  impl->delayedDestroys.push_back({impl->engine.time().time + delaySeconds, ++impl->nextDelayedDestroy, object.id_});
  // Must follow every push_back, since the list is kept as a heap.
  std::push_heap(impl->delayedDestroys.begin(), impl->delayedDestroys.end());
}

void SceneObject::Destroy(Component* component) {
  Engine::Impl* impl = CurrentImpl();
  // The id has to resolve to this very pointer, so a component the current engine does not hold
  // under that id is ignored.
  if (!impl || !component || impl->Resolve(component->id()) != component || component->isDestroying()) return;
  component->destroying_ = true;
  impl->destroyComponents.push_back(component->id());
}

// Skips the queue and does not look at the destroying mark, so it also works on an object already
// waiting for removal.
void SceneObject::DestroyNow(SceneObject object) {
  if (Engine::Impl* impl = CurrentImpl()) impl->DestroyObjectNow(object.id_);
}

void SceneObject::DestroyNow(Component* component) {
  Engine::Impl* impl = CurrentImpl();
  if (impl && component && impl->Resolve(component->id()) == component) impl->DestroyComponentNow(component);
}

namespace {
// Walks the active objects of the loaded scenes (survivors last), depth first, until `visit` says stop.
void ForEachActiveObject(const std::function<bool(ObjectId, const ObjectData&)>& visit) {
  Engine::Impl* impl = CurrentImpl();
  if (!impl) return;
  // A copy, so the survivors' scene can be added at the end without changing the engine's own
  // order.
  std::vector<SceneId> order = impl->sceneOrder;
  order.push_back(impl->engine.survivorsScene().id());
  for (SceneId sceneId : order) {
    SceneData* scene = impl->scenes.Find(sceneId);
    if (!scene || !scene->loaded) continue;
    for (ObjectId root : scene->roots) {
      // Inactive objects are stepped over one by one, not by ending the walk of their subtree.
      // `visit` must not create or destroy objects: the roots are walked in place and the
      // looked-up data is used unchecked.
      for (ObjectId id : impl->Subtree(root)) {
        ObjectData* data = impl->Object(id);
        if (data->activeInHierarchy && visit(id, *data)) return;
      }
    }
  }
}

SceneObject FindFirst(const std::function<bool(const ObjectData&)>& match) {
  SceneObject found;
  ForEachActiveObject([&](ObjectId id, const ObjectData& data) {
    if (match(data)) found = SceneObject(id);
    // True ends the walk, so the first match wins; without a match the handle stays empty.
    return bool(found);
  });
  return found;
}
}  // namespace

// Matches the whole name, and inactive objects are not found. Of several with the same name, the
// one in the earliest scene is given.
SceneObject SceneObject::Find(std::string_view name) {
  return FindFirst([&](const ObjectData& data) { return data.name == name; });
}

SceneObject SceneObject::FindByTag(std::string_view tag) {
  return FindFirst([&](const ObjectData& data) { return data.tag == tag; });
}

std::vector<SceneObject> SceneObject::FindAllByTag(std::string_view tag) {
  std::vector<SceneObject> found;
  ForEachActiveObject([&](ObjectId id, const ObjectData& data) {
    if (data.tag == tag) found.push_back(SceneObject(id));
    // Never stops the walk, so the matches come in scene order, parents before children.
    return false;
  });
  return found;
}

// Still true for an object marked for destruction, until its data is removed; isDestroying tells
// the two apart.
SceneObject::operator bool() const { return ObjectOf(id_) != nullptr; }
bool SceneObject::isDestroying() const {
  ObjectData* data = ObjectOf(id_);
  return data && data->destroying;
}
const std::string& SceneObject::name() const {
  ObjectData* data = ObjectOf(id_);
  return data ? data->name : EmptyString();
}
void SceneObject::setName(std::string name) {
  if (ObjectData* data = ObjectOf(id_)) data->name = std::move(name);
}
const std::string& SceneObject::tag() const {
  ObjectData* data = ObjectOf(id_);
  return data ? data->tag : EmptyString();
}
void SceneObject::setTag(std::string tag) {
  if (ObjectData* data = ObjectOf(id_)) data->tag = std::move(tag);
}
int SceneObject::layer() const {
  ObjectData* data = ObjectOf(id_);
  return data ? data->layer : 0;
}
// A layer outside 0 to 31 is logged and the old one kept.
void SceneObject::setLayer(int layer) {
  ObjectData* data = ObjectOf(id_);
  if (!data) return;
  if (layer < 0 || layer > 31) {
    Log::Error(kTag, "A layer is a number from 0 to 31, not " + std::to_string(layer) + " (" + data->name + ")");
    return;
  }
  // Lets systems that compare PoseWriteCount notice the change. It counts even when the layer
  // stays the same.
  CountPoseWrite();
  data->layer = layer;
}
bool SceneObject::activeSelf() const {
  ObjectData* data = ObjectOf(id_);
  return data && data->activeSelf;
}
bool SceneObject::activeInHierarchy() const {
  ObjectData* data = ObjectOf(id_);
  return data && data->activeInHierarchy;
}
void SceneObject::SetActive(bool active) {
  ObjectData* data = ObjectOf(id_);
  // Setting the same state again does nothing, so UpdateActivation runs only on a real change.
  if (!data || data->activeSelf == active) return;
  // Only the object's own flag is set here; what that means for activeInHierarchy is left to
  // UpdateActivation.
  data->activeSelf = active;
  CurrentImpl()->UpdateActivation(id_);
}
Scene SceneObject::scene() const {
  ObjectData* data = ObjectOf(id_);
  return data ? Scene(data->scene) : Scene();
}

}  // namespace engine
