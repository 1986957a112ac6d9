#pragma once
// Views::ElementView<T0, T1>: a value view over one component of its object (found there on first
// use and kept): LocalScaleXView (the transform's local x scale), SliderView (a slider's value) and
// TextView (a text, written between Prefix and Postfix). Screens bind model values to them.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

template <class T0, class T1>
class ElementView : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<ElementView>&) {}

  // The component of type T0 on this object, looked up once it is found.
  T0* Component() {
    if (!_component) _component = sceneObject().template FindComponent<T0>();
    return _component.get();
  }
  virtual T1 Value() = 0;
  virtual void SetValue(T1 value) = 0;

 private:
  engine::Ref<T0> _component;
};

// The transform is no component here, so the view reads its own object's transform.
class LocalScaleXView : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<LocalScaleXView>&) {}
  engine::Transform Component() const { return transform(); }
  float Value() const { return transform().localScale().x; }
  // Keeps y and z.
  void SetValue(float value);
};

class SliderView : public ElementView<engine::ui::Slider, float> {
 public:
  static void DeclareFields(engine::FieldList<SliderView>& fields) { fields.template Base<ElementView>(); }
  float Value() override;
  void SetValue(float value) override;
};

class TextView : public ElementView<engine::ui::Text, std::string> {
 public:
  static void DeclareFields(engine::FieldList<TextView>& fields);
  std::string Value() override;
  // text = Prefix + value + Postfix.
  void SetValue(std::string value) override;

  std::string Prefix;
  std::string Postfix;
};

}  // namespace Views
