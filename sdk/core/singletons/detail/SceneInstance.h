#pragma once
// The per-type instance behind SingletonBehaviour<T> and AsyncSingletonBehaviour<T>: found or
// made on the first read of Instance and fixed for good (also when it is none), kept as a liveness
// handle so that a read after the component was destroyed gives null, never a dangling pointer.

#include <atomic>
#include <mutex>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/singletons/SingletonRegistry.h"

namespace QuillmoorGames::Toskel::detail {

template <class T>
class SceneInstance {
 public:
  static T* Get() {
    State& state = GetState();
    // Recursive: the component made here may read Instance again while it wakes up.
    std::lock_guard lock(state.mutex);
    if (!state.fixed) Fix(state);
    return state.instance.get();
  }

  // Set by the quit and destroy handlers of any component of the type.
  static void MarkShuttingDown() { GetState().shuttingDown.store(true); }

 private:
  struct State {
    std::recursive_mutex mutex;
    bool fixed = false;
    engine::Ref<T> instance;
    std::atomic<bool> shuttingDown{false};
  };

  static void Fix(State& state) {
    const std::string name = SimpleTypeName(typeid(T));
    // Objects made while the app quits would outlive it; a read then gives none as after a destroy.
    if (state.shuttingDown.load() || engine::Application::isQuitting()) {
      engine::Log::Warning({}, name + " has already destroyed, returning null.");
      state.fixed = true;
      return;
    }
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
      // No scenes to look in or make an object in: nothing is fixed, a later read tries again.
      engine::Log::Error({}, name + " instance was read without an engine, returning null.");
      return;
    }
    for (T* found : engine->FindObjectsOfType<T>()) {
      if (found->isDestroying()) continue;
      state.instance = found;
      state.fixed = true;
      return;
    }
    // Built as one batch so the component wakes up only once it is the fixed instance.
    engine->BeginConstruction();
    engine::GameObject object = engine::GameObject::Create("[" + name + "]");
    state.instance = object.AddComponent<T>();
    state.fixed = true;
    engine->DontDestroyOnLoad(object);
    engine->EndConstruction();
  }

  static State& GetState() {
    static State* state = [] {
      auto* made = new State;  // never destroyed, as the registry's own state
      SingletonRegistry::Register(&Reset);
      return made;
    }();
    return *state;
  }

  static void Reset() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.fixed = false;
    state.instance.reset();
    state.shuttingDown.store(false);
  }
};

}  // namespace QuillmoorGames::Toskel::detail
