#pragma once
// Taps on widgets: finding what lies under a screen point and delivering a click to it.
//
//   ui::PointerRouter::Tap({540, 300});                 // what a finger on the screen would do
//   ui::PointerRouter::Click(button.sceneObject());      // a click on that object, checked the same way
//
// A tap hits the topmost graphic under the point: canvases in descending sort order, and within
// a canvas the widget drawn last (later in a depth-first walk) first. A canvas with a viewing
// camera is hit along that camera's ray through the point, and the click's event names the
// camera. Only graphics with receivesPointer that are enabled and active, under a canvas, with
// widget groups that let taps through, are hit. The click then goes to the first object, from the
// hit one up through its parents, that has an enabled ClickReceiver component, and to each
// such component on it.
// The scene's PointerRouter component, when there is one, keeps the selected widget (a tap on a
// selectable widget selects it, any other tap clears the selection) and turns the frame's input
// into taps: a touch (or the left mouse button) that goes down and up over the same receiver
// clicks it when it goes up; one that ends over another receiver, or is cancelled, clicks nothing.
// Presses are taken in the frame's Input stage, before any OnUpdate: a press on no receiver
// clears the selection there, so gameplay reading the selection on that press finds none.
// Releases (and so clicks) come in the router's OnUpdate.

#include <map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FrameStage.h"
#include "platform/base/Math.h"

namespace engine::render {
class Camera;
}  // namespace engine::render

namespace engine::ui {

class Graphic;

struct PointerEvent {
  Vector2 position;     // screen point of the tap
  SceneObject hit;       // the object of the graphic that was hit (empty for Click())
  int clickCount = 1;
  // The camera the press was seen through: the viewing camera of the hit graphic's canvas; empty
  // for a canvas on the screen (and for Click()), where the screen point is the world point.
  Ref<render::Camera> pressCamera;
};

// Components that take clicks implement this too (a Button, a Toggle, the game's own widgets).
class ClickReceiver {
 public:
  virtual ~ClickReceiver() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

struct WidgetHit {
  Graphic* graphic = nullptr;
  SceneObject object;
  int sortingOrder = 0;
  render::Camera* camera = nullptr;  // the canvas's viewing camera, or none
};

class PointerRouter : public Component {
 public:
  // The first enabled PointerRouter of the loaded scenes, or none.
  static PointerRouter* current();

  SceneObject selectedObject() const { return selected_; }
  void SetSelectedObject(SceneObject object) { selected_ = object; }

  // Every graphic under the point, topmost first.
  static std::vector<WidgetHit> WidgetsAt(Vector2 screenPoint);
  static bool IsPointerOverWidget(Vector2 screenPoint) { return !WidgetsAt(screenPoint).empty(); }
  // A tap at the point. Gives the object that took the click, or an empty handle.
  static SceneObject Tap(Vector2 screenPoint);
  // The object a tap at the point would click (the first with a click handler from the topmost
  // graphic up), or an empty handle.
  static SceneObject ReceiverAt(Vector2 screenPoint);
  // Delivers a click to the handlers on `target` when a tap could reach it (active in the
  // hierarchy, widget groups letting taps through). False when refused or it has no handler.
  static bool Click(SceneObject target, const PointerEvent& event = {});

 protected:
  void OnEnabled() override;
  void OnUpdate() override;
  void OnDisabled() override;

 private:
  // The presses of the frame: what each went down on; a press on nothing clears the selection.
  void TakePresses();
  void Release(SceneObject pressed, Vector2 position);

  SystemHandle pressStage_;

  SceneObject selected_;
  std::map<int, SceneObject> pressedTouches_;  // by finger id
  SceneObject pressedMouse_;
  bool mousePressed_ = false;
};

}  // namespace engine::ui
