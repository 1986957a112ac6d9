#pragma once
// The one place every process-wide instance of Singleton, AsyncSingleton, SingletonBehaviour and
// AsyncSingletonBehaviour, and every other class-level state (ClassState.h), is kept, so that it
// can be let go of as a whole.
//
//   Toskel::SingletonRegistry::Reset();   // the app at shutdown; every test at its start
//
// Reset destroys the plain instances (newest type first) and makes the scene singletons forget
// the component they fixed and their shutting-down flag; the components themselves belong to the
// engine. The next read of any Instance starts over.
//
// Scene singletons also forget, by themselves, what they learnt under an engine when that engine
// is destroyed: a handle into a dead engine never names a component of the next one.

namespace engine {
class Engine;
}

namespace QuillmoorGames::Toskel {

template <class>
class ClassState;

class SingletonRegistry {
 public:
  static void Reset();

  // Internal: scene singleton types register how to forget what they learnt under one engine.
  static void RegisterScene(void (*forgetEngine)(const engine::Engine&));
  // Internal: makes sure the scene singletons hear of the destruction of `engine`. Main thread.
  static void WatchEngine(engine::Engine& engine);

 private:
  template <class>
  friend class ClassState;
  // Each class-level state registers how to let go of it, once.
  static void Register(void (*reset)());
};

}  // namespace QuillmoorGames::Toskel
