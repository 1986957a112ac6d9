/*
 * Scrolls by moving the content's transform while the viewport stays put. Bounds brings both
 * rectangles into the viewport's local space, and the normalized position, its setter and the drag
 * limits are all computed from that pair. ScrollBy and setNormalizedPosition turn their request
 * into an offset for MoveContent, while setContentPosition writes the anchored position directly.
 * Both ways compare the normalized position before and after, and raise onValueChanged only when
 * it differs.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace engine::ui {

RectTransform* ScrollView::viewport() const {
  if (RectTransform* set = viewport_.get()) return set;
  return FindComponent<RectTransform>();
}

bool ScrollView::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  RectTransform* view = viewport();
  RectTransform* list = content();
  if (!view || !list) return false;
  viewBounds = view->rect();
  Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
  // Taking the extremes of all four corners gives an upright box around the content even when it
  // is rotated or scaled against the viewport.
  for (Vector3 corner : list->GetWorldCorners()) {
    Vector3 local = view->transform().InverseTransformPoint(corner);
    low = {std::min(low.x, local.x), std::min(low.y, local.y)};
    high = {std::max(high.x, local.x), std::max(high.y, local.y)};
  }
  contentBounds = {low.x, low.y, high.x - low.x, high.y - low.y};
  return true;
}

Vector2 ScrollView::contentPosition() const {
  RectTransform* list = content();
  return list ? list->anchoredPosition() : Vector2{};
}

// Applies no clamping, whatever the movement type. If the content fits the viewport on both axes,
// the normalized position stays 0 and the move raises no event.
void ScrollView::setContentPosition(Vector2 position) {
  RectTransform* list = content();
  if (!list) return;
  Vector2 before = normalizedPosition();
  list->setAnchoredPosition(position);
  Vector2 after = normalizedPosition();
  if (after != before) onValueChanged.Invoke(after);
}

Vector2 ScrollView::normalizedPosition() const {
  Rect contentBounds, viewBounds;
  if (!Bounds(contentBounds, viewBounds)) return {};
  // Content 500 long from -250 in a viewport 200 long from -100 hides 300, so the result is 150 /
  // 300 = 0.5. Content dragged past an edge reads below 0 or above 1.
  auto along = [](float contentMin, float contentSize, float viewMin, float viewSize) {
    float hidden = contentSize - viewSize;
    return hidden <= 1e-4f ? 0.0f : (viewMin - contentMin) / hidden;
  };
  return {along(contentBounds.x, contentBounds.width, viewBounds.x, viewBounds.width),
          along(contentBounds.y, contentBounds.height, viewBounds.y, viewBounds.height)};
}

void ScrollView::MoveContent(Vector2 delta) {
  RectTransform* list = content();
  if (!list || (delta.x == 0 && delta.y == 0)) return;
  Vector2 before = normalizedPosition();
  Vector3 local = list->transform().localPosition();
  // The offset is measured in the viewport's space but added in the space of the content's parent;
  // the two agree when the content sits directly under the viewport.
  list->transform().setLocalPosition({local.x + delta.x, local.y + delta.y, local.z});
  Vector2 after = normalizedPosition();
  if (after != before) onValueChanged.Invoke(after);
}

void ScrollView::setNormalizedPosition(Vector2 position) {
  Rect contentBounds, viewBounds;
  if (!Bounds(contentBounds, viewBounds)) return;
  // Inverts the formula of normalizedPosition. With the content from -250, 300 hidden and the
  // viewport from -100, a target of 1 gives (-100 - 300) + 250 = -150, which brings the content's
  // top from 250 to the viewport's top at 100.
  auto shift = [](float target, float contentMin, float contentSize, float viewMin, float viewSize) {
    float hidden = contentSize - viewSize;
    if (hidden <= 1e-4f) return 0.0f;
    return (viewMin - target * hidden) - contentMin;
  };
  MoveContent({shift(position.x, contentBounds.x, contentBounds.width, viewBounds.x, viewBounds.width),
               shift(position.y, contentBounds.y, contentBounds.height, viewBounds.y, viewBounds.height)});
}

void ScrollView::setHorizontalNormalizedPosition(float value) {
  // Passing the other axis its current value makes its shift come out as zero, give or take
  // rounding.
  setNormalizedPosition({value, normalizedPosition().y});
}

void ScrollView::setVerticalNormalizedPosition(float value) {
  setNormalizedPosition({normalizedPosition().x, value});
}

void ScrollView::ScrollBy(Vector2 delta) {
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  Rect contentBounds, viewBounds;
  if (!Bounds(contentBounds, viewBounds)) return;
  if (movementType_ == MovementType::Clamped) {
    // Keep the viewport inside the content (or the content still, when it fits).
    auto clamp = [](float move, float contentMin, float contentSize, float viewMin, float viewSize) {
      float hidden = contentSize - viewSize;
      if (hidden <= 1e-4f) return 0.0f;
      // With the content from -250, 300 hidden and the viewport from -100, moves are limited to
      // -150..150, so a drag of 400 becomes 150. The early return for fitting content also keeps
      // lowest below highest, as std::clamp requires.
      float lowest = viewMin - hidden - contentMin;  // content's left edge may go this far left
      float highest = viewMin - contentMin;          // and this far right
      return std::clamp(move, lowest, highest);
    };
    delta = {clamp(delta.x, contentBounds.x, contentBounds.width, viewBounds.x, viewBounds.width),
             clamp(delta.y, contentBounds.y, contentBounds.height, viewBounds.y, viewBounds.height)};
  }
  MoveContent(delta);
}

}  // namespace engine::ui
