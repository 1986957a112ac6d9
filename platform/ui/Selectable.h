#pragma once
// Widgets the player presses or types into: Button, Toggle, Slider and InputField, on a common
// Selectable base.
//
//   auto* button = object.AddComponent<ui::Button>();
//   button->setTargetGraphic(object.FindComponent<ui::Image>());
//   engine::ScopedConnection listener = button->onClick.AddListener([] { ... });
//   button->Click();       // pressed as a tap would press it
//
// A selectable can be pressed when it is enabled, active in the hierarchy, interactable itself,
// and the widget groups over it are interactable and let taps through. A press that is refused does
// nothing at all. Taps reach these widgets through PointerRouter::Tap as well.

#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WidgetEvent.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::ui {

class Selectable : public Component, public ClickReceiver {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Selectable>& fields);

  bool interactable() const { return interactable_; }
  void setInteractable(bool value) { interactable_ = value; }
  // The graphic the widget tints and the screens recolour (its background image, mostly).
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void setTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  // Interactable itself and by its widget groups.
  bool IsInteractable() const;
  // What a tap checks: enabled, active in the hierarchy, interactable, not behind a group that
  // lets taps through.
  bool CanBePressed() const;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
};

class Button : public Selectable {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Button>& fields);

  WidgetEvent<> onClick;

  // Presses the button as a tap would: runs onClick when it can be pressed. True when it ran.
  bool Click();
  void OnPointerClick(const PointerEvent&) override { Click(); }
};

class Toggle : public Selectable {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Toggle>& fields);

  WidgetEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void setIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  // The check mark: enabled exactly while the toggle is on.
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* graphic);

  // Flips the toggle as a tap would. True when it flipped.
  bool Click();
  void OnPointerClick(const PointerEvent&) override { Click(); }

 private:
  void Apply(bool value, bool notify);

  bool isOn_ = false;
  Ref<Graphic> graphic_;
};

// A one-line text input field: the text the player typed, as state. A front end types into it;
// tests and tools set the text.
//
//   field->onValueChanged.AddListener([](const std::string& text) { ... });
//   field->setText("12");   // raises onValueChanged("12")
class InputField : public Selectable {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<InputField>& fields);

  WidgetEvent<const std::string&> onValueChanged;

  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes.
  void setText(std::string text);
  void SetTextWithoutNotify(std::string text) { text_ = std::move(text); }

  void OnPointerClick(const PointerEvent&) override {}

 private:
  std::string text_;
};

class Slider : public Selectable {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Slider>& fields);

  WidgetEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Keeps the value inside the new range (raising onValueChanged when that moves it).
  void setRange(float minValue, float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool value);

  float value() const { return value_; }
  // Clamped to the range (rounded with wholeNumbers); raises onValueChanged when it changes.
  void setValue(float value);
  void SetValueWithoutNotify(float value);
  // 0..1 across the range (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float value);

  void OnPointerClick(const PointerEvent&) override {}

 private:
  float Constrain(float value) const;
  void Apply(float value, bool notify);
  void Configure(float minValue, float maxValue, bool wholeNumbers, bool notify);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine::ui
