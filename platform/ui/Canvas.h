#pragma once
// Canvases and widget groups.
//
// A Canvas is the root of a tree of widgets. A root canvas in screen space has its rectangle sized
// to the screen with its lower left corner at the world origin, so world x and y of every widget
// below it are screen pixels. Canvases draw, and take taps, in ascending sortingOrder; a nested
// canvas uses its parent canvas's order unless overrideSorting is set.
//
// A root canvas with a camera (viewingCamera) stands in the world where its transform puts it and is
// seen through that camera: a tap reaches its widgets along the camera's ray through the screen
// point, and the tap's event names the camera (PointerEvent::pressCamera).
//
// A WidgetGroup fades and locks a whole subtree: the alpha of nested groups multiplies, and
// interactable and blocksPointer are off below any group that turns them off, up to a group with
// ignoreParentGroups. Only enabled groups count.
//
//   auto* group = popup.AddComponent<ui::WidgetGroup>();
//   group->setInteractable(false);        // every button below refuses presses
//   ui::GroupState state = ui::EffectiveGroup(button.sceneObject());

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

class RectTransform;

class Canvas : public Component {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<Canvas>& fields);

  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void setOverrideSorting(bool value) { overrideSorting_ = value; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The order this canvas draws and takes taps with: its own when root or overriding, else its
  // parent canvas's.
  int effectiveSortingOrder() const;

  // Sizes the canvas's rectangle to the screen (adding a RectTransform when missing) and puts its
  // lower left corner at the world origin.
  void SetScreenSize(Vector2 pixels);
  Vector2 screenSize() const { return screenSize_; }

  // The camera a root canvas in the world is seen through; none (the default) for a canvas on the
  // screen, whose world x and y are screen pixels.
  render::Camera* viewingCamera() const;
  void setViewingCamera(render::Camera* camera);

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vector2 screenSize_{1080, 1920};
  Ref<render::Camera> viewingCamera_;
};

class WidgetGroup : public Component {
 public:
  // Its fields in object files (WidgetFields.cpp).
  static void DeclareFields(FieldList<WidgetGroup>& fields);

  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = mathf::Clamp01(alpha); }
  bool interactable() const { return interactable_; }
  void setInteractable(bool value) { interactable_ = value; }
  bool blocksPointer() const { return blocksPointer_; }
  void setBlocksPointer(bool value) { blocksPointer_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksPointer_ = true;
  bool ignoreParentGroups_ = false;
};

// What the widget groups over an object (its own included) allow.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;
};
GroupState EffectiveGroup(SceneObject object);

}  // namespace engine::ui
