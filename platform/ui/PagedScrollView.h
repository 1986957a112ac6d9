#pragma once
// A paged scroll view: scene objects as pages, side by side (horizontal) or stacked downward, of
// which one is shown at a time. Code turns it to a page, a drag moves it freely and snaps to the
// nearest page when released, and optional previous / next buttons step one page.
//
//   auto* pager = view.AddComponent<ui::PagedScrollView>();
//   pager->horizontal = false;
//   pager->content = list;                       // the object the pages sit in, moved to show one
//   pager->AddPage(row);                         // each page, in order
//   pager->selectionChangeEnd().Connect([](int page) { ... });   // it settled on `page`
//   pager->ChangePage(3);                        // eases there over transitionSeconds
//
// The pager keeps a position in pages (0 = the first page shown, 1.5 = half-way between the second
// and the third). When `content` is set, each position places the content so that the point that
// far along the pages' centres stands at the centre of the pager's own rectangle, along its axis
// only; pages need not be laid out evenly. Without content (or without pages) the position is
// kept all the same, so a pager works headless and with pages of any kind.
//
// Time: the easing runs on unscaled time, so it goes on while the game is paused.
// Events: pageChanged(i) whenever the current page becomes i (at the start of a change by code, as
// a drag passes half-way to another page, on SetCurrentPage); selectionChangeEnd(i) once the pager
// has come to rest on i after a change by code, a drag, a button or a removal. A change asked
// while one is under way replaces it and only the last one settles. After RemovePage the current
// page is left as it was, so the settled index may lie outside the pages (callers clamp it).
// Drags come from whoever reads the pointer: BeginDrag, Drag by the pointer's move, EndDrag.

#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Signal.h"
#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::ui {

class Button;

class PagedScrollView : public Component {
 public:
  static void DeclareFields(FieldList<PagedScrollView>& fields);

  bool horizontal = true;            // false: pages stacked downward
  Ref<RectTransform> content;        // moved to show the position; optional
  Ref<Button> previousButton;        // a click steps one page back; optional
  Ref<Button> nextButton;            // and one page on
  float transitionSeconds = 0.25f;   // length of an eased change, unscaled seconds

  Sink<void(int)> pageChanged() { return pageChanged_; }
  Sink<void(int)> selectionChangeEnd() { return selectionChangeEnd_; }

  // Appends a page. A page not yet under `content` is put under it, keeping its local pose.
  void AddPage(SceneObject& page);
  // Takes the page at `index` out of the pager (the object itself is left alone) and settles
  // again on the current page. An index outside the pages does nothing.
  void RemovePage(int index);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  SceneObject Page(int index) const;

  // The page shown when the pager starts (clamped into the pages then).
  void SetStartingPage(int page) { startingPage_ = page; }
  int StartingPage() const { return startingPage_; }

  int CurrentPage() const { return currentPage_; }
  // Jumps to `page` (clamped into the pages) without easing; ends any change under way.
  void SetCurrentPage(int page);
  // Eases to `page` (clamped into the pages). Settles, and says so, even when already there.
  // Nothing happens while there are no pages.
  void ChangePage(int page);

  // A drag: stops any change under way; moves by `delta` (world units, screen pixels on a screen
  // canvas) along the axis, held inside the first and last page; on release eases to the page
  // nearest the position.
  void BeginDrag();
  void Drag(Vector2 delta);
  void EndDrag();
  bool dragging() const { return dragging_; }

  // The position in pages, and whether a change is being eased.
  float position() const { return position_; }
  bool moving() const { return moving_; }

 protected:
  void OnEnabled() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisabled() override;

 private:
  void ConnectButtons();
  void MoveTo(float target, int settleOn);
  void SetPosition(float position);
  void SetCurrent(int page);
  int ClampPage(int page) const;
  // Page centres along the axis, in world units, and the world centre of the pager's rectangle.
  bool PageCentre(int index, float& along) const;
  float ViewCentre() const;
  // The world distance from page `index` to the next, for turning a drag into pages.
  float PageExtent(int index) const;
  void PlaceContent();

  std::vector<SceneObject> pages_;
  int startingPage_ = 0;
  int currentPage_ = 0;
  float position_ = 0;

  bool moving_ = false;
  float moveFrom_ = 0;
  float moveTo_ = 0;
  float moveElapsed_ = 0;
  int settleOn_ = 0;  // the index reported when the move ends

  bool dragging_ = false;
  bool turned_ = false;  // turned by code or a drag before the first start: no jump to the starting page

  ScopedConnection previousClick_;
  ScopedConnection nextClick_;

  Signal<void(int)> pageChanged_;
  Signal<void(int)> selectionChangeEnd_;
};

}  // namespace engine::ui
