/*
 * Passes values between callers and the component behind each view. When the slider or text is
 * missing, reads give 0 or an empty string and writes do nothing.
 */
#include "game/ui/widgets/ElementView.h"

namespace Views {

void LocalScaleXView::SetValue(float value) {
  engine::Vector3 scale = transform().localScale();
  scale.x = value;
  transform().setLocalScale(scale);
}

float SliderView::Value() {
  engine::ui::Slider* slider = Component();
  return slider ? slider->value() : 0.0f;
}

void SliderView::SetValue(float value) {
  if (engine::ui::Slider* slider = Component()) slider->setValue(value);
}

void TextView::DeclareFields(engine::FieldList<TextView>& fields) {
  fields.Base<ElementView>().Add("Prefix", &TextView::Prefix).Add("Postfix", &TextView::Postfix);
}

std::string TextView::Value() {
  engine::ui::Text* text = Component();
  return text ? text->text() : std::string();
}

// Value() doesn't undo this: with Prefix "x", setting "4" reads back as "x4".
void TextView::SetValue(std::string value) {
  if (engine::ui::Text* text = Component()) text->setText(Prefix + value + Postfix);
}

}  // namespace Views
