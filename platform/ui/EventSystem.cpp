/*
 * Turns a screen point into an ordered hit list and a click. A tap walks the root canvases for
 * graphics under the point, sorts them front first, climbs from the front one to the nearest
 * object with an active click handler, updates the selection, and then calls that object's
 * handlers. Click checks its target again by itself, so it does not depend on a tap having come
 * first.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {
namespace {

struct Candidate {
  RaycastHit hit;
  int drawIndex = 0;
};

// Visits a parent before its children and siblings in order, so a higher drawIndex lies further in
// front. The index is shared by reference across the whole walk, while sortingOrder is a copy, so
// a nested canvas changes it for its own subtree only.
void Walk(Transform at, int sortingOrder, Vector2 point, int& drawIndex, std::vector<Candidate>& found) {
  GameObject object = at.gameObject();
  if (!object.activeInHierarchy()) return;
  // A disabled canvas leaves the inherited order in force, and its children are still visited.
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
    sortingOrder = canvas->effectiveSortingOrder();
  }
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    int index = drawIndex++;
    if (!graphic->enabled() || !graphic->raycastTarget()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->ContainsWorldPoint(point)) continue;
    if (!EffectiveGroup(object).blocksRaycasts) continue;
    found.push_back({{graphic, object, sortingOrder}, index});
  }
  for (int i = 0, n = at.childCount(); i < n; ++i) Walk(at.GetChild(i), sortingOrder, point, drawIndex, found);
}

}  // namespace

EventSystem* EventSystem::current() { return FindObjectOfType<EventSystem>(); }

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<Candidate> found;
  int drawIndex = 0;
  // Nested canvases are reached from their root; starting at them too would list their graphics
  // twice.
  for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
    if (!canvas->enabled() || !canvas->isRootCanvas()) continue;
    Walk(canvas->transform(), canvas->sortingOrder(), screenPoint, drawIndex, found);
  }
  // Sorting order decides first, then draw index: order 2 with index 3 comes before order 1 with
  // index 9.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.hit.sortingOrder != b.hit.sortingOrder) return a.hit.sortingOrder > b.hit.sortingOrder;
    return a.drawIndex > b.drawIndex;
  });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const Candidate& candidate : found) hits.push_back(candidate.hit);
  return hits;
}

// Only the front hit is followed. If neither it nor an ancestor has an active handler, the tap
// ends there and is not passed to the hits behind.
GameObject EventSystem::Tap(Vector2 screenPoint) {
  std::vector<RaycastHit> hits = RaycastAll(screenPoint);
  GameObject receiver;
  if (!hits.empty()) {
    for (Transform at = hits.front().object.transform(); at; at = at.parent()) {
      bool hasHandler = false;
      for (PointerClickHandler* handler : at.gameObject().GetComponents<PointerClickHandler>()) {
        // The enabled state belongs to Component, so a handler that is not one does not count.
        auto* component = dynamic_cast<Component*>(handler);
        hasHandler = hasHandler || (component && component->isActiveAndEnabled());
      }
      if (hasHandler) {
        receiver = at.gameObject();
        break;
      }
    }
  }
  // Selection changes before the click is delivered, so handlers already see the new one. A tap
  // that finds no selectable receiver clears it.
  if (EventSystem* system = current()) {
    bool selectable = receiver && receiver.GetComponent<Selectable>() != nullptr;
    system->SetSelectedGameObject(selectable ? receiver : GameObject{});
  }
  if (!receiver) return {};
  // The event names the graphic that was hit, which may lie below the receiver.
  PointerEventData event{screenPoint, hits.front().object, 1};
  return Click(receiver, event) ? receiver : GameObject{};
}

bool EventSystem::Click(GameObject target, const PointerEventData& event) {
  if (!target || !target.activeInHierarchy() || !EffectiveGroup(target).blocksRaycasts) return false;
  // Handlers may destroy or disable each other: resolve each again before calling it.
  std::vector<Ref<Component>> handlers;
  for (PointerClickHandler* handler : target.GetComponents<PointerClickHandler>()) {
    if (auto* component = dynamic_cast<Component*>(handler)) handlers.emplace_back(component);
  }
  bool delivered = false;
  for (const Ref<Component>& reference : handlers) {
    Component* component = reference.get();
    if (!component || !component->isActiveAndEnabled()) continue;
    // Each entry was collected through its handler interface, so casting back finds it again.
    dynamic_cast<PointerClickHandler*>(component)->OnPointerClick(event);
    delivered = true;
  }
  return delivered;
}

}  // namespace engine::ui
