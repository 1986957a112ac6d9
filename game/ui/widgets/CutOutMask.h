#pragma once
// CutOutMask: a raw image that draws only where no stencil mask is set, as an overlay with a hole
// where a mask graphic stands. It is drawn with a copy of the material the raw image would use,
// whose "_StencilComp" is 6 (the not-equal comparison); its own material stays as it is.

#include "platform/ui/Graphic.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

class CutOutMask : public engine::ui::RawImage {
 public:
  static constexpr const char* kStencilComparison = "_StencilComp";
  static constexpr int kNotEqual = 6;

  static void DeclareFields(engine::FieldList<CutOutMask>& fields);

  engine::ui::Material drawingMaterial() const override;
};
