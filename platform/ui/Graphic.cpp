/*
 * Looks up material properties without adding missing names, and derives a graphic's visibility
 * from its own and its groups' alpha.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"

namespace engine::ui {

float Material::GetFloat(const std::string& name) const {
  auto found = floats_.find(name);
  return found == floats_.end() ? 0.0f : found->second;
}

int Material::GetInt(const std::string& name) const {
  auto found = ints_.find(name);
  return found == ints_.end() ? 0 : found->second;
}

// Colour alpha 0.5 under a group at 0.5 gives 0.25.
float Graphic::effectiveAlpha() const { return color_.a * EffectiveGroup(sceneObject()).alpha; }

bool Graphic::isVisible() const { return isActiveAndEnabled() && effectiveAlpha() > 0; }

}  // namespace engine::ui
