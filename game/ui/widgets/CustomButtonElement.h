#pragma once
// Views::CustomButtonElement: a button drawn in two looks, the "lightens" objects while it can be
// pressed and the "blackens" objects while it can't; a click runs onClick only while interactable.
// The groups keep their scene visibility until the first change of state.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/WidgetEvent.h"

namespace Views {

class CustomButtonElement : public engine::Component, public engine::ui::ClickReceiver {
 public:
  static void DeclareFields(engine::FieldList<CustomButtonElement>& fields);

  // Nothing when `state` is the current one.
  void SetInteractable(bool state);
  bool interactableState() const { return interactable; }
  void OnPointerClick(const engine::ui::PointerEvent& event) override;

  engine::ui::WidgetEvent<> onClick;
  std::vector<engine::SceneObject> blackens;
  std::vector<engine::SceneObject> lightens;

 private:
  bool interactable = true;
};

}  // namespace Views
