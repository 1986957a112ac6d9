/*
 * Works out a canvas's root and sorting order, and the combined state of widget groups, by
 * climbing parent transforms on every call. Nothing found on the way is cached, so a reparented
 * object or a changed setting counts from the next call.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

// The search starts at the parent, since starting at the canvas's own object would find the canvas
// itself.
Canvas* ParentCanvas(const Canvas& canvas) {
  Transform parent = canvas.transform().parent();
  return parent ? parent.sceneObject().FindComponentInParent<Canvas>(true) : nullptr;
}

}  // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* canvas = this;
  while (Canvas* parent = ParentCanvas(*canvas)) canvas = parent;
  return canvas;
}

// The climb ends at the first overriding canvas or at the root: order 5 without override under a
// root of order 2 gives 2.
int Canvas::effectiveSortingOrder() const {
  if (overrideSorting_) return sortingOrder_;
  Canvas* parent = ParentCanvas(*this);
  return parent ? parent->effectiveSortingOrder() : sortingOrder_;
}

void Canvas::SetScreenSize(Vector2 pixels) {
  screenSize_ = pixels;
  auto* rect = FindComponent<RectTransform>();
  if (!rect) rect = sceneObject().AddComponent<RectTransform>();
  // With both anchors on one point the size delta is the full size, and a zero pivot makes the
  // position the lower left corner.
  rect->setPivot({0, 0});
  rect->setAnchorMin({0, 0});
  rect->setAnchorMax({0, 0});
  rect->setSizeDelta(pixels);
  transform().setPosition({0, 0, 0});
}

render::Camera* Canvas::viewingCamera() const { return viewingCamera_.get(); }

void Canvas::setViewingCamera(render::Camera* camera) { viewingCamera_ = camera; }

GroupState EffectiveGroup(SceneObject object) {
  GroupState state;
  for (Transform at = object.transform(); at; at = at.parent()) {
    auto* group = at.sceneObject().FindComponent<WidgetGroup>();
    // A disabled group is passed over entirely, so its ignoreParentGroups does not stop the climb
    // either.
    if (!group || !group->enabled()) continue;
    state.alpha *= group->alpha();
    state.interactable = state.interactable && group->interactable();
    state.blocksPointer = state.blocksPointer && group->blocksPointer();
    // Checked after merging, so the group's own values still count.
    if (group->ignoreParentGroups()) break;
  }
  return state;
}

}  // namespace engine::ui
