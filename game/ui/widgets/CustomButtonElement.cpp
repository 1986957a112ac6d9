/*
 * Keeps one interactable flag and mirrors it onto two groups of objects, and the same flag gates
 * clicks.
 */
#include "game/ui/widgets/CustomButtonElement.h"

namespace Views {

void CustomButtonElement::DeclareFields(engine::FieldList<CustomButtonElement>& fields) {
  fields.Add("blackens", &CustomButtonElement::blackens)
      .Add("lightens", &CustomButtonElement::lightens)
      .Add("interactable", &CustomButtonElement::interactable);
}

void CustomButtonElement::SetInteractable(bool state) {
  if (state == interactable) return;
  interactable = state;
  for (engine::SceneObject object : blackens) {
    // Empty entries are skipped. The loop variable is a copied handle, so SetActive still reaches
    // the object in the scene.
    if (object) object.SetActive(!interactable);
  }
  for (engine::SceneObject object : lightens) {
    if (object) object.SetActive(interactable);
  }
}

void CustomButtonElement::OnPointerClick(const engine::ui::PointerEvent&) {
  if (interactable) onClick.Invoke();
}

}  // namespace Views
