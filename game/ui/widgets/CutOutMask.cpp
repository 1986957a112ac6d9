/*
 * Builds the altered material on each call from what the base image would draw with, so nothing is
 * cached here.
 */
#include "game/ui/widgets/CutOutMask.h"

#include "platform/engine/ObjectFieldCodecs.h"

void CutOutMask::DeclareFields(engine::FieldList<CutOutMask>& fields) { fields.Base<engine::ui::RawImage>(); }

engine::ui::Material CutOutMask::drawingMaterial() const {
  engine::ui::Material drawn = RawImage::drawingMaterial();
  drawn.SetInt(kStencilComparison, kNotEqual);
  return drawn;
}
