#pragma once
// The one place every process-wide instance of Singleton, AsyncSingleton, SingletonBehaviour and
// AsyncSingletonBehaviour is kept, so that it can be let go of as a whole.
//
//   Toskel::SingletonRegistry::Reset();   // the app at shutdown; every test at its start
//
// Reset destroys the plain instances (newest type first) and makes the scene singletons forget
// the component they fixed and their shutting-down flag; the components themselves belong to the
// engine. The next read of any Instance starts over.

namespace QuillmoorGames::Toskel {

class SingletonRegistry {
 public:
  static void Reset();

  // Internal: each singleton type registers how to forget its instance, once.
  static void Register(void (*reset)());
};

}  // namespace QuillmoorGames::Toskel
