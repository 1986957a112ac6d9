/*
 * Decides whether a widget accepts a press, and keeps the values of toggles, sliders and input
 * fields in step with their events. Clicks are checked by CanBePressed; the value setters are not,
 * so code can change a widget the player cannot press. New state is stored before the event is
 * raised, so a listener reading the widget sees the new value.
 */
#include "platform/ui/Selectable.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable_ && EffectiveGroup(sceneObject()).interactable; }

bool Selectable::CanBePressed() const {
  if (!isActiveAndEnabled() || !interactable_) return false;
  GroupState group = EffectiveGroup(sceneObject());
  return group.interactable && group.blocksPointer;
}

bool Button::Click() {
  if (!CanBePressed()) return false;
  onClick.Invoke();
  return true;
}

void Toggle::setIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void InputField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  onValueChanged.Invoke(text_);
}

void Toggle::setGraphic(Graphic* graphic) {
  graphic_ = graphic;
  if (graphic) graphic->setEnabled(isOn_);
}

void Toggle::Apply(bool value, bool notify) {
  bool changed = value != isOn_;
  isOn_ = value;
  // Runs even when the value is unchanged, which brings a mark that was switched elsewhere back in
  // line.
  if (Graphic* mark = graphic_.get()) mark->setEnabled(isOn_);
  if (changed && notify) onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
  if (!CanBePressed()) return false;
  setIsOn(!isOn_);
  return true;
}

void Slider::setRange(float minValue, float maxValue) { Configure(minValue, maxValue, wholeNumbers_, true); }

void Slider::setWholeNumbers(bool value) { Configure(minValue_, maxValue_, value, true); }

// Sets all three limits before applying the value once, so a change raises at most one event: a
// value of 7 moved into the range 0..5 reports 5.
void Slider::Configure(float minValue, float maxValue, bool wholeNumbers, bool notify) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  wholeNumbers_ = wholeNumbers;
  Apply(value_, notify);
}

float Slider::Constrain(float value) const {
  // Ordering the ends lets a range be given backwards: 10..0 clamps like 0..10.
  float low = std::min(minValue_, maxValue_);
  float high = std::max(minValue_, maxValue_);
  value = mathf::Clamp(value, low, high);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Apply(float value, bool notify) {
  float constrained = Constrain(value);
  // Compares after constraining, so asking for 5 on a 0..1 slider already at 1 raises nothing.
  bool changed = constrained != value_;
  value_ = constrained;
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::setValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

float Slider::normalizedValue() const { return mathf::InverseLerp(minValue_, maxValue_, value_); }
void Slider::setNormalizedValue(float value) { setValue(mathf::LerpUnclamped(minValue_, maxValue_, mathf::Clamp01(value))); }

}  // namespace engine::ui
