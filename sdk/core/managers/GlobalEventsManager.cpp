/*
 * Turns pause changes, quitting and the Escape key into two class-level events. The events sit in
 * class state apart from the component, while the active UI name and the key flag belong to the
 * instance. Creation subscribes to the pause state and destruction unsubscribes, and the per-frame
 * update reads the key and passes the active name on to the listeners.
 */
#include "sdk/core/managers/GlobalEventsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel::Managers {
namespace {

namespace Log = QuillmoorGames::Utilities::Extensions;

// Kept outside the component so that getting at either event does not need an instance.
struct GlobalEvents {
  Utilities::GameEvent save;
  GlobalEventsManager::BackButtonEvent backButton;
};

GlobalEvents& Events() { return ClassState<GlobalEvents>::Get(); }

}  // namespace

Utilities::GameEvent& GlobalEventsManager::Save() { return Events().save; }

engine::Sink<void(const std::optional<std::string>& activeUi)> GlobalEventsManager::OnSystemBackButtonClickedOnAndroid() {
  return Events().backButton;
}

std::optional<std::string> GlobalEventsManager::ActiveUI() {
  GlobalEventsManager* manager = Instance();
  return manager ? manager->activeUi_ : std::nullopt;
}

void GlobalEventsManager::SetActiveUI(std::optional<std::string> activeUi) {
  GlobalEventsManager* manager = Instance();
  if (!manager) return;
  manager->activeUi_ = std::move(activeUi);
  // Reads the stored member because the parameter has been moved from by now.
  Log::Debug(*manager, manager->activeUi_ ? "Active UI is " + *manager->activeUi_ : "There is no active UI.");
}

void GlobalEventsManager::Inject() {
  engine::SceneObject object = engine::SceneObject::Create("Global Events Manager");
  object.AddComponent<GlobalEventsManager>();
  engine::Engine::Get().KeepAcrossLoads(object);
}

void GlobalEventsManager::OnCreate() { PauseStateManager::Paused().Subscribe(this, &GlobalEventsManager::OnPausedChanged); }

void GlobalEventsManager::OnPausedChanged(bool init, const bool& /*paused*/) {
  // The init call reports the current state, not a change, so subscribing in OnCreate does not
  // itself raise a save.
  if (!init) Save().Raise();
}

void GlobalEventsManager::OnUpdate() {
  // Assigned on every update, before the early return, so a press in one frame reads false again
  // in the next frame without a new press.
  isBackButtonPressed_ = engine::Input::GetKeyDown(engine::KeyCode::Escape);
  if (!isBackButtonPressed_) return;
  Log::Debug(*this, "Sending closing signal for " + activeUi_.value_or(""));
  // Every listener hears the name as it was at the press, even when an earlier one gives the back key up.
  const std::optional<std::string> pressedFor = activeUi_;
  Events().backButton.Emit(pressedFor);
}

void GlobalEventsManager::OnAppQuit() {
  Save().Raise();
  SingletonBehaviour::OnAppQuit();
}

void GlobalEventsManager::OnDestroyed() {
  // The pause subject is not owned by this component, so a subscription left behind would still
  // name the destroyed object. The object and method pair must match the one given in OnCreate.
  PauseStateManager::Paused().Unsubscribe(this, &GlobalEventsManager::OnPausedChanged);
  SingletonBehaviour::OnDestroyed();
}

}  // namespace QuillmoorGames::Toskel::Managers
