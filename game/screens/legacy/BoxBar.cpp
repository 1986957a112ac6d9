/*
 * Eases a fill image towards a gathered percentage and swaps it for the opened box once it is
 * nearly full. GetValue moves the target and sets control; OnUpdate eases while control is set.
 * Both share oldValue and fill, which the full-bar branch clears so that the next GetValue starts
 * a new round.
 */
#include "game/screens/legacy/BoxBar.h"

#include <cmath>
#include <string>

#include "platform/base/Math.h"
#include "platform/engine/Time.h"

namespace {

constexpr float kStartPercent = 25;
constexpr float kFullFill = 0.99f;

void Show(engine::Component* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

}  // namespace

engine::Ref<BoxBar> BoxBar::bar;

void BoxBar::DeclareFields(engine::FieldList<BoxBar>& fields) {
  fields.Add("Bar", &BoxBar::Bar)
      .Add("percentText", &BoxBar::percentText)
      .Add("OpenBox", &BoxBar::OpenBox)
      .Add("lerpSpeed", &BoxBar::lerpSpeed);
}

void BoxBar::OnCreate() { bar = this; }

void BoxBar::OnStart() { GetValue(kStartPercent); }

void BoxBar::GetValue(float m) {
  Show(percentText.get(), true);
  if (OpenBox) OpenBox.SetActive(false);
  SetOwnImageEnabled(true);
  value = m;
  oldValue += m;
  fill = oldValue / 100;
  control = true;
}

void BoxBar::OnUpdate() {
  engine::ui::Image* image = Bar.get();
  if (!control || !image) return;
  engine::ui::Text* percent = percentText.get();
  // Written before the easing step, so the text shows the fill the frame began with.
  if (percent) percent->setText("%" + std::to_string(std::lround(image->fillAmount() * 100)));
  const float current = image->fillAmount();
  if (current != fill) {
    const float step = engine::mathf::Clamp01(static_cast<float>(engine::Time::deltaTime()) * lerpSpeed);
    image->setFillAmount(current + (fill - current) * step);
    Show(percent, true);
  } else {
    image->setFillAmount(fill);
  }
  // A step of 0.1 takes the fill to 0.1, then 0.19 of a target of 1: the gap shrinks but lingers,
  // so 0.99 counts as full.
  if (image->fillAmount() >= kFullFill) {
    Show(percent, false);
    // Whatever was gathered above 100 is dropped here; the next bar starts from nothing.
    oldValue = 0;
    fill = 0;
    image->setFillAmount(0);
    SetOwnImageEnabled(false);
    if (OpenBox) OpenBox.SetActive(true);
    control = false;
  }
}

void BoxBar::SetOwnImageEnabled(bool enabled) {
  if (auto* own = sceneObject().FindComponent<engine::ui::Image>()) own->setEnabled(enabled);
}
