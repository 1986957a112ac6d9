#pragma once
// A scroll view: a content rectangle moved inside a viewport.
//
//   auto* scroll = object.AddComponent<ui::ScrollView>();
//   scroll->setContent(list);                  // a RectTransform directly under the viewport
//   scroll->setVerticalNormalizedPosition(1);  // to the top
//
// Normalized positions run 0..1 along each axis: x from the content's left edge at the viewport's
// left (0) to its right edge at the viewport's right (1); y from its bottom edge at the viewport's
// bottom (0) to its top at the top (1). An axis whose content fits the viewport reads 0 and does
// not move. The viewport is the scroll view's own rectangle unless one is set. With the clamped
// movement type, drags stop at the content's edges.

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetEvent.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::ui {

enum class MovementType { Unrestricted, Clamped };

class ScrollView : public Component {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<ScrollView>& fields);

  WidgetEvent<Vector2> onValueChanged;  // the new normalized position

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_ = content; }
  RectTransform* viewport() const;
  void setViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void setVertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void setMovementType(MovementType type) { movementType_ = type; }

  // The content's anchored position.
  Vector2 contentPosition() const;
  void setContentPosition(Vector2 position);

  Vector2 normalizedPosition() const;
  void setNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float value);

  // A drag by `delta` pixels along the enabled axes.
  void ScrollBy(Vector2 delta);

 private:
  // The content's rectangle in the viewport's space, and the viewport's own.
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  void MoveContent(Vector2 delta);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Clamped;
};

}  // namespace engine::ui
