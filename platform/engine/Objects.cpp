// Scene objects, transforms, components and scenes: the handle side and the tables behind it.

#include <algorithm>

#include "platform/engine/Log.h"

#include "platform/engine/PoseWrites.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {
namespace {

constexpr const char* kTag = "Engine";
// Bounds on the rounds of one destruction pass and one start pass, where each round may queue more.
constexpr int kMaxDestructionRounds = 64;
constexpr int kMaxStartRounds = 16;

// Null when no engine is current. The handle methods reach the tables through this or Data, so
// without an engine the getters return defaults and the setters do nothing.
Engine::Impl* CurrentImpl() {
  Engine* engine = Engine::Current();
  return engine ? &engine->impl() : nullptr;
}

// Every write that can move an object or change its layer counts here.
void CountPoseWrite() {
  // The Transform setters bump the count before they know whether the write takes effect. A
  // changed count therefore means that something may have moved, not that it did: a SetParent
  // refused as a cycle still counts.
  if (Engine::Impl* impl = CurrentImpl()) ++impl->poseWrites;
}

// The pointer is good only while the object lives. Code that runs component callbacks in between
// must look the id up again, as AwakenAndEnable does.
ObjectData* Data(ObjectId id) {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->Object(id) : nullptr;
}

// A static string gives name(), tag() and the scene getters something to return by reference when
// the handle is dead.
const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

// Divides per axis, and an axis with divisor 0 yields 0 instead of infinity: (4, 5, 3) by (2, 0,
// 1) gives (2, 0, 3). This keeps infinities out of local poses computed under a parent flattened
// to zero scale.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto divide = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

// ---- detail hooks used by the header templates ----

namespace detail {

// Returns the object's own list, not a copy, so adding or removing a component while looping over
// it invalidates the loop.
const std::vector<Component*>& ComponentsOf(ObjectId id) {
  static const std::vector<Component*> none;
  ObjectData* data = Data(id);
  return data ? data->components : none;
}

// Takes ownership in every case: with no engine or no live owner the component is deleted here,
// and the caller's pointer is dangling afterwards.
void RegisterComponent(ObjectId owner, Component* component) {
  Engine::Impl* impl = CurrentImpl();
  if (!impl || !impl->Object(owner)) {
    delete component;
    return;
  }
  impl->AddComponent(owner, component);
}

Component* ResolveComponent(ComponentId id) {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->Resolve(id) : nullptr;
}

}  // namespace detail

// ---- Engine::Impl: objects ----

ObjectId Engine::Impl::CreateObject(std::string name, SceneId scene) {
  auto data = std::make_unique<ObjectData>();
  data->name = std::move(name);
  data->scene = scene;
  // Inside a construction batch the object is flagged and listed in `constructed`. AddComponent,
  // UpdateActivation and setEnabled hold back callbacks for flagged objects, so no OnCreate sees a
  // half-built tree.
  data->constructing = constructionDepth > 0;
  ObjectId id = objects.Add(std::move(data));
  // A new object starts as a root of its scene; giving it a parent later goes through Detach,
  // which takes it out of this list again.
  if (SceneData* sceneData = scenes.Find(scene)) sceneData->roots.push_back(id);
  if (constructionDepth > 0) constructed.push_back(id);
  return id;
}

// Breadth first: A with children B and C, and D under B, gives A, B, C, D. Parents always precede
// their children, which UpdateActivation relies on, and DestroyObjectNow walks the result
// backwards to remove children first. The loop uses an index because push_back may move the
// vector's storage.
std::vector<ObjectId> Engine::Impl::Subtree(ObjectId root) const {
  std::vector<ObjectId> result;
  if (!Object(root)) return result;
  result.push_back(root);
  for (std::size_t i = 0; i < result.size(); ++i) {
    for (ObjectId child : Object(result[i])->children) result.push_back(child);
  }
  return result;
}

// Recomputes activeInHierarchy from the root down and runs callbacks just for the objects whose
// state changed. The ids are collected beforehand and looked up one by one, since a callback may
// destroy objects further along.
void Engine::Impl::UpdateActivation(ObjectId root) {
  for (ObjectId id : Subtree(root)) {
    ObjectData* data = Object(id);
    if (!data) continue;
    ObjectData* parent = Object(data->parent);
    // The parent's flag is already up to date here because Subtree lists it earlier. An object
    // with activeSelf true under an inactive parent ends up inactive and keeps its own setting for
    // later.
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

// Each component gets OnCreate, if it never had it, and then OnEnabled before the next component's
// turn. Ids are copied first because these callbacks may add or remove components and so change
// data->components.
void Engine::Impl::AwakenAndEnable(ObjectId id) {
  ObjectData* data = Object(id);
  if (!data) return;
  std::vector<ComponentId> ids;
  for (Component* component : data->components) ids.push_back(component->id());
  for (ComponentId componentId : ids) {
    Component* component = Resolve(componentId);
    if (!component || component->destroying_) continue;
    if (!component->created_) {
      component->created_ = true;
      Invoke(component, "OnCreate", [&] { component->OnCreate(); });
    }
    // OnCreate can destroy the component or its object, or deactivate the object, so the pointers
    // from before the call can't be used and the active state is read again.
    component = Resolve(componentId);
    data = Object(id);
    if (!component || !data || !data->activeInHierarchy) return;
    if (component->enabled_) Enable(component);
  }
}

// Leaves created_, started_ and enabled_ alone, so reactivating the object brings OnEnabled again
// but no second OnCreate or OnStart. Deactivation also calls StopAllOf, which setEnabled(false)
// doesn't.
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

// Flags the whole subtree at once, while the objects stay in the tables and still resolve. From
// here on Enable refuses the flagged components, the phase walks pass over them and a further
// Destroy is ignored.
void Engine::Impl::MarkDestroying(ObjectId root) {
  for (ObjectId id : Subtree(root)) {
    ObjectData* data = Object(id);
    data->destroying = true;
    for (Component* component : data->components) component->destroying_ = true;
  }
}

// Works in separate passes over the subtree: OnDisabled for all of it, then OnDestroyed for all of
// it, and only then removal. Merging the passes would let a callback find relatives that are
// already gone.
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
      std::vector<Component*> list = data->components;
      for (Component* component : list) {
        if (Resolve(component->id_) != component) continue;
        StopAllOf(component);
        component->lifetime_.End();
        // A component whose object was never active had no OnCreate, so it gets no OnDestroyed
        // either.
        if (component->created_) Invoke(component, "OnDestroyed", [&] { component->OnDestroyed(); });
      }
    }
  }
  // Takes the root's id out of its parent's or scene's list. The descendants need no such step, as
  // the lists naming them go away with their parents.
  Detach(root);
  // Children added by OnDestroyed go down with the rest.
  subtree = Subtree(root);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    ObjectData* data = Object(*it);
    if (!data) continue;
    // The component list is moved out and the object removed before its components are, so the
    // object's id no longer resolves while its components are taken from the table.
    std::vector<Component*> list = std::move(data->components);
    std::unique_ptr<ObjectData> removed = objects.Remove(*it);
    for (Component* component : list) components.Remove(component->id_);
  }
  orderDirty = true;
}

void Engine::Impl::DestroyComponentNow(Component* component) {
  // The id is kept aside because OnDisabled and OnDestroyed may destroy this very component. After
  // each of them the id, not the pointer, tells whether it still exists.
  ComponentId id = component->id_;
  component->destroying_ = true;
  Disable(component);
  if (!Resolve(id)) return;
  StopAllOf(component);
  component->lifetime_.End();
  if (component->created_) Invoke(component, "OnDestroyed", [&] { component->OnDestroyed(); });
  if (!Resolve(id)) return;
  if (ObjectData* owner = Object(component->owner_)) std::erase(owner->components, component);
  components.Remove(id);
  orderDirty = true;
}

void Engine::Impl::ProcessDestruction() {
  // OnDestroyed may destroy more; those go in the same pass. The bound stops a destroy-create loop.
  int round = 0;
  for (; round < kMaxDestructionRounds && !(destroyObjects.empty() && destroyComponents.empty()); ++round) {
    // Both queues are emptied before any callback runs, so a Destroy called from OnDestroyed lands
    // in a fresh queue for the next round instead of growing the vector being walked. Objects go
    // first; a queued component that went down with its object no longer resolves and is skipped.
    std::vector<ObjectId> objectsNow = std::exchange(destroyObjects, {});
    std::vector<ComponentId> componentsNow = std::exchange(destroyComponents, {});
    for (ObjectId id : objectsNow) DestroyObjectNow(id);
    for (ComponentId id : componentsNow) {
      if (Component* component = Resolve(id)) DestroyComponentNow(component);
    }
  }
  if (round == kMaxDestructionRounds && !(destroyObjects.empty() && destroyComponents.empty())) {
    Log::Warning(kTag, "Destruction stopped after " + std::to_string(kMaxDestructionRounds) + " rounds in one frame; " +
                           std::to_string(destroyObjects.size()) + " objects and " +
                           std::to_string(destroyComponents.size()) + " components wait for the next frame");
  }
  // Destruction leaves dead ids in the order, phase and type lists and just sets orderDirty; all
  // lists are swept here together rather than once per component. Until then a reader of these
  // lists must Resolve each id and expect null.
  if (orderDirty) {
    auto dead = [&](ComponentId id) { return !Resolve(id); };
    std::erase_if(componentOrder, dead);
    for (PhaseList* list : {&fixedStepList, &updateList, &afterUpdateList}) {
      std::erase_if(list->entries, [&](const PhaseList::Entry& entry) { return dead(entry.id); });
    }
    for (std::vector<ComponentId>& list : byType) std::erase_if(list, dead);
    std::erase_if(routineOrder, [&](RoutineId id) { return !routines.Find(id); });
    orderDirty = false;
  }
}

// Afterwards the object is in neither a children list nor a root list, though its scene field
// stays. The caller must follow up with Attach or remove the object.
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
  // Marking costs time in proportion to the subtree on each write, while the poses themselves are
  // worked out later, by World, for the objects somebody reads.
  ++root.changeCount;
  for (ObjectId child : root.children) {
    if (ObjectData* data = Object(child)) MarkMoved(*data);
  }
}

// Brings the cached world pose up to date on demand, ancestors first. A clean flag can be trusted
// without looking upwards because MarkMoved dirties all descendants of whatever moved.
const ObjectData& Engine::Impl::World(ObjectData& data) {
  if (!data.worldDirty) return data;
  if (ObjectData* parent = Object(data.parent)) {
    const ObjectData& up = World(*parent);
    // The local position is scaled, rotated and then shifted by the parent. Under an unrotated
    // parent at (10, 0, 0) with scale 2, local (1, 0, 0) becomes (12, 0, 0).
    data.worldPosition = up.worldPosition + up.worldRotation * Vector3::Scale(up.worldScale, data.localPosition);
    data.worldRotation = up.worldRotation * data.localRotation;
    // Scales multiply axis by axis, so the skew a rotated child would get under an unevenly scaled
    // parent isn't represented.
    data.worldScale = Vector3::Scale(up.worldScale, data.localScale);
  } else {
    data.worldPosition = data.localPosition;
    data.worldRotation = data.localRotation;
    data.worldScale = data.localScale;
  }
  data.worldDirty = false;
  return data;
}

void Engine::Impl::Attach(ObjectId id, ObjectId parentId, int siblingIndex) {
  // `id` must be live and already detached: this only adds to a list, and with no live parent it
  // makes the object a root of its current scene without clearing data->parent, which Detach has
  // done.
  ObjectData* data = Object(id);
  MarkMoved(*data);
  std::vector<ObjectId>* list = nullptr;
  if (ObjectData* parent = Object(parentId)) {
    data->parent = parentId;
    // The scene is stored in each object, so moving under a parent in another scene has to rewrite
    // it for the whole subtree.
    if (parent->scene != data->scene) SetSceneOfSubtree(id, parent->scene);
    list = &parent->children;
  } else if (SceneData* scene = scenes.Find(data->scene)) {
    list = &scene->roots;
  }
  if (!list) return;
  // A negative index or one past the last entry appends. With three siblings, 1 inserts between
  // the first and second, while -1 and 3 both put the object last.
  if (siblingIndex < 0 || siblingIndex >= int(list->size())) {
    list->push_back(id);
  } else {
    list->insert(list->begin() + siblingIndex, id);
  }
}

void Engine::Impl::SetSceneOfSubtree(ObjectId root, SceneId scene) {
  for (ObjectId id : Subtree(root)) Object(id)->scene = scene;
}

// ---- Engine::Impl: components ----

void Engine::Impl::AddComponent(ObjectId owner, Component* component) {
  ObjectData* data = Object(owner);
  // The components table becomes the owner; the object's list holds plain pointers and the other
  // lists hold ids.
  ComponentId id = components.Add(std::unique_ptr<Component>(component));
  component->id_ = id;
  component->owner_ = owner;
  // A component added to an object already marked for destruction inherits the mark, so it is
  // never created or enabled and goes down with the object.
  component->destroying_ = data->destroying;
  component->sequence_ = ++nextSequence;
  data->components.push_back(component);
  componentOrder.push_back(id);
  const ComponentTraits* traits = component->traits_;
  const int order = traits ? traits->executionOrder : 0;
  // Traits say which phases a component takes part in. Without traits nothing is known about it,
  // so it joins all three lists at order 0 and is filed under type number 0.
  if (!traits || traits->fixedStep) fixedStepList.Add(order, id);
  if (!traits || traits->update) updateList.Add(order, id);
  if (!traits || traits->afterUpdate) afterUpdateList.Add(order, id);
  const std::uint32_t typeNumber = traits ? traits->typeNumber : 0;
  if (typeNumber >= byType.size()) byType.resize(typeNumber + 1);
  byType[typeNumber].push_back(id);
  // OnCreate waits when the object is inactive or under construction; for an inactive one,
  // AwakenAndEnable calls it on the first activation.
  if (data->constructing || !data->activeInHierarchy || data->destroying) return;
  component->created_ = true;
  Invoke(component, "OnCreate", [&] { component->OnCreate(); });
  // OnCreate may have destroyed the component, so no member of it is read before this check.
  if (Resolve(id) != component) return;
  data = Object(owner);
  if (data && data->activeInHierarchy && component->enabled_) Enable(component);
}

// onEnabledCalled_ pairs the callbacks, so OnEnabled and OnDisabled strictly alternate. It is set
// before the call, which makes a nested Enable from inside OnEnabled do nothing. Callers check
// enabled_ and the object's active state themselves.
void Engine::Impl::Enable(Component* component) {
  if (component->onEnabledCalled_ || component->destroying_) return;
  component->onEnabledCalled_ = true;
  Invoke(component, "OnEnabled", [&] { component->OnEnabled(); });
  if (Resolve(component->id_) == component && !component->started_) QueueStart(component);
}

// Does nothing unless OnEnabled came before. A component disabled while it waits for OnStart stays
// in the queue; RunStarts passes over it there.
void Engine::Impl::Disable(Component* component) {
  if (!component->onEnabledCalled_) return;
  component->onEnabledCalled_ = false;
  Invoke(component, "OnDisabled", [&] { component->OnDisabled(); });
}

void Engine::Impl::QueueStart(Component* component) {
  // Keeps one queue entry per component, even if it is enabled, disabled and enabled again before
  // the next RunStarts.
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
      // Cleared before the checks below, so a component skipped because it is disabled can be
      // queued again when it is next enabled.
      component->startQueued_ = false;
      if (component->started_ || !component->onEnabledCalled_ || component->destroying_) continue;
      // Set before the call, so an OnStart that throws isn't tried again and the component still
      // takes part in the phase walks.
      component->started_ = true;
      Invoke(component, "OnStart", [&] { component->OnStart(); });
    }
  }
  if (round == kMaxStartRounds && !startQueue.empty()) {
    Log::Warning(kTag, "Starts stopped after " + std::to_string(kMaxStartRounds) + " rounds in one pass; " +
                           std::to_string(startQueue.size()) + " components start in the next");
  }
}

template <class F>
void Engine::Impl::Invoke(Component* component, const char* callback, F&& call) {
  // An exception ends just the one callback: it is logged under the component's type and object
  // name, and the caller's loop goes on with the next component.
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
  list.walking += 1;
  for (const PhaseList::Entry& entry : list.entries) {  // stays put: additions wait for EndWalk
    Component* component = Resolve(entry.id);
    // Checked for each entry at its turn, so a component that an earlier callback of the same walk
    // disabled or destroyed is passed over.
    if (!component || !component->started_ || !component->onEnabledCalled_ || component->destroying_) continue;
    Invoke(component, name, [&] { (component->*callback)(); });
  }
  list.EndWalk();
}

void Engine::Impl::ForEachEnabled(const std::function<void(Component*)>& call, const char* name) {
  // Walks a copy because `call` may add components; those added meanwhile are not visited. Unlike
  // ForEachStarted this goes in the order components were added, ignores executionOrder and
  // doesn't require OnStart to have run.
  std::vector<ComponentId> snapshot = componentOrder;
  for (ComponentId id : snapshot) {
    Component* component = Resolve(id);
    if (!component || !component->onEnabledCalled_ || component->destroying_) continue;
    Invoke(component, name, [&] { call(component); });
  }
}

// ---- Component ----

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(owner_) : nullptr;
  // On an inactive object only the flag changes, and AwakenAndEnable reads it when the object is
  // activated. Otherwise the callback runs before this returns.
  if (!data || !created_ || !data->activeInHierarchy || data->constructing) return;
  if (enabled) {
    impl->Enable(this);
  } else {
    impl->Disable(this);
  }
}

// Reads the callback state rather than enabled_, so it is already true inside OnEnabled and
// already false inside OnDisabled.
bool Component::isActiveAndEnabled() const { return onEnabledCalled_ && !destroying_; }

std::string Component::typeName() const { return TypeName(typeid(*this)); }

// ---- SceneObject ----

SceneObject SceneObject::Create(std::string name) {
  Engine& engine = Engine::Get();
  Scene scene = engine.activeScene();
  // An object needs a scene whose root list can hold it. The fallback scene is made active so that
  // objects created later share it.
  if (!scene) {
    scene = engine.CreateScene("Untitled");
    engine.SetActiveScene(scene);
  }
  return SceneObject(engine.impl().CreateObject(std::move(name), scene.id()));
}

// Deferred: the handle keeps resolving and OnDestroyed waits for ProcessDestruction, but the
// subtree is flagged at once. Destroying a child of an object already queued is thus a no-op.
void SceneObject::Destroy(SceneObject object) {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(object.id_) : nullptr;
  if (!data || data->destroying) return;
  impl->MarkDestroying(object.id_);
  impl->destroyObjects.push_back(object.id_);
}

void SceneObject::Destroy(Component* component) {
  Engine::Impl* impl = CurrentImpl();
  if (!impl || !component || impl->Resolve(component->id()) != component || component->isDestroying()) return;
  component->destroying_ = true;
  impl->destroyComponents.push_back(component->id());
}

// Runs the callbacks and removes the tree before returning. An object already queued by Destroy
// may be passed too; its queued id then resolves to nothing and is skipped.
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
  std::vector<SceneId> order = impl->sceneOrder;
  order.push_back(impl->engine.survivorsScene().id());
  for (SceneId sceneId : order) {
    SceneData* scene = impl->scenes.Find(sceneId);
    if (!scene || !scene->loaded) continue;
    // This loops over the live root list, so `visit` must not create, destroy or reparent objects.
    for (ObjectId root : scene->roots) {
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
    // The handle turns true on the first match, and that is what stops the walk.
    return bool(found);
  });
  return found;
}
}  // namespace

// Compares whole names, so a path with "/" isn't split up here. Inactive objects are not found,
// while one waiting for destruction still is. The cost grows with the number of objects walked.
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
    return false;
  });
  return found;
}

// Stays true for an object queued by Destroy until it is really removed; isDestroying tells the
// two apart.
SceneObject::operator bool() const { return Data(id_) != nullptr; }
bool SceneObject::isDestroying() const {
  ObjectData* data = Data(id_);
  return data && data->destroying;
}
// The reference points into the object's record, so copy the string if it must outlast a rename or
// the object.
const std::string& SceneObject::name() const {
  ObjectData* data = Data(id_);
  return data ? data->name : EmptyString();
}
void SceneObject::setName(std::string name) {
  if (ObjectData* data = Data(id_)) data->name = std::move(name);
}
const std::string& SceneObject::tag() const {
  ObjectData* data = Data(id_);
  return data ? data->tag : EmptyString();
}
void SceneObject::setTag(std::string tag) {
  if (ObjectData* data = Data(id_)) data->tag = std::move(tag);
}
int SceneObject::layer() const {
  ObjectData* data = Data(id_);
  return data ? data->layer : 0;
}
void SceneObject::setLayer(int layer) {
  ObjectData* data = Data(id_);
  if (!data) return;
  // An out-of-range layer is refused and the old one kept, rather than clamped.
  if (layer < 0 || layer > 31) {
    Log::Error(kTag, "A layer is a number from 0 to 31, not " + std::to_string(layer) + " (" + data->name + ")");
    return;
  }
  CountPoseWrite();
  data->layer = layer;
}
bool SceneObject::activeSelf() const {
  ObjectData* data = Data(id_);
  return data && data->activeSelf;
}
bool SceneObject::activeInHierarchy() const {
  ObjectData* data = Data(id_);
  return data && data->activeInHierarchy;
}
// Changes just this object's own setting. Under an inactive parent that has no visible effect yet;
// otherwise the callbacks of the whole affected subtree run before this returns.
void SceneObject::SetActive(bool active) {
  ObjectData* data = Data(id_);
  if (!data || data->activeSelf == active) return;
  data->activeSelf = active;
  CurrentImpl()->UpdateActivation(id_);
}
Scene SceneObject::scene() const {
  ObjectData* data = Data(id_);
  return data ? Scene(data->scene) : Scene();
}

std::uint64_t detail::PoseWriteCount() {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->poseWrites : 0;
}

// ---- Transform ----

Transform::operator bool() const { return Data(id_) != nullptr; }
// Transform and SceneObject are two views of the same ObjectId, so converting costs nothing and
// both go dead together.
SceneObject Transform::sceneObject() const { return SceneObject(id_); }

Vector3 Transform::localPosition() const {
  ObjectData* data = Data(id_);
  return data ? data->localPosition : Vector3{};
}
void Transform::setLocalPosition(Vector3 position) {
  CountPoseWrite();
  if (ObjectData* data = Data(id_)) {
    data->localPosition = position;
    CurrentImpl()->MarkMoved(*data);
  }
}
Quaternion Transform::localRotation() const {
  ObjectData* data = Data(id_);
  return data ? data->localRotation : Quaternion{};
}
void Transform::setLocalRotation(Quaternion rotation) {
  CountPoseWrite();
  if (ObjectData* data = Data(id_)) {
    // Stored at unit length because World multiplies rotations down the tree, where length errors
    // would build up with depth.
    data->localRotation = rotation.normalized();
    CurrentImpl()->MarkMoved(*data);
  }
}
Vector3 Transform::localScale() const {
  ObjectData* data = Data(id_);
  return data ? data->localScale : Vector3::one();
}
void Transform::setLocalScale(Vector3 scale) {
  CountPoseWrite();
  if (ObjectData* data = Data(id_)) {
    data->localScale = scale;
    CurrentImpl()->MarkMoved(*data);
  }
}

Vector3 Transform::position() const {
  ObjectData* data = Data(id_);
  return data ? CurrentImpl()->World(*data).worldPosition : Vector3{};
}
void Transform::setPosition(Vector3 position) {
  CountPoseWrite();
  ObjectData* data = Data(id_);
  if (!data) return;
  Transform up(data->parent);
  // Turns the world position into the parent's space: under an unrotated parent at (10, 0, 0) with
  // scale 2, world (12, 0, 0) is stored as (1, 0, 0). On an axis where the parent's scale is 0 the
  // stored value is 0.
  data->localPosition = up ? up.InverseTransformPoint(position) : position;
  CurrentImpl()->MarkMoved(*data);
}
Quaternion Transform::rotation() const {
  ObjectData* data = Data(id_);
  return data ? CurrentImpl()->World(*data).worldRotation : Quaternion{};
}
void Transform::setRotation(Quaternion rotation) {
  CountPoseWrite();
  ObjectData* data = Data(id_);
  if (!data) return;
  Transform up(data->parent);
  // World computes parent * local, so the local rotation is the parent's inverse times the world
  // one; the order matters because quaternion products don't commute.
  data->localRotation = (up ? up.rotation().inverse() * rotation : rotation).normalized();
  CurrentImpl()->MarkMoved(*data);
}
Vector3 Transform::lossyScale() const {
  ObjectData* data = Data(id_);
  return data ? CurrentImpl()->World(*data).worldScale : Vector3::one();
}
// Rises when this object or an ancestor is moved. Compare it for inequality only, as one call may
// add more than one: SetPositionAndRotation adds two.
std::uint64_t Transform::changeCount() const {
  ObjectData* data = Data(id_);
  return data ? data->changeCount : 0;
}
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  setPosition(position);
  setRotation(rotation);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint in reverse order: shift, rotation, then scale. An axis with world scale
  // 0 can't be recovered and comes back as 0.
  return SafeDivide(rotation().inverse() * (world - position()), lossyScale());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  // A target closer than a millionth of a unit (1e-12 is the squared distance) gives no usable
  // direction, so the rotation stays as it is.
  if (direction.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform Transform::parent() const {
  ObjectData* data = Data(id_);
  return data ? Transform(data->parent) : Transform();
}

void Transform::SetParent(Transform newParent, bool worldPositionStays) {
  CountPoseWrite();
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(id_) : nullptr;
  if (!data || data->parent == newParent.id_) return;
  // IsChildOf also counts the object itself, so this refuses self-parenting as well as cycles,
  // either of which would make the recursive walks endless.
  if (newParent && newParent.IsChildOf(*this)) {
    Log::Error(kTag, "Cannot make " + data->name + " a child of its own descendant " + newParent.sceneObject().name());
    return;
  }
  // The world pose must be read before Detach and Attach, since afterwards it would be computed
  // from the new parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  impl->Detach(id_);
  impl->Attach(id_, newParent.id_);
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    // Position and rotation go through their setters, but world scale has none, so it is divided
    // out here: world scale 2 under a parent of scale 4 becomes local 0.5.
    data->localScale = newParent ? SafeDivide(worldScale, newParent.lossyScale()) : worldScale;
    impl->MarkMoved(*data);
  }
  // The new parent may differ in activity from the old one, so the subtree may be enabled or
  // disabled by the move.
  impl->UpdateActivation(id_);
}

Transform Transform::root() const {
  Transform at = *this;
  while (at && at.parent()) at = at.parent();
  return at;
}

int Transform::childCount() const {
  ObjectData* data = Data(id_);
  return data ? int(data->children.size()) : 0;
}

Transform Transform::GetChild(int index) const {
  ObjectData* data = Data(id_);
  if (!data || index < 0 || index >= int(data->children.size())) return {};
  return Transform(data->children[std::size_t(index)]);
}

namespace {
// Sibling order lives in the parent's children or, for a root, in the scene's roots; this picks
// the list that holds the object.
std::vector<ObjectId>* SiblingList(Engine::Impl& impl, ObjectData& data) {
  if (ObjectData* parent = impl.Object(data.parent)) return &parent->children;
  if (SceneData* scene = impl.scenes.Find(data.scene)) return &scene->roots;
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(id_) : nullptr;
  std::vector<ObjectId>* list = data ? SiblingList(*impl, *data) : nullptr;
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), id_);
  // A dead handle also yields 0, so the result alone doesn't prove that the object is first.
  return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(id_) : nullptr;
  std::vector<ObjectId>* list = data ? SiblingList(*impl, *data) : nullptr;
  if (!list) return;
  // The object is taken out first, so the index counts positions among the others: moving A to 1
  // in A, B, C gives B, A, C. Clamping to the shortened list makes a too large index mean last.
  std::erase(*list, id_);
  index = std::clamp(index, 0, int(list->size()));
  list->insert(list->begin() + index, id_);
}

// The number merely has to exceed the list's size; SetSiblingIndex clamps it to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one child per path step and takes the first child with that name without backtracking:
// with two children called "Gun", "Gun/Barrel" searches only the first. Inactive children are
// found too, unlike with SceneObject::Find.
Transform Transform::Find(std::string_view nameOrPath) const {
  Transform at = *this;
  while (!nameOrPath.empty() && at) {
    std::size_t slash = nameOrPath.find('/');
    std::string_view name = nameOrPath.substr(0, slash);
    Transform next;
    for (int i = 0, n = at.childCount(); i < n; ++i) {
      if (at.GetChild(i).sceneObject().name() == name) {
        next = at.GetChild(i);
        break;
      }
    }
    at = next;
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  }
  // An empty path takes no step and would yield the object itself, which is reported as not found.
  return at == *this ? Transform() : at;
}

// True for the object itself too, which SetParent relies on.
bool Transform::IsChildOf(Transform ancestor) const {
  for (Transform at = *this; at; at = at.parent()) {
    if (at == ancestor) return true;
  }
  return false;
}

// Takes child 0 each time because SetParent removes it from the list; an index counting upwards
// would skip every second child. The children become roots of their scene in the same order.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0).SetParent(Transform());
}

// ---- Scene ----

namespace {
SceneData* SceneDataOf(SceneId id) {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->scenes.Find(id) : nullptr;
}
}  // namespace

bool Scene::IsValid() const { return SceneDataOf(id_) != nullptr; }
const std::string& Scene::name() const {
  SceneData* data = SceneDataOf(id_);
  return data ? data->name : EmptyString();
}
const std::string& Scene::path() const {
  SceneData* data = SceneDataOf(id_);
  return data ? data->path : EmptyString();
}
int Scene::buildIndex() const {
  SceneData* data = SceneDataOf(id_);
  return data ? data->buildIndex : -1;
}
bool Scene::isLoaded() const {
  SceneData* data = SceneDataOf(id_);
  return data && data->loaded;
}
// Returns a list of its own, inactive roots included, so the caller may create or destroy roots
// while looping over it.
std::vector<SceneObject> Scene::GetRootObjects() const {
  std::vector<SceneObject> roots;
  if (SceneData* data = SceneDataOf(id_)) {
    for (ObjectId id : data->roots) roots.emplace_back(id);
  }
  return roots;
}
int Scene::rootCount() const {
  SceneData* data = SceneDataOf(id_);
  return data ? int(data->roots.size()) : 0;
}

}  // namespace engine
