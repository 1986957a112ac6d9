/*
 * Maps the two application callbacks, focus and pause, onto one shared boolean subject. Losing
 * focus or pausing asks the getter, while the opposite transitions write false without asking it.
 */
#include "sdk/core/managers/PauseStateManager.h"

#include <stdexcept>

#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel::Managers {
namespace {

struct PausedState {
  Subject<bool> paused{false};
};

}  // namespace

Subject<bool>& PauseStateManager::Paused() { return ClassState<PausedState>::Get().paused; }

void PauseStateManager::SetExternalPauseStateGetter(std::function<bool()> externalPauseStateGetter) {
  // Checked before the assignment, since the callbacks invoke the getter unchecked and calling an
  // empty std::function throws.
  if (!externalPauseStateGetter) {
    throw std::invalid_argument(
        "You cannot set a null external pause state getter (Parameter 'externalPauseStateGetter')");
  }
  externalPauseStateGetter_ = std::move(externalPauseStateGetter);
}

void PauseStateManager::Inject() {
  if (PauseStateManager* manager = Instance()) manager->SetExternalPauseStateGetter([] { return true; });
}

void PauseStateManager::OnAppFocus(bool focused) {
  Paused().SetValue(focused ? false : externalPauseStateGetter_());
}

void PauseStateManager::OnAppPause(bool paused) {
  // Focus and pause have opposite polarity. With a getter answering true, focus loss followed by a
  // pause writes true twice, and subscribers hear one change.
  Paused().SetValue(paused ? externalPauseStateGetter_() : false);
}

}  // namespace QuillmoorGames::Toskel::Managers
