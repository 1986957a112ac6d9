#pragma once
// Utilities::SingletonBehaviour<T>: the base of the game's managers, one scene component per type
// found or made on first use.
//
//   class ObjectPool : public Utilities::SingletonBehaviour<ObjectPool> { ... };
//   if (ObjectPool* pool = ObjectPool::Instance()) pool->Spawn(...);
//
// The first read of Instance fixes the result for the rest of the engine's life:
//   - after the application began to quit, or after the quit or destroy handler of a component of
//     the type ran: none, with the warning
//     "[Singleton] Instance '<T>' already destroyed. Returning null.";
//   - else the first active component of type T in the loaded scenes that is not being destroyed;
//   - else a new object "<T> (singleton)" with a T component, kept across scene loads.
// The fixed instance is held as a handle: once that component is destroyed, Instance gives none
// (never a dangling component) and it is not looked up again.
//
// State is kept per engine and forgotten with it, so every test's engine starts open. A deriving
// class that overrides OnAppQuit or OnDestroyed replaces the base's handler (and so leaves the
// shutting-down mark unset) unless it calls it.

#include <mutex>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Log.h"

namespace Utilities {

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  // None without an engine (nothing is fixed then).
  static T* Instance() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return nullptr;
    State& state = engine::EngineLocal<State>::Get(*current);
    std::lock_guard lock(state.mutex);  // recursive: the new component may read Instance as it wakes
    if (!state.fixed) CreateSingleton(state, *current);
    return state.instance.get();
  }

 protected:
  void OnAppQuit() override { MarkShuttingDown(); }
  void OnDestroyed() override { MarkShuttingDown(); }

 private:
  struct State {
    std::recursive_mutex mutex;
    bool fixed = false;
    bool shuttingDown = false;
    engine::Ref<T> instance;
  };

  static void MarkShuttingDown() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return;
    State& state = engine::EngineLocal<State>::Get(*current);
    std::lock_guard lock(state.mutex);
    state.shuttingDown = true;
  }

  static void CreateSingleton(State& state, engine::Engine& current) {
    state.fixed = true;
    const std::string name = engine::SimpleTypeName<T>();
    if (state.shuttingDown || current.isQuitting()) {
      engine::Log::Warning({}, "[Singleton] Instance '" + name + "' already destroyed. Returning null.");
      return;
    }
    for (T* found : current.FindAllOfType<T>()) {
      if (found->isDestroying() || found->sceneObject().isDestroying()) continue;
      state.instance = found;
      return;
    }
    // One batch, so the component wakes up only once it is the fixed instance.
    current.BeginConstruction();
    engine::SceneObject object = engine::SceneObject::Create(name + " (singleton)");
    state.instance = object.AddComponent<T>();
    current.KeepAcrossLoads(object);
    current.EndConstruction();
  }
};

}  // namespace Utilities
