/*
 * Places child rectangles in a line or a grid, in the group's local space, where y grows upward
 * and layout therefore runs down from the top edge. Both arrangers collect the children, take the
 * padded inner rectangle, set sizes where needed, align the whole block within the spare room, and
 * give each child's upper left corner to Place. Everything is worked out afresh on each call.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  Transform self = transform();
  for (int i = 0, n = self.childCount(); i < n; ++i) {
    SceneObject child = self.GetChild(i).sceneObject();
    // Tests the child's own flag, so an inactive parent does not empty the list.
    if (!child.activeSelf()) continue;
    if (auto* rect = child.FindComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

Rect LayoutGroup::InnerRect() const {
  auto* own = FindComponent<RectTransform>();
  Rect area = own ? own->rect() : Rect{};
  return {area.x + padding_.left, area.y + padding_.bottom, area.width - padding_.left - padding_.right,
          area.height - padding_.top - padding_.bottom};
}

// Local position is where the pivot sits, so the corner is shifted by the pivot's share of the
// size. Upper left (10, 100), size 40 by 20 and a centred pivot give (30, 90); z is kept.
void LayoutGroup::Place(RectTransform* child, Vector2 upperLeft, Vector2 size) {
  Vector2 pivot = child->pivot();
  Vector3 local = child->transform().localPosition();
  child->transform().setLocalPosition(
      {upperLeft.x + pivot.x * size.x, upperLeft.y - size.y + pivot.y * size.y, local.z});
}

void LinearLayoutGroup::Arrange() {
  std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  Rect inner = InnerRect();
  const bool horizontal = axis_ == Axis::Horizontal;
  const float count = float(children.size());
  const float mainInner = horizontal ? inner.width : inner.height;
  const float crossInner = horizontal ? inner.height : inner.width;
  const bool controlMain = horizontal ? controlChildWidth_ : controlChildHeight_;
  const bool controlCross = horizontal ? controlChildHeight_ : controlChildWidth_;
  const Axis crossAxis = horizontal ? Axis::Vertical : Axis::Horizontal;

  // Each child's size is worked out once: asking a rectangle its size walks up to the canvas.
  std::vector<Vector2> sizes;
  sizes.reserve(children.size());
  float total = spacing_ * (count - 1);
  for (RectTransform* child : children) {
    Vector2 size = child->size();
    // These are references into size, so the values written below are also the ones stored for
    // placement.
    float& mainSize = horizontal ? size.x : size.y;
    float& crossSize = horizontal ? size.y : size.x;
    // Three children in 320 with spacing 10 get (320 - 20) / 3 = 100 each. The comparison avoids
    // setting a size that already fits, as this runs every frame.
    if (controlMain && mainSize != (mainInner - spacing_ * (count - 1)) / count) {
      mainSize = (mainInner - spacing_ * (count - 1)) / count;
      child->SetSizeWithCurrentAnchors(axis_, mainSize);
    }
    if (controlCross && crossSize != crossInner) {
      crossSize = crossInner;
      child->SetSizeWithCurrentAnchors(crossAxis, crossSize);
    }
    sizes.push_back(size);
    total += mainSize;
  }

  const float across = AlignmentAcross(childAlignment());
  const float down = AlignmentDown(childAlignment());
  const float top = inner.y + inner.height;
  // The cursor is the leading edge of the next child: left in a row, top in a column. With 300
  // inside, 200 used and a fraction of 0.5, a row starts 50 in. Children that need more than the
  // inner size make the spare room negative and spill over.
  float cursor = horizontal ? inner.x + (inner.width - total) * across : top - (inner.height - total) * down;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Vector2 size = sizes[i];
    if (horizontal) {
      Place(children[i], {cursor, top - (inner.height - size.y) * down}, size);
      cursor += size.x + spacing_;
    } else {
      Place(children[i], {inner.x + (inner.width - size.x) * across, cursor}, size);
      cursor -= size.y + spacing_;
    }
  }
}

int GridLayoutGroup::ColumnCount(int children) const {
  // Also keeps the upper bound of the clamp below from falling under its lower bound.
  if (children <= 0) return 1;
  switch (constraint_) {
    case GridConstraint::FixedColumnCount:
      return constraintCount_;
    case GridConstraint::FixedRowCount:
      // Rounds up, so 7 children in 3 rows need 3 columns.
      return (children + constraintCount_ - 1) / constraintCount_;
    case GridConstraint::Flexible:
      break;
  }
  float width = InnerRect().width;
  // n cells have only n - 1 gaps, so one spacing is added to the width: 320 with cells of 100 and
  // spacing 10 gives 330 / 110 = 3. The small addend keeps an exact fit from being rounded down to
  // one column fewer.
  int fit = int(std::floor((width + spacing_.x) / (cellSize_.x + spacing_.x) + 1e-4f));
  return std::clamp(fit, 1, children);
}

void GridLayoutGroup::Arrange() {
  std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  const int count = int(children.size());
  const int columns = ColumnCount(count);
  const int rows = (count + columns - 1) / columns;
  // A fixed column count may exceed the children; two children in five columns are aligned as a
  // block two cells wide.
  const int usedColumns = std::min(columns, count);
  Rect inner = InnerRect();
  float blockWidth = usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x;
  float blockHeight = rows * cellSize_.y + (rows - 1) * spacing_.y;
  float left = inner.x + (inner.width - blockWidth) * AlignmentAcross(childAlignment());
  float top = inner.y + inner.height - (inner.height - blockHeight) * AlignmentDown(childAlignment());
  for (int i = 0; i < count; ++i) {
    RectTransform* child = children[std::size_t(i)];
    if (child->size() != cellSize_) {
      child->SetSizeWithCurrentAnchors(Axis::Horizontal, cellSize_.x);
      child->SetSizeWithCurrentAnchors(Axis::Vertical, cellSize_.y);
    }
    // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1, counting from 0.
    int column = i % columns;
    int row = i / columns;
    Place(child, {left + column * (cellSize_.x + spacing_.x), top - row * (cellSize_.y + spacing_.y)}, cellSize_);
  }
}

}  // namespace engine::ui
