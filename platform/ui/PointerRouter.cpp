/*
 * Finds the widgets under a screen point and turns touches and mouse presses into clicks on them.
 * WidgetsAt collects and orders the graphics, ReceiverAt climbs from the topmost one to an object
 * that takes clicks, and Tap selects that object and passes it to Click. For live input,
 * TakePresses remembers the receiver under each press during the Input stage, and OnUpdate
 * compares it with the receiver under the release. The static functions also work without a router
 * in the scene; only the selection is then left out.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameStage.h"
#include "platform/engine/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {
namespace {

// A hit with its place in the walk, which decides between hits of equal sorting order.
struct Candidate {
  WidgetHit hit;
  int drawIndex = 0;
};

// Visits a parent before its children, so children get higher draw indices. The counter is shared
// by reference across the whole search, while sortingOrder is a copy, so a nested canvas changes
// it for its own subtree only.
void Walk(Transform at, int sortingOrder, render::Camera* camera, Vector2 point, int& drawIndex,
          std::vector<Candidate>& found) {
  SceneObject object = at.sceneObject();
  // An inactive object ends the walk for everything below it too.
  if (!object.activeInHierarchy()) return;
  if (auto* canvas = object.FindComponent<Canvas>(); canvas && canvas->enabled()) {
    sortingOrder = canvas->effectiveSortingOrder();
  }
  for (Graphic* graphic : object.FindComponents<Graphic>()) {
    int index = drawIndex++;
    if (!graphic->enabled() || !graphic->receivesPointer()) continue;
    auto* rect = object.FindComponent<RectTransform>();
    if (!rect || !rect->CoversScreenPoint(point, camera)) continue;
    if (!EffectiveGroup(object).blocksPointer) continue;
    found.push_back({{graphic, object, sortingOrder, camera}, index});
  }
  for (int i = 0, n = at.childCount(); i < n; ++i) Walk(at.GetChild(i), sortingOrder, camera, point, drawIndex, found);
}

}  // namespace

PointerRouter* PointerRouter::current() { return FindFirstOfType<PointerRouter>(); }

std::vector<WidgetHit> PointerRouter::WidgetsAt(Vector2 screenPoint) {
  std::vector<Candidate> found;
  int drawIndex = 0;
  for (Canvas* canvas : FindAllOfType<Canvas>()) {
    // Nested canvases are reached by the walk from their root; starting from them as well would
    // list their graphics twice.
    if (!canvas->enabled() || !canvas->isRootCanvas()) continue;
    Walk(canvas->transform(), canvas->sortingOrder(), canvas->viewingCamera(), screenPoint, drawIndex, found);
  }
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    // For order and index pairs (0, 5), (1, 2) and (0, 7), the result is (1, 2), (0, 7), (0, 5).
    if (a.hit.sortingOrder != b.hit.sortingOrder) return a.hit.sortingOrder > b.hit.sortingOrder;
    return a.drawIndex > b.drawIndex;
  });
  std::vector<WidgetHit> hits;
  hits.reserve(found.size());
  for (const Candidate& candidate : found) hits.push_back(candidate.hit);
  return hits;
}

SceneObject PointerRouter::ReceiverAt(Vector2 screenPoint) {
  std::vector<WidgetHit> hits = WidgetsAt(screenPoint);
  if (hits.empty()) return {};
  // Only the topmost graphic is followed. If neither it nor a parent takes clicks, the tap stops
  // there and does not fall through to widgets beneath.
  for (Transform at = hits.front().object.transform(); at; at = at.parent()) {
    for (ClickReceiver* handler : at.sceneObject().FindComponents<ClickReceiver>()) {
      // ClickReceiver is not a Component, so a cast across is needed to ask whether the handler is
      // enabled.
      auto* component = dynamic_cast<Component*>(handler);
      if (component && component->isActiveAndEnabled()) return at.sceneObject();
    }
  }
  return {};
}

SceneObject PointerRouter::Tap(Vector2 screenPoint) {
  SceneObject receiver = ReceiverAt(screenPoint);
  if (PointerRouter* system = current()) {
    bool selectable = receiver && receiver.FindComponent<Selectable>() != nullptr;
    // The selection is updated before the click, so handlers already see the new one and can
    // replace it.
    system->SetSelectedObject(selectable ? receiver : SceneObject{});
  }
  if (!receiver) return {};
  std::vector<WidgetHit> hits = WidgetsAt(screenPoint);
  // The event names the graphic that was hit, which may be a child of the receiver, such as a
  // label inside a button.
  PointerEvent event{screenPoint, hits.empty() ? SceneObject{} : hits.front().object, 1,
                         hits.empty() ? nullptr : hits.front().camera};
  return Click(receiver, event) ? receiver : SceneObject{};
}

void PointerRouter::OnEnabled() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  // The stage callback holds a Ref instead of this, so it does nothing once the router is gone.
  Ref<PointerRouter> self(this);
  pressStage_ = engine->AddSystem(FrameStage::Input, 0, [self] {
    if (PointerRouter* system = self.get()) system->TakePresses();
  });
}

void PointerRouter::OnDisabled() { pressStage_.Remove(); }

void PointerRouter::TakePresses() {
  auto press = [this](Vector2 at) {
    SceneObject receiver = ReceiverAt(at);
    // Settled before the frame's OnUpdate: gameplay that reads the selection on a press sees
    // that a press on nothing left nothing selected.
    if (!receiver) SetSelectedObject({});
    return receiver;
  };
  for (int i = 0, n = Input::touchCount(); i < n; ++i) {
    Touch touch = Input::GetTouch(i);
    // A press on nothing is stored as an empty object, so its release still reaches Release.
    if (touch.phase == TouchPhase::Began) pressedTouches_[touch.fingerId] = press(touch.position);
  }
  if (Input::GetMouseButtonDown(0)) {
    pressedMouse_ = press(Input::mousePosition());
    // Needed beside pressedMouse_, which is empty both after a press on nothing and before the
    // first press.
    mousePressed_ = true;
  }
}

void PointerRouter::OnUpdate() {
  for (int i = 0, n = Input::touchCount(); i < n; ++i) {
    Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Ended:
        if (auto pressed = pressedTouches_.find(touch.fingerId); pressed != pressedTouches_.end()) {
          SceneObject receiver = pressed->second;
          // The entry is erased before Release, which runs click handlers, so the finger id is
          // already free for a new press.
          pressedTouches_.erase(pressed);
          Release(receiver, touch.position);
        }
        break;
      case TouchPhase::Canceled:
        // A cancelled touch is forgotten without a click, and the selection stays as it was.
        pressedTouches_.erase(touch.fingerId);
        break;
      case TouchPhase::Began:
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        break;
    }
  }
  if (Input::GetMouseButtonUp(0) && mousePressed_) {
    mousePressed_ = false;
    Release(pressedMouse_, Input::mousePosition());
  }
}

void PointerRouter::Release(SceneObject pressed, Vector2 position) {
  // A press that slid off its receiver is no tap: nothing is clicked, and the selection clears.
  if (!pressed || ReceiverAt(position) != pressed) {
    SetSelectedObject({});
    return;
  }
  Tap(position);
}

bool PointerRouter::Click(SceneObject target, const PointerEvent& event) {
  // Checked here as well because Click can be called directly, without a search by point.
  if (!target || !target.activeInHierarchy() || !EffectiveGroup(target).blocksPointer) return false;
  // Handlers may destroy or disable each other: resolve each again before calling it.
  std::vector<Ref<Component>> handlers;
  for (ClickReceiver* handler : target.FindComponents<ClickReceiver>()) {
    if (auto* component = dynamic_cast<Component*>(handler)) handlers.emplace_back(component);
  }
  bool delivered = false;
  for (const Ref<Component>& reference : handlers) {
    Component* component = reference.get();
    if (!component || !component->isActiveAndEnabled()) continue;
    dynamic_cast<ClickReceiver*>(component)->OnPointerClick(event);
    // One handler that ran is enough for true, even if others were disabled or destroyed on the
    // way.
    delivered = true;
  }
  return delivered;
}

}  // namespace engine::ui
