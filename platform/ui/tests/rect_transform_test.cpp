/*
 * Checks how anchors, pivot, size delta and anchored position combine into a widget's rectangle,
 * and how that rectangle follows its parent and its transform. The tests place widgets by
 * lower-left corner and size, change some inputs, then compare the derived values. Corners are
 * read by index: 0 is the lower left, 1 the upper left and 2 the upper right.
 */
#include "platform/ui/RectTransform.h"

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  RectTransform* panel = Widget("Panel", {100, 200, 400, 600});
  // The rectangle is relative to the pivot, here the centre, so half of 400 by 600 gives the
  // corner (-200, -300).
  EXPECT_EQ(panel->rect(), (Rect{-200, -300, 400, 600}));
  auto corners = panel->GetWorldCorners();
  EXPECT_EQ(corners[0], (Vector3{100, 200, 0}));
  EXPECT_EQ(corners[2], (Vector3{500, 800, 0}));

  // A child stretched over the panel with a 20 px margin, pinned to its upper edge by the pivot.
  SceneObject childObject = SceneObject::Create("Child");
  childObject.transform().SetParent(panel->transform(), false);
  auto* child = childObject.AddComponent<RectTransform>();
  child->setAnchorMin({0, 0});
  child->setAnchorMax({1, 1});
  child->setPivot({0.5f, 1});
  child->setSizeDelta({-40, -40});
  child->setAnchoredPosition({0, -20});
  // Between stretched anchors the size delta is added to the panel's size: 400 - 40 = 360 and 600
  // - 40 = 560. The top lies 20 below the panel's 800, and the left edge is 300 - 180 = 120.
  EXPECT_EQ(child->size(), (Vector2{360, 560}));
  EXPECT_EQ(child->GetWorldCorners()[1], (Vector3{120, 780, 0}));
}

TEST_F(RectTransformTest, AParentResizeKeepsAnchoredPositionsAndStretchesChildren) {
  RectTransform* panel = Widget("Panel", {0, 0, 400, 400});
  RectTransform* topRight = Widget("Badge", {0, 0, 50, 50}, panel->sceneObject());
  topRight->setAnchorMin({1, 1});
  topRight->setAnchorMax({1, 1});
  topRight->setAnchoredPosition({-25, -25});
  RectTransform* fill = Widget("Fill", {0, 0, 0, 0}, panel->sceneObject());
  fill->setAnchorMin({0, 0});
  fill->setAnchorMax({1, 1});
  fill->setSizeDelta({0, 0});
  fill->setAnchoredPosition({0, 0});

  // The panel grows about its central pivot at (200, 200), so it then spans x from -200 to 600 and
  // y from 100 to 300.
  panel->setSizeDelta({800, 200});

  EXPECT_EQ(topRight->anchoredPosition(), (Vector2{-25, -25}));
  EXPECT_EQ(topRight->GetWorldCorners()[2], (Vector3{600, 300, 0}));  // the panel's new upper right
  EXPECT_EQ(fill->size(), (Vector2{800, 200}));
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{200, 200}));
}

TEST_F(RectTransformTest, TheAnchoredPositionFollowsTheTransform) {
  RectTransform* panel = Widget("Panel", {0, 0, 100, 100});
  panel->transform().setLocalPosition({300, 400, 0});  // what a position tween does
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{300, 400}));
  panel->setAnchorMin({0.5f, 0.5f});
  panel->setAnchorMax({0.5f, 0.5f});
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{300, 400}));  // kept: the rectangle moved instead
  // Moving the anchors from the parent's corner to its middle adds half the parent's size, (500,
  // 1000), to the local position.
  EXPECT_EQ(panel->transform().localPosition(), (Vector3{800, 1400, 0}));
}

TEST_F(RectTransformTest, HitTestsFollowScaleAndIgnoreAShrunkWidget) {
  RectTransform* panel = Widget("Panel", {100, 100, 200, 200});  // centre (200, 200)
  EXPECT_TRUE(panel->ContainsWorldPoint({110, 110}));
  // Halved about its centre, the panel spans 150 to 250 both ways, which leaves 110 outside.
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_FALSE(panel->ContainsWorldPoint({110, 110}));
  EXPECT_TRUE(panel->ContainsWorldPoint({160, 240}));
  panel->transform().setLocalScale({0, 0, 0});
  EXPECT_FALSE(panel->ContainsWorldPoint({200, 200}));
}

}  // namespace
}  // namespace engine::ui
