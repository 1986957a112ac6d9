/*
 * Holds the screen events and the view check that view models share. A raise by one view model
 * reaches the subscribers of Activated or Deactivated with that view model as the argument, so one
 * subscription covers them all.
 */
#include "game/ui/ViewModel.h"

#include "platform/engine/EngineLocal.h"

namespace Rendal::Core {
namespace {
struct ScreenEvents {
  engine::Signal<void(ViewModel<>*)> activated;
  engine::Signal<void(ViewModel<>*)> deactivated;
};
}  // namespace

engine::Sink<void(ViewModel<>*)> ViewModel<>::Activated() { return engine::EngineLocal<ScreenEvents>::Get().activated; }

engine::Sink<void(ViewModel<>*)> ViewModel<>::Deactivated() {
  return engine::EngineLocal<ScreenEvents>::Get().deactivated;
}

void ViewModel<>::RaiseActivated() { engine::EngineLocal<ScreenEvents>::Get().activated.Emit(this); }

void ViewModel<>::RaiseDeactivated() { engine::EngineLocal<ScreenEvents>::Get().deactivated.Emit(this); }

namespace detail {
namespace {
ViewCheck theViewCheck = nullptr;  // set once, at registration, before any scene loads
}  // namespace

// Replaces the check set before; null turns checking off.
void SetViewCheck(ViewCheck check) { theViewCheck = check; }

void CheckView(ViewModel<>& viewModel, View* view) {
  // Without a check set, this does nothing. The view is passed on untested, so the check itself
  // must cope with a null one.
  if (theViewCheck) theViewCheck(viewModel, view);
}
}  // namespace detail

}  // namespace Rendal::Core
