#pragma once
// The screens' shared button helpers: wiring a click that may have no button, and the two effects
// of the result screens.
//
//   clicked_ = Screens::Wire(view->ContinueButton(), [this] { Model->Continue(); });
//   Screens::SetPulsing(button, container, canWatch, kGreen, kGreen, kGrey);   // a reward button
//   Screens::PopIn(continueButton->sceneObject());                            // after its delay
//
// Both effects run on real time: the game is paused under these screens.

#include <utility>

#include "platform/base/Math.h"
#include "platform/base/Signal.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Selectable.h"

namespace Screens {

// Listens to `button`'s clicks with `action`; no button, no connection.
template <class Action>
engine::ScopedConnection Wire(engine::ui::Button* button, Action action) {
  if (!button) return {};
  return button->onClick.AddListener(std::move(action));
}

// A reward button that pulses while it can be used. On: a pulse still running is stopped first
// (the button's graphic set to `stoppedOn`, the container's scale to 1), then the graphic starts at
// (0.75, 0.75, 0.75, 1) and both swing forever, 0.5 s each way with a sine ease: the colour to
// `pulseTo`, the container's scale to 1.2. Off: a running pulse stops with the graphic at
// `stoppedOff` and scale 1. Either way the button is usable exactly when `on`.
void SetPulsing(engine::ui::Button* button, engine::Transform container, bool on, engine::Color pulseTo,
                engine::Color stoppedOn, engine::Color stoppedOff);
// Shows `object` and pops its scale from 0 to 1 in 0.1 s with an overshoot.
void PopIn(engine::SceneObject object);

}  // namespace Screens
