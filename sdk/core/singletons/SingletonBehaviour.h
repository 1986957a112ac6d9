#pragma once
// Toskel::SingletonBehaviour<T>: a process-wide scene component, found or made on first use.
//
//   class TimeoutManager : public Toskel::SingletonBehaviour<TimeoutManager> { ... };
//   if (TimeoutManager* manager = TimeoutManager::Instance()) manager->Create(...);
//
// The first read of Instance fixes the result for the rest of the process (until
// SingletonRegistry::Reset):
//   - after the application began to quit, or after a component of the type was destroyed: none,
//     with the warning "<T> has already destroyed, returning null." on the engine log;
//   - else the first active component of type T in the loaded scenes (not marked to survive scene
//     loads: whoever made it decides);
//   - else a new object named "[<T>]" with a T component, marked to survive scene loads. Its OnCreate
//     runs after it is fixed, so OnCreate may read Instance.
// Later reads give that result again; once the component is destroyed they give null. What was
// fixed (and the shutting-down flag) under an engine is forgotten when that engine is destroyed,
// so each test's engine starts with none.
//
// T derives from SingletonBehaviour<T> and is default-constructible. A class that overrides
// OnAppQuit or OnDestroyed calls this base's version at its end.

#include "platform/engine/Component.h"
#include "sdk/core/singletons/detail/SceneInstance.h"

namespace QuillmoorGames::Toskel {

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  static T* Instance() { return detail::SceneInstance<T>::Get(); }

 protected:
  void OnAppQuit() override { detail::SceneInstance<T>::MarkShuttingDown(); }
  void OnDestroyed() override { detail::SceneInstance<T>::MarkShuttingDown(); }
};

}  // namespace QuillmoorGames::Toskel
