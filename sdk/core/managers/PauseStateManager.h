#pragma once
// The application's pause state as an observable value: true while the application is paused or
// has lost focus, false otherwise.
//
//   engine::ScopedConnection watch = PauseStateManager::Paused().Subscribe(
//       [](bool init, const bool& paused) { if (!init) Mute(paused); });
//
// On focus loss or pause, Paused takes the answer of the external pause-state getter (the start-up
// hook sets one that always answers true, and that is also the getter until then); on focus gain
// or resume it becomes false. Subscribers hear only changes (Toskel::Subject).

#include <functional>

#include "sdk/core/Subject.h"
#include "sdk/core/singletons/SingletonBehaviour.h"

namespace QuillmoorGames::Toskel::Managers {

class PauseStateManager : public SingletonBehaviour<PauseStateManager> {
 public:
  // Class-level, false until the application first pauses or loses focus.
  static Subject<bool>& Paused();

  // Replaces the getter; an empty one is refused with std::invalid_argument ("You cannot set a null
  // external pause state getter", parameter "externalPauseStateGetter") and the old one stays.
  void SetExternalPauseStateGetter(std::function<bool()> externalPauseStateGetter);

  // Load-time hook after the first scene: makes the manager and sets the always-true getter.
  static void Inject();

 protected:
  void OnAppFocus(bool focused) override;
  void OnAppPause(bool paused) override;

 private:
  std::function<bool()> externalPauseStateGetter_ = [] { return true; };
};

}  // namespace QuillmoorGames::Toskel::Managers
