/*
 * Switches a toggle either at once through Set or over several frames through the Travel routine
 * that a click starts. Both end with the same state, faces, colour and knob place, and animating_
 * keeps a second travel from starting while one runs.
 */
#include "game/ui/widgets/ModernToggleElement.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace Views {

void ModernToggleElement::DeclareFields(engine::FieldList<ModernToggleElement>& fields) {
  fields.Add("state", &ModernToggleElement::state)
      .Add("animationDuration", &ModernToggleElement::animationDuration)
      .Add("knob", &ModernToggleElement::knob)
      .Add("closed", &ModernToggleElement::closed)
      .Add("opened", &ModernToggleElement::opened)
      .Add("offKnob", &ModernToggleElement::offKnob)
      .Add("onKnob", &ModernToggleElement::onKnob)
      .Add("stateBg", &ModernToggleElement::stateBg);
}

void ModernToggleElement::ShowFaces(bool on) {
  if (onKnob) onKnob.SetActive(on);
  if (offKnob) offKnob.SetActive(!on);
}

void ModernToggleElement::Colour(bool on) {
  if (engine::ui::Image* background = stateBg.get()) {
    background->setColor(on ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
  }
}

void ModernToggleElement::Set(bool isOn) {
  if (animating_) StopRoutine(travel_);
  // A stopped routine never reaches its own reset of this flag, and clicks would stay ignored
  // without this line.
  animating_ = false;
  state = isOn;
  ShowFaces(state);
  // Listeners already see the new value in State() here, whereas during a travel they are called
  // while State() still returns the old one.
  stateChanged_.Emit(state);
  knob.setLocalPosition(state ? opened.localPosition() : closed.localPosition());
  Colour(state);
}

void ModernToggleElement::OnPointerClick(const engine::ui::PointerEvent&) {
  if (animating_) return;
  if (!state) {
    Colour(true);
    travel_ = StartRoutine(Travel(closed, opened, true));
  } else {
    Colour(false);
    travel_ = StartRoutine(Travel(opened, closed, false));
  }
}

engine::Routine ModernToggleElement::Travel(engine::Transform from, engine::Transform to, bool finalState) {
  animating_ = true;
  const engine::Vector3 start = from.localPosition();
  const engine::Vector3 end = to.localPosition();
  const float whole = (end - start).magnitude();
  // Coinciding positions: the knob is already there.
  float t = whole > 0 ? (knob.localPosition() - start).magnitude() / whole : 1.0f;
  bool switched = false;
  while (t < 1) {
    knob.setLocalPosition(start + (end - start) * std::clamp(t, 0.0f, 1.0f));
    // The flag limits this to one switch per travel, as t stays above 0.5 on the later frames.
    if (t > 0.5f && !switched) {
      switched = true;
      ShowFaces(finalState);
      stateChanged_.Emit(finalState);
    }
    co_await engine::NextFrame();
    // Linear progress: with a duration of 0.5 s, a frame of 0.1 s adds 0.2.
    t += static_cast<float>(engine::Time::unscaledDeltaTime()) / animationDuration;
  }
  // The last step may carry t past 1, so the knob is put exactly on the end point.
  knob.setPosition(to.position());
  animating_ = false;
  state = finalState;
}

}  // namespace Views
