#pragma once
// The engine's private tables: slots of objects, components, routines and scenes, and the walks
// over them. Only the engine's .cpp files include this.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/detail/SystemTable.h"

namespace engine {

struct ObjectData {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroying = false;
  bool constructing = false;  // made inside a construction batch that has not ended
  SceneId scene;
  ObjectId parent;
  std::vector<ObjectId> children;
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::one();
  // The world pose, valid while !worldDirty. A dirty object's descendants are all dirty too.
  Vector3 worldPosition;
  Quaternion worldRotation;
  Vector3 worldScale = Vector3::one();
  bool worldDirty = true;
  std::uint64_t changeCount = 0;
  std::vector<Component*> components;
};

struct SceneData {
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool loaded = true;
  std::vector<ObjectId> roots;
};

struct RoutineData {
  Routine::Handle handle;
  ComponentId host;
  bool running = false;        // inside resume() right now
  bool stopRequested = false;  // stopped while running: ends at its next wait
  std::vector<RoutineId> waiters;
};

template <class T, class Tag>
class SlotTable {
 public:
  T* Find(Id<Tag> id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.value.get() : nullptr;
  }
  Id<Tag> Add(std::unique_ptr<T> value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = std::uint32_t(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.generation = detail::NextGeneration();
    slot.value = std::move(value);
    return {index, slot.generation};
  }
  // Frees the slot; ids of it read as dead from now on. Gives the value back to be dropped by the caller.
  std::unique_ptr<T> Remove(Id<Tag> id) {
    if (!Find(id)) return nullptr;
    Slot& slot = slots_[id.index];
    std::unique_ptr<T> value = std::move(slot.value);
    slot.generation = 0;
    free_.push_back(id.index);
    return value;
  }
  std::size_t size() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    std::uint32_t generation = 0;  // 0: free
    std::unique_ptr<T> value;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// The components called in one step, by execution order and then creation. Added during a walk,
// they join after it; the destroyed leave at the destruction point.
struct PhaseList {
  struct Entry {
    int order;
    ComponentId id;
  };
  std::vector<Entry> entries;
  std::vector<Entry> added;
  int walking = 0;

  void Add(int order, ComponentId id) {
    if (walking > 0) {
      added.push_back({order, id});
      return;
    }
    auto at = std::upper_bound(entries.begin(), entries.end(), order,
                               [](int value, const Entry& entry) { return value < entry.order; });
    entries.insert(at, {order, id});
  }
  void EndWalk() {
    if (--walking > 0) return;
    for (const Entry& entry : std::exchange(added, {})) Add(entry.order, entry.id);
  }
};

struct Engine::Impl {
  explicit Impl(Engine& owner) : engine(owner) {}

  Engine& engine;
  SlotTable<ObjectData, ObjectTag> objects;
  SlotTable<Component, ComponentTag> components;
  SlotTable<RoutineData, RoutineTag> routines;
  SlotTable<SceneData, SceneTag> scenes;
  std::vector<ComponentId> componentOrder;  // creation order; compacted at the destruction point
  PhaseList fixedStepList;
  PhaseList updateList;
  PhaseList afterUpdateList;
  PhaseList guiPassList;
  std::vector<std::vector<ComponentId>> byType;  // by type number (0: type not known), creation order
  std::uint64_t nextSequence = 0;
  std::vector<RoutineId> routineOrder;
  std::vector<SceneId> sceneOrder;
  std::vector<ComponentId> startQueue;
  std::vector<ObjectId> destroyObjects;
  // Destroys waiting for game time: a min-heap on `due` (DelayedDestroy's operator<).
  struct DelayedDestroy {
    double due = 0;
    std::uint64_t order = 0;
    ObjectId object;
    friend bool operator<(const DelayedDestroy& a, const DelayedDestroy& b) {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  std::vector<DelayedDestroy> delayedDestroys;
  std::uint64_t nextDelayedDestroy = 0;
  std::vector<ComponentId> destroyComponents;
  std::vector<ObjectId> constructed;
  int constructionDepth = 0;
  std::shared_ptr<detail::SystemTable> systems = std::make_shared<detail::SystemTable>();
  std::vector<SystemHandle> ownSystems;   // the engine's passes of the component callbacks and routines
  std::shared_ptr<void> services;         // the EngineLocal objects, destroyed with the engine
  std::vector<RoutineId> runningStack;  // routines being resumed, innermost last
  bool orderDirty = false;
  std::uint64_t poseWrites = 0;  // transform, parent and layer writes, for systems that mirror poses

  ObjectData* Object(ObjectId id) const { return objects.Find(id); }
  Component* Resolve(ComponentId id) const { return components.Find(id); }

  // Objects.
  ObjectId CreateObject(std::string name, SceneId scene);
  std::vector<ObjectId> Subtree(ObjectId root) const;  // pre-order, root first
  void UpdateActivation(ObjectId root);
  void AwakenAndEnable(ObjectId id);
  void DisableComponents(ObjectId id);
  void MarkDestroying(ObjectId root);
  void DestroyObjectNow(ObjectId root);
  void DestroyComponentNow(Component* component);
  void ProcessDestruction();
  // Hands the delayed destroys whose time has come to Destroy().
  void QueueDueDestroys();
  // A child moved out of a dying hierarchy: it and its subtree live on.
  void Rescue(ObjectId id);
  // Whether `id` or one of its ancestors is marked as being destroyed.
  bool UnderDestroying(ObjectId id) const;
  void Detach(ObjectId id);                     // from parent or scene roots
  void Attach(ObjectId id, ObjectId parent, int siblingIndex = -1);  // parent invalid: root of its scene
  void SetSceneOfSubtree(ObjectId root, SceneId scene);
  // The world pose may have changed: the subtree's caches go dirty and their counters up.
  void MarkMoved(ObjectData& root);
  // Brings the cached world pose up to date (its ancestors' first) and gives it.
  const ObjectData& World(ObjectData& data);

  // Components.
  void AddComponent(ObjectId owner, Component* component);
  void Enable(Component* component);
  void Disable(Component* component);
  void QueueStart(Component* component);
  void RunStarts();
  template <class F>
  void Invoke(Component* component, const char* callback, F&& call);
  void ForEachStarted(PhaseList& list, void (Component::*callback)(), const char* name);
  void ForEachEnabled(const std::function<void(Component*)>& call, const char* name);

  // Routines.
  RoutineHandle StartRoutine(Component* host, Routine routine);
  void Resume(RoutineId id);
  void Finish(RoutineId id);
  void Stop(RoutineId id);
  void StopAllOf(Component* host);
  void RunRoutines(WaitKind pass);

  // Systems.
  void RunStage(FrameStage stage);
};

// The tables of the engine whose frame runs (Engine::Current()), or null: what the handles read.
inline Engine::Impl* CurrentImpl() {
  Engine* engine = Engine::Current();
  return engine ? &engine->impl() : nullptr;
}
// Every write that can move an object or change its layer counts here (PoseWrites.h).
inline void CountPoseWrite() {
  if (Engine::Impl* impl = CurrentImpl()) ++impl->poseWrites;
}
inline ObjectData* ObjectOf(ObjectId id) {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->Object(id) : nullptr;
}
// What a dead handle's name reads as.
inline const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

namespace detail {
// The engine's own services, made by the engine's constructor in this order.
void StartTasks(Engine& engine);
void StartSceneLoading(Engine& engine);
}  // namespace detail

}  // namespace engine
