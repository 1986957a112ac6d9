#pragma once
// The per-type instance behind SingletonBehaviour<T> and AsyncSingletonBehaviour<T>: found or
// made on the first read of Instance and fixed for good (also when it is none), kept as a liveness
// handle so that a read after the component was destroyed gives null, never a dangling pointer.

#include <atomic>
#include <mutex>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/singletons/SingletonRegistry.h"

namespace QuillmoorGames::Toskel::detail {

template <class T>
class SceneInstance {
 public:
  static T* Get() {
    State& state = GetState();
    // Recursive: the component made here may read Instance again while it wakes up.
    std::lock_guard lock(state.mutex);
    if (!state.fixed) GetInstance(state);
    return state.instance.get();
  }

  // Set by the quit and destroy handlers of any component of the type.
  static void MarkShuttingDown() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    engine::Engine* engine = engine::Engine::Current();
    state.shuttingDown = true;
    state.shuttingDownUnder = engine;
    if (engine) SingletonRegistry::WatchEngine(*engine);
  }

 private:
  struct State {
    static constexpr bool kOutlivesReset = true;  // cleared in place: an engine's end may reach it at any time

    void Clear() {
      std::lock_guard lock(mutex);
      fixed = false;
      instance.reset();
      fixedUnder = nullptr;
      shuttingDown = false;
      shuttingDownUnder = nullptr;
    }

    std::recursive_mutex mutex;
    bool fixed = false;
    engine::Ref<T> instance;
    const engine::Engine* fixedUnder = nullptr;
    bool shuttingDown = false;
    const engine::Engine* shuttingDownUnder = nullptr;
  };

  static void MarkFixed(State& state, engine::Engine* engine) {
    state.fixed = true;
    state.fixedUnder = engine;
    if (engine) SingletonRegistry::WatchEngine(*engine);
  }

  // Runs once per fixing: the lookup, or the warning, or the new object.
  static void GetInstance(State& state) {
    const std::string name = SimpleTypeName(typeid(T));
    engine::Engine* engine = engine::Engine::Current();
    // Objects made while the app quits would outlive it; a read then gives none as after a destroy.
    if (state.shuttingDown || (engine && engine->isQuitting())) {
      engine::Log::Warning({}, name + " has already destroyed, returning null.");
      MarkFixed(state, engine);
      return;
    }
    if (!engine) {
      // No scenes to look in or make an object in: nothing is fixed, a later read tries again.
      engine::Log::Error({}, name + " instance was read without an engine, returning null.");
      return;
    }
    MarkFixed(state, engine);
    for (T* found : engine->FindAllOfType<T>()) {
      if (found->isDestroying()) continue;
      state.instance = found;
      return;
    }
    // Built as one batch so the component wakes up only once it is the fixed instance.
    engine->BeginConstruction();
    engine::SceneObject object = engine::SceneObject::Create("[" + name + "]");
    state.instance = object.AddComponent<T>();
    engine->KeepAcrossLoads(object);
    engine->EndConstruction();
  }

  static State& GetState() {
    static const bool watching = (SingletonRegistry::RegisterScene(&ForgetEngine), true);
    (void)watching;
    return ClassState<State>::Get();
  }

  static void ForgetEngine(const engine::Engine& gone) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (state.fixedUnder == &gone) {
      state.fixed = false;
      state.instance.reset();
      state.fixedUnder = nullptr;
    }
    if (state.shuttingDownUnder == &gone) {
      state.shuttingDown = false;
      state.shuttingDownUnder = nullptr;
    }
  }
};

}  // namespace QuillmoorGames::Toskel::detail
