// The engine's tables of objects and components: making, activating, parenting, moving,
// destroying, and the walks that call components.

#include "platform/engine/detail/EngineImpl.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Engine";
// Bounds on the rounds of one destruction pass and one start pass, where each round may queue more.
constexpr int kMaxDestructionRounds = 64;
constexpr int kMaxStartRounds = 16;

}  // namespace

// ---- Engine::Impl: objects ----

ObjectId Engine::Impl::CreateObject(std::string name, SceneId scene) {
  // The object is filed as a root of its scene at once; giving it a parent later takes Detach and
  // then Attach. When `scene` no longer resolves it stands in no list, though it has a valid id.
  auto data = std::make_unique<ObjectData>();
  data->name = std::move(name);
  data->scene = scene;
  // While this flag is set, UpdateActivation and AddComponent keep the object's state current but
  // call none of its component callbacks.
  data->constructing = constructionDepth > 0;
  ObjectId id = objects.Add(std::move(data));
  if (SceneData* sceneData = scenes.Find(scene)) sceneData->roots.push_back(id);
  if (constructionDepth > 0) constructed.push_back(id);
  return id;
}

// The result doubles as the work queue, so objects come level by level: root A with children B and
// C, and D under B, gives A, B, C, D. Callers rely on each parent preceding its children. A dead
// root gives an empty list. The loop goes by index because push_back may move the vector's
// storage.
std::vector<ObjectId> Engine::Impl::Subtree(ObjectId root) const {
  std::vector<ObjectId> result;
  if (!Object(root)) return result;
  result.push_back(root);
  for (std::size_t i = 0; i < result.size(); ++i) {
    for (ObjectId child : Object(result[i])->children) result.push_back(child);
  }
  return result;
}

// Since parents come first, a parent's activeInHierarchy is already fresh when its child reads it.
// An object whose state stays the same gets no callbacks. Each id is looked up again because the
// callbacks of an earlier object may have removed a later one.
void Engine::Impl::UpdateActivation(ObjectId root) {
  for (ObjectId id : Subtree(root)) {
    ObjectData* data = Object(id);
    if (!data) continue;
    ObjectData* parent = Object(data->parent);
    bool active = data->activeSelf && (!parent || parent->activeInHierarchy);
    if (active == data->activeInHierarchy) continue;
    data->activeInHierarchy = active;
    if (data->constructing) continue;
    if (active) {
      AwakenAndEnable(id);
    } else {
      DisableComponents(id);
    }
  }
}

// Works from a copy of the ids, because the callbacks may add or remove components and so change
// the object's own list.
void Engine::Impl::AwakenAndEnable(ObjectId id) {
  ObjectData* data = Object(id);
  if (!data) return;
  std::vector<ComponentId> ids;
  for (Component* component : data->components) ids.push_back(component->id());
  for (ComponentId componentId : ids) {
    Component* component = Resolve(componentId);
    if (!component || component->destroying_) continue;
    if (!component->created_) {
      // Set before the call, so that a nested activation from within OnCreate doesn't call it a
      // second time.
      component->created_ = true;
      Invoke(component, "OnCreate", [&] { component->OnCreate(); });
    }
    component = Resolve(componentId);
    data = Object(id);
    // OnCreate may have deactivated or removed the object; the components after this one then stay
    // as they are until another activation reaches them.
    if (!component || !data || !data->activeInHierarchy) return;
    if (component->enabled_) Enable(component);
  }
}

// StopAllOf runs for disabled components too: Disable returns early for those, but the loop goes
// on to this step.
void Engine::Impl::DisableComponents(ObjectId id) {
  ObjectData* data = Object(id);
  if (!data) return;
  std::vector<ComponentId> ids;
  for (Component* component : data->components) ids.push_back(component->id());
  for (ComponentId componentId : ids) {
    if (Component* component = Resolve(componentId)) {
      Disable(component);
      StopAllOf(component);
    }
  }
}

// Only sets flags and calls nothing. The marked components stay in the tables until the
// destruction pass, and the flags make Enable, RunStarts and the walks pass over them.
void Engine::Impl::MarkDestroying(ObjectId root) {
  for (ObjectId id : Subtree(root)) {
    ObjectData* data = Object(id);
    data->destroying = true;
    for (Component* component : data->components) component->destroying_ = true;
  }
}

// Works in three passes: disable the whole subtree, then end lifetimes and call OnDestroyed, then
// remove from the tables. So the enabled components of all objects in it have had OnDisabled
// before the first OnDestroyed runs, and that callback can still look up its neighbours.
void Engine::Impl::DestroyObjectNow(ObjectId root) {
  if (!Object(root)) return;
  MarkDestroying(root);
  std::vector<ObjectId> subtree = Subtree(root);
  for (ObjectId id : subtree) {
    if (ObjectData* data = Object(id)) {
      std::vector<Component*> list = data->components;
      for (Component* component : list) {
        if (Resolve(component->id_) == component) Disable(component);
      }
    }
  }
  for (ObjectId id : subtree) {
    if (ObjectData* data = Object(id)) {
      // An OnDestroyed above may have moved this object out (a pooled effect taken back).
      if (id != root && data->destroying && !UnderDestroying(data->parent)) {
        Rescue(id);
        continue;
      }
      if (!data->destroying) continue;  // inside a subtree rescued just now
      std::vector<Component*> list = data->components;
      for (Component* component : list) {
        if (Resolve(component->id_) != component) continue;
        StopAllOf(component);
        component->lifetime_.End();
        // A component whose object was never active had no OnCreate, and so gets no OnDestroyed
        // either.
        if (component->created_) Invoke(component, "OnDestroyed", [&] { component->OnDestroyed(); });
      }
    }
  }
  // Only the root needs this: the lists that name the other objects belong to parents that go down
  // with them.
  Detach(root);
  // Children added by OnDestroyed go down with the rest.
  subtree = Subtree(root);
  // Backwards through the level order, so children leave before their parents. The object leaves
  // its table before its components are freed, so its id already reads as dead in their
  // destructors.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    ObjectData* data = Object(*it);
    if (!data) continue;
    std::vector<Component*> list = std::move(data->components);
    std::unique_ptr<ObjectData> removed = objects.Remove(*it);
    for (Component* component : list) components.Remove(component->id_);
  }
  orderDirty = true;
}

// The walk starts at `id` itself. DestroyObjectNow therefore passes the parent, as a moved object
// still carries its own mark. An object moved to the scene's roots has no parent, which gives
// false, and it is rescued.
bool Engine::Impl::UnderDestroying(ObjectId id) const {
  for (ObjectData* data = Object(id); data; data = Object(data->parent)) {
    if (data->destroying) return true;
  }
  return false;
}

// The marks of the whole subtree are cleared before anything is enabled, since Enable refuses a
// marked component. A component that had started gets OnEnabled again but no second OnStart.
void Engine::Impl::Rescue(ObjectId id) {
  for (ObjectId member : Subtree(id)) {
    ObjectData* data = Object(member);
    data->destroying = false;
    for (Component* component : data->components) component->destroying_ = false;
  }
  // Pass one disabled them with the rest; those that may be enabled are again.
  for (ObjectId member : Subtree(id)) {
    ObjectData* data = Object(member);
    if (data && data->activeInHierarchy && !data->constructing) AwakenAndEnable(member);
  }
}

void Engine::Impl::QueueDueDestroys() {
  const double now = engine.time().time;
  // The heap's front has the earliest due time. With now at 5 and dues of 3, 5 and 7, the first
  // two leave and 7 stays. An object that is dead or already marked is dropped; the others are
  // marked here and removed by the next ProcessDestruction.
  while (!delayedDestroys.empty() && delayedDestroys.front().due <= now) {
    std::pop_heap(delayedDestroys.begin(), delayedDestroys.end());
    const ObjectId id = delayedDestroys.back().object;
    delayedDestroys.pop_back();
    ObjectData* data = Object(id);
    if (data && !data->destroying) {
      MarkDestroying(id);
      destroyObjects.push_back(id);
    }
  }
}

void Engine::Impl::DestroyComponentNow(Component* component) {
  // Copied first, because the callbacks below may get the component removed, and only the id can
  // then tell.
  ComponentId id = component->id_;
  component->destroying_ = true;
  Disable(component);
  if (!Resolve(id)) return;
  StopAllOf(component);
  component->lifetime_.End();
  if (component->created_) Invoke(component, "OnDestroyed", [&] { component->OnDestroyed(); });
  if (!Resolve(id)) return;
  // The owner's list holds plain pointers, so the entry must go before Remove frees the component.
  if (ObjectData* owner = Object(component->owner_)) std::erase(owner->components, component);
  components.Remove(id);
  orderDirty = true;
}

void Engine::Impl::ProcessDestruction() {
  // OnDestroyed may destroy more; those go in the same pass. The bound stops a destroy-create loop.
  int round = 0;
  for (; round < kMaxDestructionRounds && !(destroyObjects.empty() && destroyComponents.empty()); ++round) {
    // Taking the queues leaves empty ones behind, so what the callbacks add is collected for the
    // next round and doesn't disturb these loops.
    std::vector<ObjectId> objectsNow = std::exchange(destroyObjects, {});
    std::vector<ComponentId> componentsNow = std::exchange(destroyComponents, {});
    for (ObjectId id : objectsNow) DestroyObjectNow(id);
    // Objects went first, so a component queued along with its own object no longer resolves here
    // and is skipped.
    for (ComponentId id : componentsNow) {
      if (Component* component = Resolve(id)) DestroyComponentNow(component);
    }
  }
  if (round == kMaxDestructionRounds && !(destroyObjects.empty() && destroyComponents.empty())) {
    Log::Warning(kTag, "Destruction stopped after " + std::to_string(kMaxDestructionRounds) + " rounds in one frame; " +
                           std::to_string(destroyObjects.size()) + " objects and " +
                           std::to_string(destroyComponents.size()) + " components wait for the next frame");
  }
  // Dead ids may stand in the lists until here, because the walks resolve each id before use. One
  // sweep then serves all the removals of the pass. It erases from the phase lists directly, so it
  // must not run inside ForEachStarted, which iterates over them.
  if (orderDirty) {
    auto dead = [&](ComponentId id) { return !Resolve(id); };
    std::erase_if(componentOrder, dead);
    for (PhaseList* list : {&fixedStepList, &updateList, &afterUpdateList, &guiPassList}) {
      std::erase_if(list->entries, [&](const PhaseList::Entry& entry) { return dead(entry.id); });
    }
    for (std::vector<ComponentId>& list : byType) std::erase_if(list, dead);
    std::erase_if(routineOrder, [&](RoutineId id) { return !routines.Find(id); });
    orderDirty = false;
  }
}

// Leaves data->scene alone, so an Attach without a parent returns the object to that scene's
// roots. In between, no list names it.
void Engine::Impl::Detach(ObjectId id) {
  ObjectData* data = Object(id);
  if (!data) return;
  if (ObjectData* parent = Object(data->parent)) {
    std::erase(parent->children, id);
  } else if (SceneData* scene = scenes.Find(data->scene)) {
    std::erase(scene->roots, id);
  }
  data->parent = {};
}

void Engine::Impl::MarkMoved(ObjectData& root) {
  // Every object of the subtree, also those dirty already: a poller may have read the counter
  // without reading the pose since.
  root.worldDirty = true;
  ++root.changeCount;
  for (ObjectId child : root.children) {
    if (ObjectData* data = Object(child)) MarkMoved(*data);
  }
}

// Climbs only to the nearest clean ancestor. The local position is scaled, then rotated, then
// moved: under an unrotated parent at x = 10 with scale 2, a local x of 1 gives 10 + 2 * 1 = 12.
const ObjectData& Engine::Impl::World(ObjectData& data) {
  if (!data.worldDirty) return data;
  if (ObjectData* parent = Object(data.parent)) {
    const ObjectData& up = World(*parent);
    data.worldPosition = up.worldPosition + up.worldRotation * Vector3::Scale(up.worldScale, data.localPosition);
    data.worldRotation = up.worldRotation * data.localRotation;
    data.worldScale = Vector3::Scale(up.worldScale, data.localScale);
  } else {
    data.worldPosition = data.localPosition;
    data.worldRotation = data.localRotation;
    data.worldScale = data.localScale;
  }
  data.worldDirty = false;
  return data;
}

// The object must be alive and already detached, as nothing here takes it off an old list. The
// local pose is kept, so the world pose follows the new parent.
void Engine::Impl::Attach(ObjectId id, ObjectId parentId, int siblingIndex) {
  ObjectData* data = Object(id);
  MarkMoved(*data);
  std::vector<ObjectId>* list = nullptr;
  if (ObjectData* parent = Object(parentId)) {
    data->parent = parentId;
    if (parent->scene != data->scene) SetSceneOfSubtree(id, parent->scene);
    list = &parent->children;
  } else if (SceneData* scene = scenes.Find(data->scene)) {
    list = &scene->roots;
  }
  if (!list) return;
  // With three siblings, index 1 makes the object the second, while -1 or 3 puts it at the end.
  if (siblingIndex < 0 || siblingIndex >= int(list->size())) {
    list->push_back(id);
  } else {
    list->insert(list->begin() + siblingIndex, id);
  }
}

// Changes only the scene field; the scenes' root lists are left to the caller.
void Engine::Impl::SetSceneOfSubtree(ObjectId root, SceneId scene) {
  for (ObjectId id : Subtree(root)) Object(id)->scene = scene;
}

// ---- Engine::Impl: components ----

void Engine::Impl::AddComponent(ObjectId owner, Component* component) {
  ObjectData* data = Object(owner);
  // The table owns the component from here on; the object keeps a plain pointer and the other
  // lists keep ids.
  ComponentId id = components.Add(std::unique_ptr<Component>(component));
  component->id_ = id;
  component->owner_ = owner;
  component->destroying_ = data->destroying;
  component->sequence_ = ++nextSequence;
  data->components.push_back(component);
  componentOrder.push_back(id);
  const ComponentTraits* traits = component->traits_;
  // A component without traits joins all four phase lists at order 0 and is filed under type
  // number 0.
  const int order = traits ? traits->executionOrder : 0;
  if (!traits || traits->fixedStep) fixedStepList.Add(order, id);
  if (!traits || traits->update) updateList.Add(order, id);
  if (!traits || traits->afterUpdate) afterUpdateList.Add(order, id);
  if (!traits || traits->guiPass) guiPassList.Add(order, id);
  const std::uint32_t typeNumber = traits ? traits->typeNumber : 0;
  if (typeNumber >= byType.size()) byType.resize(typeNumber + 1);
  byType[typeNumber].push_back(id);
  // OnCreate is held back here; AwakenAndEnable makes up for it once the object becomes active.
  if (data->constructing || !data->activeInHierarchy || data->destroying) return;
  component->created_ = true;
  Invoke(component, "OnCreate", [&] { component->OnCreate(); });
  if (Resolve(id) != component) return;
  data = Object(owner);
  if (data && data->activeInHierarchy && component->enabled_) Enable(component);
}

void Engine::Impl::Enable(Component* component) {
  if (component->onEnabledCalled_ || component->destroying_) return;
  // Set before the call, so that a nested Enable does nothing and a Disable from within OnEnabled
  // is paired with it.
  component->onEnabledCalled_ = true;
  Invoke(component, "OnEnabled", [&] { component->OnEnabled(); });
  if (Resolve(component->id_) == component && !component->started_) QueueStart(component);
}

void Engine::Impl::Disable(Component* component) {
  if (!component->onEnabledCalled_) return;
  component->onEnabledCalled_ = false;
  Invoke(component, "OnDisabled", [&] { component->OnDisabled(); });
}

void Engine::Impl::QueueStart(Component* component) {
  // Keeps one entry per component, even when it is disabled and enabled again before its start.
  if (component->startQueued_) return;
  component->startQueued_ = true;
  startQueue.push_back(component->id_);
}

void Engine::Impl::RunStarts() {
  // Start may enable further components; they start in this same pass.
  int round = 0;
  for (; round < kMaxStartRounds && !startQueue.empty(); ++round) {
    std::vector<ComponentId> queue = std::exchange(startQueue, {});
    for (ComponentId id : queue) {
      Component* component = Resolve(id);
      if (!component) continue;
      // Cleared before the checks, so that a component found disabled now can be queued again by a
      // later Enable.
      component->startQueued_ = false;
      if (component->started_ || !component->onEnabledCalled_ || component->destroying_) continue;
      component->started_ = true;
      Invoke(component, "OnStart", [&] { component->OnStart(); });
    }
  }
  if (round == kMaxStartRounds && !startQueue.empty()) {
    Log::Warning(kTag, "Starts stopped after " + std::to_string(kMaxStartRounds) + " rounds in one pass; " +
                           std::to_string(startQueue.size()) + " components start in the next");
  }
}

// Exceptions end here as log entries, so one failing callback doesn't keep the other components
// from theirs. The flags that callers set beforehand stay, so a throwing OnStart isn't retried.
template <class F>
void Engine::Impl::Invoke(Component* component, const char* callback, F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Log::Write(LogType::Exception, component->typeName(), std::string(callback) + ": " + error.what(),
               component->sceneObject().name());
  } catch (...) {
    Log::Write(LogType::Exception, component->typeName(), std::string(callback) + ": unknown exception",
               component->sceneObject().name());
  }
}

void Engine::Impl::ForEachStarted(PhaseList& list, void (Component::*callback)(), const char* name) {
  // A count, not a flag: when walks of one list nest, only the outermost EndWalk files the
  // additions.
  list.walking += 1;
  for (const PhaseList::Entry& entry : list.entries) {  // stays put: additions wait for EndWalk
    Component* component = Resolve(entry.id);
    if (!component || !component->started_ || !component->onEnabledCalled_ || component->destroying_) continue;
    Invoke(component, name, [&] { (component->*callback)(); });
  }
  list.EndWalk();
}

void Engine::Impl::ForEachEnabled(const std::function<void(Component*)>& call, const char* name) {
  // A copy, because a callback may create components and so grow componentOrder; those miss this
  // pass. The order is that of creation, and enabled components are called even before their
  // OnStart.
  std::vector<ComponentId> snapshot = componentOrder;
  for (ComponentId id : snapshot) {
    Component* component = Resolve(id);
    if (!component || !component->onEnabledCalled_ || component->destroying_) continue;
    Invoke(component, name, [&] { call(component); });
  }
}

}  // namespace engine
