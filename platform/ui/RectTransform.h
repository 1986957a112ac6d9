#pragma once
// The rectangle of a widget: anchors in its parent's rectangle, a size and a pivot, laid over the
// scene object's transform.
//
//   auto* rect = object.AddComponent<ui::RectTransform>();
//   rect->setAnchorMin({0, 1});           // pinned to the parent's upper left corner
//   rect->setAnchorMax({0, 1});
//   rect->setSizeDelta({200, 80});
//   rect->setAnchoredPosition({120, -60});
//
// The transform's local position is the one source of truth for where the widget stands; the
// anchored position is read from it (pivot position relative to the anchor reference point) and
// written to it. A widget whose parent has no RectTransform sees a parent rectangle of size zero
// at the parent's origin, so its anchors have no effect.
// Changing a rectangle (anchors, size, pivot) keeps the anchored position of it and of every
// rectangle below it, as a resize of the parent would: stretched children grow with it.

#include <array>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::render {
class Camera;
}  // namespace engine::render

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Edges included.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Axis { Horizontal, Vertical };

// Where something sits inside a rectangle (text in its widget, children in a layout group).
enum class Alignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0, 0.5 or 1 across (left to right) and down (upper to lower).
inline float AlignmentAcross(Alignment alignment) { return float(int(alignment) % 3) / 2; }
inline float AlignmentDown(Alignment alignment) { return float(int(alignment) / 3) / 2; }

class RectTransform : public Component {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<RectTransform>& fields);

  Vector2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vector2 anchor);
  Vector2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vector2 anchor);
  Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 pivot);
  // The size beyond the anchors' rectangle (the whole size when both anchors meet).
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 size);
  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 position);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space: the pivot stands at the origin.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // World-space corners: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // True when the world-space point (in a screen-space canvas: the screen point) lies inside the
  // rectangle, whatever the transforms' scale and rotation.
  bool ContainsWorldPoint(Vector2 point) const;
  // The point under a screen point, in this widget's local space on the widget's plane: with no
  // camera (a canvas on the screen) the screen point is the world point; with one, it is where the
  // camera's ray through the screen point meets the plane. None when the ray runs along the plane,
  // meets it behind the camera, or the widget is shrunk away.
  std::optional<Vector2> LocalPointUnder(Vector2 screenPoint, const render::Camera* camera) const;
  bool CoversScreenPoint(Vector2 screenPoint, const render::Camera* camera) const;

  // The parent's rectangle (zero when the parent has no RectTransform) and the parent RectTransform.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

 private:
  Vector2 AnchorReference() const;
  // Runs `change` while keeping the anchored positions of this rectangle and all below it.
  template <class F>
  void KeepingAnchoredPositions(F&& change);

  // The parent's RectTransform as last found, checked against the current parent before use:
  // layouts ask for it many times a frame.
  mutable ObjectId parentObject_;
  mutable ComponentId parentRect_;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
