/*
 * Derives a widget's rectangle from its anchors, size and pivot, and maps world and screen points
 * into its local space. Nothing but the parent lookup is cached: rect() asks the parent for its
 * rect(), so a call climbs the chain of RectTransform parents until one has none above it. Local
 * positions play no part in that climb, only in anchoredPosition() and in the point conversions.
 * The setters for anchors, pivot and size go through KeepingAnchoredPositions, which rewrites the
 * local positions of the subtree after the change.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"

namespace engine::ui {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Stops at a child without a RectTransform: rectangles below such a child see a zero parent
// rectangle, so a change up here cannot shift their anchor reference.
void CollectSubtree(RectTransform* rect, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  out.emplace_back(rect, rect->anchoredPosition());
  Transform self = rect->transform();
  for (int i = 0, n = self.childCount(); i < n; ++i) {
    if (auto* child = self.GetChild(i).sceneObject().FindComponent<RectTransform>()) CollectSubtree(child, out);
  }
}

}  // namespace

// Remembers ids rather than a pointer, so a destroyed component fails to resolve and the search
// runs again. Moving the widget under another parent changes the parent id and has the same
// effect.
RectTransform* RectTransform::parentRectTransform() const {
  Transform parent = transform().parent();
  if (!parent) return nullptr;
  if (parent.id() == parentObject_) {
    // The id was taken from a RectTransform of that object; a live id still names it.
    if (Component* known = engine::detail::ResolveComponent(parentRect_)) return static_cast<RectTransform*>(known);
  }
  auto* found = parent.sceneObject().FindComponent<RectTransform>();
  // A failed search clears both ids, so a RectTransform added to the parent later is found on the
  // next call.
  parentObject_ = found ? parent.id() : ObjectId{};
  parentRect_ = found ? found->id() : ComponentId{};
  return found;
}

Rect RectTransform::parentRect() const {
  RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Rect parent = parentRect();
  // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 400 *
  // 0.5 + 20 = 220; a pivot of 0.5 then puts x at -110.
  Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot picks the point between the two anchors. For a parent running from -200 to 200,
// anchors 0 and 1 and a pivot of 0.25 give -100. When both anchors meet, the pivot makes no
// difference.
Vector2 RectTransform::AnchorReference() const {
  Rect parent = parentRect();
  Vector2 low = parent.min() + Vector2{parent.width * anchorMin_.x, parent.height * anchorMin_.y};
  Vector2 high = parent.min() + Vector2{parent.width * anchorMax_.x, parent.height * anchorMax_.y};
  return Lerp(low, high, pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 local = transform().localPosition();
  return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::setAnchoredPosition(Vector2 position) {
  Vector2 target = AnchorReference() + position;
  Vector3 local = transform().localPosition();
  transform().setLocalPosition({target.x, target.y, local.z});
}

template <class F>
void RectTransform::KeepingAnchoredPositions(F&& change) {
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  // Must run before the change, because an anchored position is computed from the very anchors,
  // pivots and sizes that the change alters. The list holds plain pointers, so the change must not
  // destroy any of these components.
  CollectSubtree(this, kept);
  change();
  // The order of restoring does not matter: each reference point depends on the parent's
  // rectangle, not on where the parent stands.
  for (auto& [rect, position] : kept) rect->setAnchoredPosition(position);
}

void RectTransform::setAnchorMin(Vector2 anchor) {
  KeepingAnchoredPositions([&] { anchorMin_ = anchor; });
}
void RectTransform::setAnchorMax(Vector2 anchor) {
  KeepingAnchoredPositions([&] { anchorMax_ = anchor; });
}
void RectTransform::setPivot(Vector2 pivot) {
  KeepingAnchoredPositions([&] { pivot_ = pivot; });
}
void RectTransform::setSizeDelta(Vector2 size) {
  KeepingAnchoredPositions([&] { sizeDelta_ = size; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = parentRect();
  Vector2 delta = sizeDelta_;
  if (axis == Axis::Horizontal) {
    // Solves the formula in rect() for the size delta: a size of 250 under a parent 400 wide with
    // anchors 0 and 0.5 needs 250 - 200 = 50.
    delta.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  } else {
    delta.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  }
  setSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect local = rect();
  Transform self = transform();
  return {self.TransformPoint({local.x, local.y, 0}), self.TransformPoint({local.x, local.y + local.height, 0}),
          self.TransformPoint({local.x + local.width, local.y + local.height, 0}),
          self.TransformPoint({local.x + local.width, local.y, 0})};
}

std::optional<Vector2> RectTransform::LocalPointUnder(Vector2 screenPoint, const render::Camera* camera) const {
  Transform self = transform();
  Vector3 scale = self.lossyScale();
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return std::nullopt;  // shrunk away: nothing to hit
  Vector3 origin = self.position();
  if (!camera) {
    // A point on the widget's plane: the z of the widget's own origin in world space.
    Vector3 local = self.InverseTransformPoint({screenPoint.x, screenPoint.y, origin.z});
    return Vector2{local.x, local.y};
  }
  const Ray ray = camera->RayThroughScreen(screenPoint);
  const Vector3 normal = self.forward();
  const float along = Vector3::Dot(ray.direction, normal);
  if (std::fabs(along) < 1e-6f) return std::nullopt;
  // Distance along the ray to the plane through the widget's origin. The check above keeps the
  // divisor away from zero; a negative result means the plane lies behind the ray's start.
  const float distance = Vector3::Dot(origin - ray.origin, normal) / along;
  if (distance < 0) return std::nullopt;
  Vector3 local = self.InverseTransformPoint(ray.At(distance));
  return Vector2{local.x, local.y};
}

// Testing in local space lets a plain axis-aligned comparison serve rotated and scaled widgets
// too.
bool RectTransform::CoversScreenPoint(Vector2 screenPoint, const render::Camera* camera) const {
  std::optional<Vector2> local = LocalPointUnder(screenPoint, camera);
  return local && rect().Contains(*local);
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const { return CoversScreenPoint(point, nullptr); }

}  // namespace engine::ui
