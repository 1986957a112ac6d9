#pragma once
// The global save event and the phone's back key.
//
//   engine::ScopedConnection saving = GlobalEventsManager::Save().Subscribe([this] { store.Save(); });
//
//   GlobalEventsManager::SetActiveUI("UpdateRequiredPopup");        // this screen owns the back key
//   engine::ScopedConnection back = GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Connect(
//       [this](const std::optional<std::string>& activeUi) { if (activeUi == "UpdateRequiredPopup") Close(); });
//
// Save is raised on every change of PauseStateManager::Paused, in either direction, and when the
// application quits. Each frame in which the back key (Escape) went down, the back-key event is raised
// with the name of the UI that owns the key now (none when no UI does). The manager lives on the
// scene object "Global Events Manager", made by the load-time hook before the first scene; its log
// lines go to the logger named after that object.

#include <optional>
#include <string>

#include "platform/base/Signal.h"
#include "sdk/core/singletons/SingletonBehaviour.h"
#include "sdk/core/utilities/GameEvent.h"

namespace QuillmoorGames::Toskel::Managers {

class GlobalEventsManager : public SingletonBehaviour<GlobalEventsManager> {
 public:
  using BackButtonEvent = engine::Signal<void(const std::optional<std::string>& activeUi)>;

  // Class-level events.
  static Utilities::GameEvent& Save();
  static engine::Sink<void(const std::optional<std::string>& activeUi)> OnSystemBackButtonClickedOnAndroid();

  // The name of the UI that owns the back key, kept on the instance (none without one). Setting it
  // logs Debug "Active UI is <name>", or "There is no active UI." for none.
  static std::optional<std::string> ActiveUI();
  static void SetActiveUI(std::optional<std::string> activeUi);

  // Whether the back key went down this frame.
  bool isBackButtonPressed() const { return isBackButtonPressed_; }

  // Load-time hook before the first scene: makes "Global Events Manager", kept across scene loads.
  static void Inject();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnAppQuit() override;
  void OnDestroyed() override;

 private:
  void OnPausedChanged(bool init, const bool& paused);

  std::optional<std::string> activeUi_;
  bool isBackButtonPressed_ = false;
};

}  // namespace QuillmoorGames::Toskel::Managers
