/*
 * Checks how a pager turns pages by drags, by code and by buttons, and when it reports them. Two
 * signals are told apart throughout: pageChanged comes as soon as the current page is another one,
 * even in the middle of a drag, and selectionChangeEnd comes once the pager has come to rest. The
 * scene records both into vectors, so a test acts, runs frames until nothing moves, and compares
 * the recorded order. Time is driven by explicit frames, so results don't depend on the machine's
 * speed.
 */
#include "platform/ui/PagedScrollView.h"

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {
namespace {

using testing::UiScene;

constexpr double kFrame = 1.0 / 60;

// A 1000 x 500 pager holding four pages of its own size in a row (or a column, downward), with
// the game paused: the pager runs on unscaled time.
struct PagerScene : UiScene {
  explicit PagerScene(bool horizontal = true, int pages = 4) {
    view = Widget("Pager", {0, 0, 1000, 500});
    pager = view->sceneObject().AddComponent<PagedScrollView>();
    pager->horizontal = horizontal;
    // A column's content hangs down from the pager's top: with four pages its lower edge is 500 -
    // 2000 = -1500 and its top 500.
    list = horizontal ? Widget("Content", {0, 0, 1000.0f * pages, 500}, view->sceneObject())
                      : Widget("Content", {0, 500.0f - 500.0f * pages, 1000, 500.0f * pages}, view->sceneObject());
    pager->content = list;
    for (int i = 0; i < pages; ++i) {
      // Page 0 of a column gets the highest slot, 500 * 3 = 1500 above the content's lower edge,
      // so later pages lie further down.
      Rect area = horizontal ? Rect{1000.0f * i, 0, 1000, 500} : Rect{0, 500.0f * (pages - 1 - i), 1000, 500};
      SceneObject page = Widget("Page " + std::to_string(i), area, list->sceneObject())->sceneObject();
      pager->AddPage(page);
    }
    // The listeners capture this, so a scene must stay where it was built and not be copied or
    // moved.
    changed = pager->pageChanged().Connect([this](int page) { changes.push_back(page); });
    settled = pager->selectionChangeEnd().Connect([this](int page) { settles.push_back(page); });
    Time::setTimeScale(0);
    // The first frame lets the pager start up before a test acts on it.
    engine.RunFrame(kFrame);
  }

  // Frames until the pager rests (at most two seconds).
  void Settle() {
    for (int i = 0; i < 120 && pager->moving(); ++i) engine.RunFrame(kFrame);
  }

  // The page's centre minus the pager's, along the axis: 0 when it is the page shown.
  float OffCentre(int page) const {
    auto corners = pager->Page(page).FindComponent<RectTransform>()->GetWorldCorners();
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // The pager's lower left corner is at the canvas origin, so its centre is at 500 across and
    // 250 up.
    return pager->horizontal ? centre.x - 500 : centre.y - 250;
  }

  RectTransform* view = nullptr;
  RectTransform* list = nullptr;
  PagedScrollView* pager = nullptr;
  std::vector<int> changes;
  std::vector<int> settles;
  // Declared after the vectors their listeners write to, so the connections are destroyed first
  // and no listener can reach a vector that is gone.
  ScopedConnection changed;
  ScopedConnection settled;
};

TEST(PagedScrollView, ADragSnapsToTheNearestPageInsideTheEnds) {
  struct Case {
    const char* name;
    bool horizontal;
    int from;
    std::vector<float> moves;  // along the axis, in pixels
    int settlesOn;
    std::vector<int> changes;
  };
  // The nearest page follows the running sum of the moves. From page 1, -700 px puts the pager at
  // 1.7, nearest to page 2; +400 brings it to 1.3 and so back to page 1, which gives the changes
  // {2, 1}. A column's page is 500 px high, so there -260 from page 1 reaches 0.48, just nearer to
  // page 0.
  const Case cases[] = {
      {"short of half a page comes back", true, 0, {-200, -200}, 0, {}},
      {"past half a page goes on", true, 0, {-300, -300}, 1, {1}},
      {"back again within one drag", true, 1, {-700, 400, 250}, 1, {2, 1}},
      {"across several pages", true, 0, {-1200, -1000, -600}, 3, {1, 2, 3}},
      {"held at the first page", true, 0, {800}, 0, {}},
      {"held at the last page", true, 2, {-5000}, 3, {3}},
      {"upward turns a column on", false, 0, {300, 300}, 1, {1}},
      {"downward from the second page", false, 1, {-260}, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PagerScene scene(c.horizontal);
    scene.pager->SetCurrentPage(c.from);
    // Turning to the case's first page may itself be recorded as a change. settles is not cleared,
    // since it has to be empty still after EndDrag.
    scene.changes.clear();
    ASSERT_FLOAT_EQ(scene.OffCentre(c.from), 0);

    scene.pager->BeginDrag();
    for (float move : c.moves) {
      scene.pager->Drag(c.horizontal ? Vector2{move, 0} : Vector2{0, move});
      scene.engine.RunFrame(kFrame);
    }
    scene.pager->EndDrag();
    // The page is decided by the time the drag ends; the frames that follow move it into place.
    EXPECT_EQ(scene.pager->CurrentPage(), c.settlesOn);
    EXPECT_TRUE(scene.settles.empty());  // not before it has come to rest
    scene.Settle();
    EXPECT_EQ(scene.changes, c.changes);
    EXPECT_EQ(scene.settles, std::vector<int>{c.settlesOn});
    EXPECT_NEAR(scene.OffCentre(c.settlesOn), 0, 0.01);
  }
}

TEST(PagedScrollView, AChangeByCodeEasesOnUnscaledTimeAndSettlesOnce) {
  PagerScene scene;
  scene.pager->transitionSeconds = 0.5f;
  scene.pager->ChangePage(2);
  // The index and the change event come at once, before any frame has moved the pages.
  EXPECT_EQ(scene.pager->CurrentPage(), 2);
  EXPECT_EQ(scene.changes, std::vector<int>{2});

  for (int i = 0; i < 15; ++i) scene.engine.RunFrame(kFrame);  // a quarter second, game paused
  // After 15 of the transition's 30 frames the pager must be between the pages. The bounds are
  // wide so that the test doesn't fix the shape of the easing.
  EXPECT_GT(scene.pager->position(), 0.5f);
  EXPECT_LT(scene.pager->position(), 2.0f);
  EXPECT_GT(scene.OffCentre(2), 0);  // still short of it, on its way
  // Page 2 began 2000 px to the right, so less than 1500 means at least a quarter of the way is
  // done.
  EXPECT_LT(scene.OffCentre(2), 1500);
  EXPECT_TRUE(scene.settles.empty());

  // 31 frames in all, one more than half a second needs, which leaves room for rounding in the
  // summed frame times.
  for (int i = 0; i < 16; ++i) scene.engine.RunFrame(kFrame);
  EXPECT_EQ(scene.settles, std::vector<int>{2});
  EXPECT_NEAR(scene.OffCentre(2), 0, 0.01);
  EXPECT_FALSE(scene.pager->moving());
  // A frame at rest must not report the same page again.
  scene.engine.RunFrame(kFrame);
  EXPECT_EQ(scene.settles.size(), 1u);
}

TEST(PagedScrollView, ChangesByCodeClampReplaceAndAlwaysSettle) {
  struct Case {
    const char* name;
    std::vector<int> asked;
    int settlesOn;
    std::vector<int> changes;
  };
  // Each request that turns to another page is reported, but a later request replaces the motion
  // of the one before: {1, 3, 2} gives three changes and a single settle, on 2. An index outside
  // the pages is clamped, so 9 becomes 3 and -4 becomes 0.
  const Case cases[] = {
      {"the page already shown still settles", {0}, 0, {}},
      {"past the last page", {9}, 3, {3}},
      {"before the first page", {2, -4}, 0, {2, 0}},
      {"the last of several asked at once", {1, 3, 2}, 2, {1, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PagerScene scene;
    for (int page : c.asked) scene.pager->ChangePage(page);
    scene.Settle();
    EXPECT_EQ(scene.changes, c.changes);
    EXPECT_EQ(scene.settles, std::vector<int>{c.settlesOn});
    EXPECT_NEAR(scene.OffCentre(c.settlesOn), 0, 0.01);
  }

  // A drag caught in the middle of a change ends it: only the drag's page settles.
  PagerScene scene;
  scene.pager->ChangePage(3);
  scene.engine.RunFrame(kFrame);
  scene.pager->BeginDrag();
  scene.pager->EndDrag();
  scene.Settle();
  // Which page is nearest after one frame depends on the easing, so the test compares with the
  // current page and not with a fixed number.
  EXPECT_EQ(scene.settles, std::vector<int>{scene.pager->CurrentPage()});
  EXPECT_NEAR(scene.OffCentre(scene.pager->CurrentPage()), 0, 0.01);
}

TEST(PagedScrollView, TheStartingPageIsShownAtStartUnlessTurnedBefore) {
  UiScene ui;
  RectTransform* view = ui.Widget("Pager", {0, 0, 1000, 500});
  auto* pager = view->sceneObject().AddComponent<PagedScrollView>();
  for (int i = 0; i < 3; ++i) {
    SceneObject page = SceneObject::Create("Page");
    pager->AddPage(page);
  }
  pager->SetStartingPage(7);
  std::vector<int> events;
  ScopedConnection changed = pager->pageChanged().Connect([&](int page) { events.push_back(page); });
  ui.engine.RunFrame(kFrame);
  EXPECT_EQ(pager->StartingPage(), 7);
  EXPECT_EQ(pager->CurrentPage(), 2);  // clamped into the pages
  // The listener was connected before the first frame, so this shows that displaying the starting
  // page is no change.
  EXPECT_TRUE(events.empty());

  auto* early = SceneObject::Create("Early").AddComponent<PagedScrollView>();
  for (int i = 0; i < 2; ++i) {
    SceneObject page = SceneObject::Create("Page");
    early->AddPage(page);
  }
  early->SetStartingPage(0);
  early->ChangePage(1);  // asked before the first frame: the change wins
  // One frame of a whole second is enough for the turn to finish, so the position can be compared
  // exactly.
  ui.engine.RunFrame(1);
  EXPECT_EQ(early->CurrentPage(), 1);
  EXPECT_FLOAT_EQ(early->position(), 1);
}

TEST(PagedScrollView, ARemovalKeepsTheCurrentIndexAndSettlesAgain) {
  PagerScene scene;
  scene.pager->SetCurrentPage(3);
  scene.changes.clear();
  // Fetched before the removal, as index 3 names no page afterwards.
  SceneObject last = scene.pager->Page(3);
  scene.pager->RemovePage(3);
  EXPECT_EQ(scene.pager->PageCount(), 3);
  EXPECT_TRUE(last);  // the object is the caller's
  scene.Settle();
  EXPECT_EQ(scene.settles, std::vector<int>{3});  // outside the pages now
  EXPECT_EQ(scene.pager->CurrentPage(), 3);
  EXPECT_NEAR(scene.OffCentre(2), 0, 0.01);  // the last page left is shown
  EXPECT_TRUE(scene.changes.empty());

  // Indices outside 0 to 2 are ignored and start no motion.
  scene.pager->RemovePage(3);
  scene.pager->RemovePage(-1);
  EXPECT_EQ(scene.pager->PageCount(), 3);
  EXPECT_FALSE(scene.pager->moving());

  // Removing a page before the shown one shows the one after it under the same index.
  scene.pager->SetCurrentPage(1);
  // The page that should take over index 1 once page 0 is gone.
  SceneObject third = scene.pager->Page(2);
  scene.pager->RemovePage(0);
  scene.Settle();
  // Looks at the last entry because settles still holds the ones from the steps above.
  EXPECT_EQ(scene.settles.back(), 1);
  EXPECT_EQ(scene.pager->Page(1), third);
  EXPECT_NEAR(scene.OffCentre(1), 0, 0.01);
}

TEST(PagedScrollView, ThePreviousAndNextButtonsStepOnePageWithinTheEnds) {
  PagerScene scene(true, 3);
  auto* previous = scene.Widget("Previous", {0, 0, 50, 50})->sceneObject().AddComponent<Button>();
  auto* next = scene.Widget("Next", {950, 0, 50, 50})->sceneObject().AddComponent<Button>();
  scene.pager->previousButton = previous;
  scene.pager->nextButton = next;
  scene.pager->sceneObject().SetActive(false);  // wired when enabled
  scene.pager->sceneObject().SetActive(true);

  struct Step {
    Button* button;
    int page;
  };
  // The first click, on previous at page 0, and the fourth, on next at page 2, have nowhere to go.
  // They raise neither signal, so five clicks leave three entries in each vector. ChangePage
  // differs here: asked for the page already shown, it still settles.
  const Step steps[] = {{previous, 0}, {next, 1}, {next, 2}, {next, 2}, {previous, 1}};
  for (const Step& step : steps) {
    ASSERT_TRUE(step.button->Click());
    scene.Settle();
    EXPECT_EQ(scene.pager->CurrentPage(), step.page);
  }
  EXPECT_EQ(scene.changes, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(scene.settles, (std::vector<int>{1, 2, 1}));

  scene.pager->sceneObject().SetActive(false);
  // The click's result is not checked, as the point is the pager's page and not the button.
  next->Click();
  EXPECT_EQ(scene.pager->CurrentPage(), 1);  // a pager switched off takes no steps
}

TEST(PagedScrollView, WithoutRectanglesPagesStillTurnByDragsAndCode) {
  Engine engine;
  auto* pager = SceneObject::Create("Pager").AddComponent<PagedScrollView>();
  std::vector<int> settles;
  ScopedConnection settled = pager->selectionChangeEnd().Connect([&](int page) { settles.push_back(page); });
  pager->ChangePage(2);  // no pages: nothing to turn to
  pager->SetCurrentPage(2);
  // With no pages the index stays 0, and neither call leaves a request behind for pages added
  // later.
  EXPECT_EQ(pager->CurrentPage(), 0);
  for (int i = 0; i < 3; ++i) {
    SceneObject page = SceneObject::Create("Page");
    pager->AddPage(page);
  }
  pager->BeginDrag();
  // Dragging by -1.6 moves the position to 1.6, whose nearest page is 2.
  pager->Drag({-1.6f, 0});  // one unit a page without a rectangle
  pager->EndDrag();
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(settles, std::vector<int>{2});
  EXPECT_FLOAT_EQ(pager->position(), 2);
}

}  // namespace
}  // namespace engine::ui
