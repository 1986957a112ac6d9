#pragma once
// Layout groups: components that arrange the active children of their rectangle in a row, a
// column or a grid. The arrangement is plain state (the children's positions and, where the group
// controls them, sizes), redone in OnAfterUpdate each frame and at once by Arrange().
//
//   auto* row = bar.AddComponent<ui::HorizontalLayoutGroup>();
//   row->setSpacing(12);
//   row->setChildAlignment(ui::Alignment::MiddleCenter);
//   row->Arrange();
//
// Children without a RectTransform and inactive children take no place. Children are placed by
// their unscaled, unrotated rectangles, whatever their anchors.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void DeclareFields(FieldList<Padding>& fields);
};

class LayoutGroup : public Component {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<LayoutGroup>& fields);

  Padding padding() const { return padding_; }
  void setPadding(Padding padding) { padding_ = padding; }
  Alignment childAlignment() const { return childAlignment_; }
  void setChildAlignment(Alignment alignment) { childAlignment_ = alignment; }

  // Places the children now.
  virtual void Arrange() = 0;
  // The children that take part: active, with a RectTransform, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;

 protected:
  void OnAfterUpdate() override { Arrange(); }
  // The rectangle inside the padding, in this object's local space.
  Rect InnerRect() const;
  // Puts a child's rectangle of `size` with its upper left corner at `upperLeft` (local space of
  // this object).
  static void Place(RectTransform* child, Vector2 upperLeft, Vector2 size);

 private:
  Padding padding_;
  Alignment childAlignment_ = Alignment::UpperLeft;
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<LinearLayoutGroup>& fields);

  float spacing() const { return spacing_; }
  void setSpacing(float spacing) { spacing_ = spacing; }
  // When set, the group sizes its children: the main axis is shared out evenly, the cross axis
  // fills the inner rectangle.
  bool controlChildWidth() const { return controlChildWidth_; }
  void setControlChildWidth(bool value) { controlChildWidth_ = value; }
  bool controlChildHeight() const { return controlChildHeight_; }
  void setControlChildHeight(bool value) { controlChildHeight_ = value; }

  void Arrange() override;

 protected:
  explicit LinearLayoutGroup(Axis axis) : axis_(axis) {}

 private:
  Axis axis_;
  float spacing_ = 0;
  bool controlChildWidth_ = false;
  bool controlChildHeight_ = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<HorizontalLayoutGroup>& fields);

  HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<VerticalLayoutGroup>& fields);

  VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<GridLayoutGroup>& fields);

  Vector2 cellSize() const { return cellSize_; }
  void setCellSize(Vector2 size) { cellSize_ = size; }
  Vector2 spacing() const { return spacing_; }
  void setSpacing(Vector2 spacing) { spacing_ = spacing; }
  GridConstraint constraint() const { return constraint_; }
  void setConstraint(GridConstraint constraint) { constraint_ = constraint; }
  int constraintCount() const { return constraintCount_; }
  void setConstraintCount(int count) { constraintCount_ = count > 0 ? count : 1; }

  // Columns the grid uses for `children` cells (Flexible: as many as fit, at least one).
  int ColumnCount(int children) const;
  void Arrange() override;

 private:
  Vector2 cellSize_{100, 100};
  Vector2 spacing_;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine::ui
