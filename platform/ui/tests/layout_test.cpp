/*
 * Checks where layout groups put their children and how a scroll view turns its content's offset
 * into a position between 0 and 1. The tests build widgets on the fixture's canvas, arrange them
 * by a direct call or by running a frame, and compare world rectangles. Those rectangles start at
 * the lower left with y going up, so a first child at the top has the larger y. The parents sit at
 * the canvas origin, which lets the expected numbers be read as offsets inside the parent.
 */
#include "platform/ui/LayoutGroup.h"

#include "UiFixture.h"
#include "platform/ui/ScrollView.h"

namespace engine::ui {
namespace {

using testing::UiTest;

class LayoutTest : public UiTest {
 protected:
  // The world rectangle of a widget (unrotated).
  static Rect WorldRect(RectTransform* rect) {
    // Corners 0 and 2 are diagonal, lower left and upper right, so their difference is the size as
    // long as nothing is rotated.
    auto corners = rect->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
};

TEST_F(LayoutTest, ARowPlacesActiveChildrenWithSpacingPaddingAndAlignment) {
  RectTransform* bar = Widget("Bar", {0, 0, 500, 100});
  auto* row = bar->sceneObject().AddComponent<HorizontalLayoutGroup>();
  row->setPadding({10, 10, 5, 5});
  row->setSpacing(20);
  RectTransform* a = Widget("A", {0, 0, 100, 40}, bar->sceneObject());
  RectTransform* hidden = Widget("Hidden", {0, 0, 100, 40}, bar->sceneObject());
  RectTransform* b = Widget("B", {0, 0, 60, 90}, bar->sceneObject());
  hidden->sceneObject().SetActive(false);

  row->Arrange();
  // The top edge is 100 - 5 = 95, so A's lower edge is 95 - 40 = 55. B starts at 10 + 100 + 20 =
  // 130; had the hidden child counted, it would start at 250.
  EXPECT_EQ(WorldRect(a), (Rect{10, 55, 100, 40}));
  EXPECT_EQ(WorldRect(b), (Rect{130, 5, 60, 90}));

  row->setChildAlignment(Alignment::MiddleCenter);  // 180 px of content centred in 480
  engine.RunFrame(1.0 / 60);                        // arranged again in OnAfterUpdate
  // The free 300 px are halved: 10 + 150 = 160. Vertically A is centred in the 90 px inside the
  // padding: 5 + (90 - 40) / 2 = 30.
  EXPECT_EQ(WorldRect(a), (Rect{160, 30, 100, 40}));
  EXPECT_EQ(WorldRect(b), (Rect{280, 5, 60, 90}));

  row->setControlChildWidth(true);
  row->setControlChildHeight(true);
  row->Arrange();
  // Two children share 480 - 20 = 460 px, 230 each, and take the full inner height of 90.
  EXPECT_EQ(WorldRect(a), (Rect{10, 5, 230, 90}));
  EXPECT_EQ(WorldRect(b), (Rect{260, 5, 230, 90}));
}

TEST_F(LayoutTest, AColumnGoesDownAndAGridFillsRows) {
  RectTransform* list = Widget("List", {0, 0, 200, 300});
  auto* column = list->sceneObject().AddComponent<VerticalLayoutGroup>();
  column->setSpacing(10);
  RectTransform* first = Widget("First", {0, 0, 50, 50}, list->sceneObject());
  RectTransform* second = Widget("Second", {0, 0, 50, 50}, list->sceneObject());
  column->Arrange();
  EXPECT_EQ(WorldRect(first), (Rect{0, 250, 50, 50}));
  EXPECT_EQ(WorldRect(second), (Rect{0, 190, 50, 50}));

  RectTransform* board = Widget("Board", {0, 0, 250, 400});
  auto* grid = board->sceneObject().AddComponent<GridLayoutGroup>();
  grid->setCellSize({100, 100});
  grid->setSpacing({10, 10});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Widget("Cell", {0, 0, 10, 10}, board->sceneObject()));
  EXPECT_EQ(grid->ColumnCount(5), 2);  // 210 px of 250 fit two columns
  grid->Arrange();
  EXPECT_EQ(WorldRect(cells[0]), (Rect{0, 300, 100, 100}));
  EXPECT_EQ(WorldRect(cells[1]), (Rect{110, 300, 100, 100}));
  // Fifth cell, so third row, first column: its top is 400 - 2 * 110 = 180 and its lower edge 80.
  // The cells were made 10 x 10 and take the grid's cell size.
  EXPECT_EQ(WorldRect(cells[4]), (Rect{0, 80, 100, 100}));
  grid->setConstraint(GridConstraint::FixedRowCount);
  grid->setConstraintCount(1);
  // One row must hold all five cells, whatever the width allows.
  EXPECT_EQ(grid->ColumnCount(5), 5);
}

TEST_F(LayoutTest, AScrollViewReadsAndSetsNormalizedPositions) {
  RectTransform* view = Widget("Scroll", {0, 0, 200, 200});  // lower left at the origin
  auto* scroll = view->sceneObject().AddComponent<ScrollView>();
  // Content 200 x 1000, its top pinned to the viewport's top.
  RectTransform* content = Widget("Content", {0, 0, 200, 1000}, view->sceneObject());
  content->setAnchorMin({0, 1});
  content->setAnchorMax({1, 1});
  content->setPivot({0.5f, 1});
  content->setSizeDelta({0, 1000});
  content->setAnchoredPosition({0, 0});
  scroll->setContent(content);
  std::vector<Vector2> seen;
  ScopedConnection changed = scroll->onValueChanged.AddListener([&](Vector2 position) { seen.push_back(position); });

  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // fits: reads 0
  scroll->setVerticalNormalizedPosition(0);
  // The content can travel 1000 - 200 = 800 px; 0 means the bottom, so it has moved up by all of
  // it.
  EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 800}));
  scroll->setVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 400}));

  // Clamped drags stop at the ends; a horizontal drag does nothing when the content fits.
  scroll->ScrollBy({50, 10000});
  EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 800}));
  scroll->ScrollBy({0, -300});
  EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 500}));
  // One event for each of the two positions set and the two drags.
  ASSERT_EQ(seen.size(), 4u);
  // 1 - 500 / 800 = 0.375.
  EXPECT_FLOAT_EQ(seen.back().y, 0.375f);
}

}  // namespace
}  // namespace engine::ui
