/*
 * Shows one page at a time by keeping a fractional page position and shifting the content until
 * that point of the page row meets the centre of the view. Jumps, drags and eased moves all change
 * the position through SetPosition, which calls PlaceContent. The current page is separate state:
 * SetCurrent changes it and emits pageChanged, often while the position is still on its way.
 * OnUpdate advances an eased move and emits selectionChangeEnd when it finishes, and in other
 * frames it places the content again.
 */
#include "platform/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

namespace {

// Fast at first, gentle at the end.
float EaseOut(float t) {
  // Half the time covers most of the way: t = 0.5 gives 1 - 0.125 = 0.875.
  float rest = 1 - mathf::Clamp01(t);
  return 1 - rest * rest * rest;
}

Vector3 WorldCentre(SceneObject object) {
  if (auto* rect = object.FindComponent<RectTransform>()) {
    Vector2 centre = rect->rect().center();
    // The rectangle's centre is in local space and differs from the transform's position when the
    // pivot is off centre.
    return object.transform().TransformPoint({centre.x, centre.y, 0});
  }
  return object.transform().position();
}

}  // namespace

void PagedScrollView::DeclareFields(FieldList<PagedScrollView>& fields) {
  fields.Add("horizontal", &PagedScrollView::horizontal)
      .Add("content", &PagedScrollView::content)
      .Add("previousButton", &PagedScrollView::previousButton)
      .Add("nextButton", &PagedScrollView::nextButton)
      .Add("transitionSeconds", &PagedScrollView::transitionSeconds)
      .Add("startingPage", &PagedScrollView::startingPage_);
}

SceneObject PagedScrollView::Page(int index) const {
  if (index < 0 || index >= PageCount()) return {};
  return pages_[static_cast<size_t>(index)];
}

void PagedScrollView::AddPage(SceneObject& page) {
  if (!page) return;
  if (RectTransform* list = content.get()) {
    if (page.transform().parent() != list->transform()) page.transform().SetParent(list->transform(), false);
  }
  pages_.push_back(page);
  PlaceContent();
}

void PagedScrollView::RemovePage(int index) {
  if (index < 0 || index >= PageCount()) return;
  pages_.erase(pages_.begin() + index);
  dragging_ = false;
  // The target is clamped but the reported index is not: with three pages and page 2 current,
  // removing page 2 eases to position 1 and then reports 2.
  MoveTo(static_cast<float>(ClampPage(currentPage_)), currentPage_);
}

// The inner max keeps the upper bound from falling to -1 without pages, where std::clamp would be
// undefined. The result is then 0.
int PagedScrollView::ClampPage(int page) const { return std::clamp(page, 0, std::max(PageCount() - 1, 0)); }

void PagedScrollView::SetCurrentPage(int page) {
  turned_ = true;
  moving_ = false;
  dragging_ = false;
  page = ClampPage(page);
  // The position is set first, so pageChanged listeners already see the page in place. No move is
  // started, so selectionChangeEnd is not emitted.
  SetPosition(static_cast<float>(page));
  SetCurrent(page);
}

void PagedScrollView::ChangePage(int page) {
  if (pages_.empty()) return;
  turned_ = true;
  dragging_ = false;
  page = ClampPage(page);
  SetCurrent(page);
  MoveTo(static_cast<float>(page), page);
}

void PagedScrollView::MoveTo(float target, int settleOn) {
  moving_ = true;
  // Starts from wherever the content is now, so a move replaced half-way carries on without a
  // jump.
  moveFrom_ = position_;
  moveTo_ = target;
  moveElapsed_ = 0;
  settleOn_ = settleOn;
}

void PagedScrollView::BeginDrag() {
  turned_ = true;
  moving_ = false;
  dragging_ = true;
}

void PagedScrollView::Drag(Vector2 delta) {
  if (!dragging_ || pages_.empty()) return;
  // Picks the pair of pages around the position. On the last of three pages this gives 1, not 2,
  // so that a next page exists to measure against.
  int from = std::clamp(static_cast<int>(std::floor(position_)), 0, std::max(PageCount() - 2, 0));
  float move = horizontal ? delta.x : delta.y;
  // Moving the content by +extent brings the previous page where this one was.
  SetPosition(std::clamp(position_ - move / PageExtent(from), 0.0f, static_cast<float>(PageCount() - 1)));
  // Page 1 becomes current once a drag from page 0 reaches 0.5, as lround rounds halves up here.
  SetCurrent(ClampPage(static_cast<int>(std::lround(position_))));
}

void PagedScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (pages_.empty()) return;
  int nearest = ClampPage(static_cast<int>(std::lround(position_)));
  SetCurrent(nearest);
  MoveTo(static_cast<float>(nearest), nearest);
}

void PagedScrollView::SetCurrent(int page) {
  if (page == currentPage_) return;
  currentPage_ = page;
  pageChanged_.Emit(page);
}

void PagedScrollView::SetPosition(float position) {
  position_ = position;
  PlaceContent();
}

void PagedScrollView::OnEnabled() { ConnectButtons(); }

void PagedScrollView::OnStart() {
  ConnectButtons();
  if (!turned_ && !pages_.empty()) {
    int page = ClampPage(startingPage_);
    // Assigned directly rather than through SetCurrent, so starting emits no pageChanged.
    currentPage_ = page;
    position_ = static_cast<float>(page);
  }
  PlaceContent();
}

void PagedScrollView::OnDisabled() {
  previousClick_.Disconnect();
  nextClick_.Disconnect();
}

void PagedScrollView::ConnectButtons() {
  // Runs on both enable and start, so old connections go first; otherwise one click could turn two
  // pages.
  previousClick_.Disconnect();
  nextClick_.Disconnect();
  if (Button* previous = previousButton.get()) {
    previousClick_ = previous->onClick.AddListener([this] {
      if (currentPage_ > 0) ChangePage(currentPage_ - 1);
    });
  }
  if (Button* next = nextButton.get()) {
    nextClick_ = next->onClick.AddListener([this] {
      if (currentPage_ < PageCount() - 1) ChangePage(currentPage_ + 1);
    });
  }
}

void PagedScrollView::OnUpdate() {
  if (!moving_) {
    // Keeps the page in place when its layout moved it since.
    PlaceContent();
    return;
  }
  moveElapsed_ += static_cast<float>(Time::unscaledDeltaTime());
  // Testing for a zero duration first also keeps it out of the division below.
  if (transitionSeconds <= 0 || moveElapsed_ >= transitionSeconds) {
    SetPosition(moveTo_);
    // Cleared before the signal, so a listener that calls ChangePage keeps the move it starts.
    moving_ = false;
    selectionChangeEnd_.Emit(settleOn_);
    return;
  }
  SetPosition(mathf::LerpUnclamped(moveFrom_, moveTo_, EaseOut(moveElapsed_ / transitionSeconds)));
}

bool PagedScrollView::PageCentre(int index, float& along) const {
  SceneObject page = Page(index);
  if (!page) return false;
  Vector3 centre = WorldCentre(page);
  along = horizontal ? centre.x : centre.y;
  return true;
}

float PagedScrollView::ViewCentre() const {
  Vector3 centre = WorldCentre(sceneObject());
  return horizontal ? centre.x : centre.y;
}

// The sign carries the direction: with pages 200 apart to the right, dragging by +50 moves the
// position by -0.25. Pages stacked downward give -200, so the same upward drag moves it by +0.25.
float PagedScrollView::PageExtent(int index) const {
  float here = 0, next = 0;
  if (PageCentre(index, here) && PageCentre(index + 1, next) && std::abs(next - here) > 1e-4f) return next - here;
  // Pages laid on one another, or a single page: the pager's own size, one unit without a rectangle.
  float size = 1;
  if (auto* rect = FindComponent<RectTransform>()) {
    float extent = horizontal ? rect->rect().width : rect->rect().height;
    if (extent > 1e-4f) size = extent;
  }
  return horizontal ? size : -size;
}

void PagedScrollView::PlaceContent() {
  RectTransform* list = content.get();
  if (!list || pages_.empty()) return;
  // Only a copy is clamped, because after a removal position_ can lie past the last page while it
  // eases back.
  float clamped = std::clamp(position_, 0.0f, static_cast<float>(PageCount() - 1));
  int from = static_cast<int>(std::floor(clamped));
  float at = 0;
  if (!PageCentre(from, at)) return;
  float next = 0;
  // With centres at 100 and 300 and a fraction of 0.25, the point is 150; a view centre of 400
  // then gives a shift of 250.
  if (from + 1 < PageCount() && PageCentre(from + 1, next)) at = mathf::LerpUnclamped(at, next, clamped - from);
  float shift = ViewCentre() - at;
  // Leaves the transform untouched when the content is already in place, as this runs every idle
  // frame.
  if (std::abs(shift) < 1e-4f) return;
  Vector3 position = list->transform().position();
  if (horizontal) {
    position.x += shift;
  } else {
    position.y += shift;
  }
  list->transform().setPosition(position);
}

}  // namespace engine::ui
