// The gacha cases screen and its prize show over their shipped object files, with the game paused
// under them (time scale 0) on a stepped clock: the strip, the case button's verdicts, the spin,
// the prize search, the payments and the reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/gacha/GachaShowViewModel.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/FlatShapes.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/tests/SilentAdjustAnalytics.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"

namespace {

using engine::SceneObject;
using Enumerations::GachaItemRarity;
using Enumerations::ShopItemCategory;
using Models::GachaItemModel;
using Models::PlayerData;
using ViewModels::GachaShowViewModel;
using ViewModels::GachaViewModel;

// One step of the clock for the spin test, which advances frame by frame to read the speed after
// each tick; the other tests let RunFor pass whole stretches of time.
constexpr double kFrame = 1.0 / 60;

// Keeps only the event names, in the order they are sent; the parameters are dropped, so a test
// can check which events went out and how often, but not what they carried.
class RecordingAdjust : public QuillmoorGames::OndrelModule::testing::SilentAdjustAnalytics {
 public:
  void SendCustom(std::string_view name, const QuillmoorGames::OndrelModule::EventParameters*) override {
    // Builds an owning string from the view, so the record does not depend on the caller's buffer
    // after the call returns.
    events.emplace_back(name);
  }
  std::vector<std::string> events;
};

// Builds one prize in memory. `odd` is the number of strip entries the prize gets, so a list with
// odds 60, 30 and 10 gives a strip of 100 cells. The defaults describe a common prize with no item
// and a cost of 100.
std::shared_ptr<GachaItemModel> Prize(const std::string& name, int odd, GachaItemRarity rarity = GachaItemRarity::Common,
                                      const std::string& item = "", int cost = 100,
                                      ShopItemCategory category = ShopItemCategory::GachaItem) {
  auto prize = std::make_shared<GachaItemModel>();
  prize->gachaItemName = name;
  prize->odd = odd;
  prize->gachaRarity = rarity;
  // An empty path leaves the item reference unset. That is how the coin prize is made: it has a
  // cost to pay out but no item to own.
  if (!item.empty()) prize->content.item = engine::AssetRef<Models::ItemData>(item);
  prize->content.cost = cost;
  prize->content.category = category;
  return prize;
}

std::vector<engine::AssetRef<GachaItemModel>> List(std::initializer_list<std::shared_ptr<GachaItemModel>> prizes) {
  std::vector<engine::AssetRef<GachaItemModel>> list;
  for (const auto& prize : prizes) list.emplace_back(prize);
  return list;
}

// Tallies by name and ignores positions, because the strip is shuffled and only the number of
// entries per prize can be predicted.
std::map<std::string, int> Counts(const std::vector<GachaViewModel::Prize>& strip) {
  std::map<std::string, int> counts;
  for (const auto& prize : strip) ++counts[prize->gachaItemName];
  return counts;
}

// Builds the three screens afresh for each test. Members are constructed in declaration order and
// destroyed in reverse, so `fresh_` is in place before the engine starts and goes away after it.
// The raw pointers refer to components of the scene and own nothing.
class GachaTest : public ::testing::Test {
 protected:
  GachaTest() : engine_(Screens::testing::ShippedContent()) {
    QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    // The top bar is needed although no test opens it directly: the show's continue button writes
    // the coin balance into its model.
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Gacha", "GachaShow"});
    module_->InitializeModule();
    cases_ = module_->Get<GachaViewModel>();
    show_ = module_->Get<GachaShowViewModel>();
    // A fixed seed makes every shuffle and spin repeat from run to run, so checks on random
    // results, such as the shuffled strip, cannot fail now and then.
    engine::RandomNumbers::Get().Seed(7);
    // Scaled time stands still from here on. Whatever moves during RunFor therefore has to run on
    // unscaled time, which is how these screens must work while the game is paused.
    engine_.time().timeScale = 0;
  }

  Views::GachaView& view() { return *cases_->View(); }
  Views::GachaShowView& showView() { return *show_->View(); }
  // True only if the object exists and all its parents are active too. A widget switched on inside
  // a closed screen counts as not shown; tests that care about the widget's own flag read
  // activeSelf instead.
  static bool Shown(SceneObject object) { return object && object.activeInHierarchy(); }
  static bool Shown(const engine::Component* widget) { return widget && Shown(widget->sceneObject()); }
  engine::ui::RectTransform& strip() { return *view().spineRoot; }
  float StripY() { return strip().anchoredPosition().y; }
  // Changes only y, the axis the spin moves along, and keeps the x the layout gave the strip.
  void SetStripY(float y) { strip().setAnchoredPosition({strip().anchoredPosition().x, y}); }
  // The cell's place along the strip's own x axis. The strip's y is measured against it: a cell is
  // lined up with the pointer when the strip's y equals this value minus 600.
  float CellX(int index) {
    return cases_->scrollItems[index]->FindComponent<engine::ui::RectTransform>()->anchoredPosition().x;
  }
  // The case screen on `box`'s page with `prizes`, the spin panel open.
  void OpenOn(int box, std::vector<engine::AssetRef<GachaItemModel>> prizes) {
    // All three rarities get the same list, so the prizes are the same whichever case page comes
    // up and `box` decides only the page.
    for (auto* list : {&cases_->gachaDataCommonList, &cases_->gachaDataUncommonList, &cases_->gachaDataRareList}) *list = prizes;
    // Exactly one case is owned, so the screen has a single best page to open on. For box 1 the
    // counts become 0, 1, 0 and the uncommon page comes up.
    PlayerData::SetCommonBoxCount(box == 0 ? 1 : 0);
    PlayerData::SetUnCommonBoxCount(box == 1 ? 1 : 0);
    PlayerData::SetRareBoxCount(box == 2 ? 1 : 0);
    // Marks the first visit as past; otherwise the key tutorial could open over the page.
    PlayerData::SetDidGatchaOpen(true);
    ui_->GachaPopupOpen({});
    engine_.RunFor(0.5);
  }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  GachaViewModel* cases_ = nullptr;
  GachaShowViewModel* show_ = nullptr;
};

// Odds 60, 30, 0 and 10 add up to a strip of 100 cells. The prize with odd 0 must be missing from
// the strip, since it can't be won, yet still be listed in the grid.
TEST_F(GachaTest, TheStripHoldsEachPrizeOddTimesAndTheGridShowsTheRarestFirst) {
  auto a = Prize("A", 60, GachaItemRarity::Common);
  auto b = Prize("B", 30, GachaItemRarity::Uncommon);
  auto c = Prize("C", 10, GachaItemRarity::Rare);
  auto never = Prize("Never", 0, GachaItemRarity::Uncommon);
  OpenOn(1, List({a, b, never, c}));

  EXPECT_EQ(cases_->selectedBoxId, 1);
  EXPECT_EQ(Counts(cases_->spinItemDataList), (std::map<std::string, int>{{"A", 60}, {"B", 30}, {"C", 10}}));
  ASSERT_EQ(cases_->scrollItems.size(), 100u) << "one cell per strip entry";
  std::map<std::string, int> cells;
  for (const auto& cell : cases_->scrollItems) ++cells[cell->Model->gachaItemName];
  EXPECT_EQ(cells, (std::map<std::string, int>{{"A", 60}, {"B", 30}, {"C", 10}}));
  // In list order the first four cells would all be A, as A fills the first 60 places. A random
  // order gives four A's about one time in eight, so this check relies on the fixed seed.
  EXPECT_NE(cases_->scrollItems.front()->Model->gachaItemName + cases_->scrollItems[1]->Model->gachaItemName +
                cases_->scrollItems[2]->Model->gachaItemName + cases_->scrollItems[3]->Model->gachaItemName,
            "AAAA") << "shuffled, not in list order";
  // The cells stand along the strip's local x axis, one pitch apart.
  EXPECT_FLOAT_EQ(CellX(1) - CellX(0), 350);
  EXPECT_FLOAT_EQ(StripY(), GachaViewModel::kStripStartY);

  std::vector<std::string> grid;
  for (SceneObject cell : view().goItemsList) grid.push_back(cell.FindComponent<Views::GachaItemElement>()->Model->gachaItemName);
  // B and Never are both uncommon and keep their order from the list, so the sort has to be
  // stable; C goes ahead of them and A behind.
  EXPECT_EQ(grid, (std::vector<std::string>{"C", "B", "Never", "A"})) << "rarest first, equal rarities in list order";
  EXPECT_TRUE(Shown(view().selectedButton));
  // The selection marker is a single object that moves under the button of the chosen page, so its
  // parent tells which case is selected.
  EXPECT_EQ(view().selectedButton.transform().parent(), view().uncommonBoxButton->transform());
  // The uncommon case's grid cells keep their boxes; the common case's have none.
  EXPECT_EQ(view().goItemsList[0].FindComponent<engine::physics::FlatBoxShape>()->size().x, 350);
  cases_->Close({});
  // Gives the closing time to finish before the screen is opened again on another page with a
  // shorter list.
  engine_.RunFor(1);
  OpenOn(0, List({a, b, c}));
  EXPECT_EQ(view().goItemsList[0].FindComponent<engine::physics::FlatBoxShape>()->size().x, 0);
  EXPECT_EQ(view().goItemsList.size(), 3u) << "the old grid is gone";
}

// Checks three things in turn: nothing is lost or doubled, no order is out of reach or strongly
// favoured, and the same seed gives the same order. Sizes 1 and 2 are the smallest lists, where an
// index slip would show first.
TEST_F(GachaTest, TheShuffleKeepsEveryCellAndReachesEveryOrder) {
  for (int size : {1, 2, 3, 30, 250}) {
    SCOPED_TRACE(size);
    std::vector<GachaViewModel::Prize> list;
    for (int i = 0; i < size; ++i) list.push_back(Prize(std::to_string(i), 1));
    std::vector<GachaViewModel::Prize> shuffled = GachaViewModel::Shuffle(list);
    // Has to stop the test on a mismatch: the three-iterator is_permutation below reads as many
    // elements from `list` as `shuffled` holds and would run past the end of a shorter one.
    ASSERT_EQ(shuffled.size(), list.size());
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin()));
  }
  std::vector<GachaViewModel::Prize> three{Prize("a", 1), Prize("b", 1), Prize("c", 1)};
  std::map<std::string, int> orders;
  // Three cells have 3! = 6 orders, so 600 rounds give about 100 each. The standard deviation is
  // about 9, which puts the limit of 60 more than four deviations below the mean; a fair shuffle
  // clears it easily, a skewed one doesn't.
  for (int round = 0; round < 600; ++round) {
    std::string order;
    for (const auto& prize : GachaViewModel::Shuffle(three)) order += prize->gachaItemName;
    ++orders[order];
  }
  ASSERT_EQ(orders.size(), 6u) << "every order of three";
  for (const auto& [order, count] : orders) EXPECT_GT(count, 60) << order << ": near 100 of 600 each";
  // Both shuffles start from the same seed and the same list; without the second Seed call the
  // generator would carry on from where the first shuffle left it.
  engine::RandomNumbers::Get().Seed(11);
  std::string first;
  for (const auto& prize : GachaViewModel::Shuffle(three)) first += prize->gachaItemName;
  engine::RandomNumbers::Get().Seed(11);
  std::string again;
  for (const auto& prize : GachaViewModel::Shuffle(three)) again += prize->gachaItemName;
  EXPECT_EQ(first, again) << "seeded, the same order";
}

// Walks through canOpen's four answers: 1 for a case and a key, -1 for a missing key, -2 for a
// missing case, 0 for neither. Where something is missing, the first press only stores a hint
// flag, and a press with that flag set opens the "not enough" panel.
TEST_F(GachaTest, TheOpenCaseButtonByCountsWithTheFirstTimeHints) {
  // `common` to `keys` are the counts in force when the button is pressed. The "before" flags are
  // stored ahead of the press and the "after" flags are what must be stored once it is done.
  struct Case {
    const char* name;
    int box, common, uncommon, rare, keys;
    int canOpen;
    bool caseShowBefore, keyShowBefore;
    bool spinPanel, notEnough;
    const char* picture;  // on the "not enough" panel
    bool caseShowAfter, keyShowAfter;
  };
  // The second and third rows are one story: on the rare page with two keys and no case, the first
  // press turns the case flag on and shows nothing, the second shows the panel with the case
  // picture. The common page stays quiet even with the flag on. In the last row -1 still counts as
  // owned, so only 0 means none.
  const Case cases[] = {
      {"a case and a key", 0, 1, 0, 0, 1, 1, false, false, true, false, "", false, false},
      {"rare page, no case, first press", 2, 0, 0, 0, 2, -2, false, false, false, false, "", true, false},
      {"rare page, no case, second press", 2, 0, 0, 0, 2, -2, true, false, false, true, "Sprites/Gacha/Case", true, false},
      {"common page, no case: nothing", 0, 0, 0, 0, 2, -2, true, false, false, false, "", true, false},
      {"no key, first press", 1, 0, 2, 0, 0, -1, false, false, false, false, "", false, true},
      {"no key, second press", 1, 0, 2, 0, 0, -1, false, true, false, true, "Sprites/Gacha/Key", false, true},
      {"neither, after the key hint", 0, 0, 0, 0, 0, 0, false, true, false, true, "Sprites/Gacha/Key", false, true},
      {"negative counts count as present", 0, -1, 0, 0, -1, 1, false, false, true, false, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both hint flags persist in the player data, so each row writes them itself and does not
    // inherit what the row before stored.
    PlayerData::SetCaseShow(c.caseShowBefore);
    PlayerData::SetKeyShow(c.keyShowBefore);
    OpenOn(c.box, List({Prize("A", 3)}));
    cases_->OpenBox(c.box);
    // The counts go in after the screen is open, because opening picks the page from them. With
    // the row's own counts set first, a rare page with no rare case could not be the page shown.
    PlayerData::SetCommonBoxCount(c.common);
    PlayerData::SetUnCommonBoxCount(c.uncommon);
    PlayerData::SetRareBoxCount(c.rare);
    PlayerData::SetKeyCount(c.keys);
    EXPECT_EQ(cases_->canOpen(), c.canOpen);
    // Resets the picture before the press, so the check further down sees what this press did and
    // not what an earlier row left.
    view().enoughImage->setSprite("");
    (c.box == 0 ? view().commonBoxButton : c.box == 1 ? view().uncommonBoxButton : view().rareBoxButton)->Click();
    EXPECT_EQ(Shown(view().spinPanel), c.spinPanel);
    EXPECT_EQ(Shown(view().notEnoughPanel), c.notEnough);
    EXPECT_EQ(view().enoughImage->sprite(), c.picture);
    if (c.notEnough) {
      // With the panel up the key counter must give up its own sorting, so that it is drawn in the
      // order of its parent canvas.
      EXPECT_FALSE(view().keyCanvas->overrideSorting());
    }
    EXPECT_EQ(PlayerData::CaseShow(), c.caseShowAfter);
    EXPECT_EQ(PlayerData::KeyShow(), c.keyShowAfter);
    if (c.notEnough) {
      view().enoughCloseButton->Click();
      EXPECT_FALSE(Shown(view().notEnoughPanel));
      EXPECT_EQ(view().keyCanvas->sortingOrder(), 1);
    }
    // Closes without waiting for any animation, so the next row can open the screen again straight
    // away.
    cases_->CloseImmediate();
    // The panel rows switch this off. Switching it on again lets the next such row prove that its
    // own press switched it off.
    view().keyCanvas->setOverrideSorting(true);
    // Rows that got as far as the spin panel leave it open; the next row expects to start without
    // it.
    cases_->CloseSpin();
  }
  cases_->selectedBoxId = -1;
  EXPECT_EQ(cases_->canOpen(), 1) << "no case selected";
}

// With counts 3, 1 and 0 the page is 1: the rarest case owned wins, not the most numerous. Level 9
// together with a cleared visit flag is what brings up the tutorial.
TEST_F(GachaTest, BindingShowsTheCountersTheBestPageAndTheKeyTutorialOnce) {
  PlayerData::SetCommonBoxCount(3);
  PlayerData::SetUnCommonBoxCount(1);
  PlayerData::SetRareBoxCount(0);
  PlayerData::SetKeyCount(0);
  PlayerData::SetLastPlayedLevel(9);
  PlayerData::SetDidGatchaOpen(false);
  // No frame runs before the checks below, so page, counters, colours and tutorial all have to be
  // set during the opening call itself.
  ui_->GachaPopupOpen({});
  EXPECT_EQ(cases_->gachaScrool->CurrentPage(), 1) << "uncommon cases owned, no rare ones";
  EXPECT_EQ(cases_->selectedBoxId, 1);
  EXPECT_EQ(view().commonBoxCount->text(), "x3");
  EXPECT_EQ(view().keyCount->text(), "x0");
  const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
  EXPECT_EQ(view().commonBoxCount->color(), yellow);
  // A count of zero turns the counter red, while the three common cases above are in yellow.
  EXPECT_EQ(view().keyCount->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(Shown(view().gachaKeyTutorialPanel)) << "level 9 reached, first visit";
  // The key counter is lifted to order 5 while its tutorial step is up. Closing that step moves on
  // to the contents step, which raises the contents canvas to 3 in its turn.
  EXPECT_EQ(view().keyCanvas->sortingOrder(), 5);
  // The flag is stored on opening, not on closing, so leaving in the middle of the tutorial still
  // uses up the first visit.
  EXPECT_TRUE(PlayerData::DidGatchaOpen());
  view().closeKeyButton->Click();
  EXPECT_FALSE(Shown(view().gachaKeyTutorialPanel));
  EXPECT_TRUE(Shown(view().gachaContentTutorialPanel));
  EXPECT_EQ(view().contentCanvas->sortingOrder(), 3);

  // The first visit was opened with an empty callback, so closing it has to work with nothing to
  // call; the counter belongs to the second visit, whose callback must run exactly once.
  int closed = 0;
  view().closeButton->Click();
  engine_.RunFor(1);
  EXPECT_EQ(closed, 0);
  ui_->GachaPopupOpen([&] { ++closed; });
  engine_.RunFor(0.5);
  EXPECT_FALSE(Shown(view().gachaKeyTutorialPanel)) << "the second visit";
  view().closeButton->Click();
  engine_.RunFor(1);
  EXPECT_EQ(closed, 1);
}

// The speed moves by 5 a frame. From 995 it takes 82 steps to 1405, the first value above the
// maximum of 1400, and 82 steps back to 995, the first value below the minimum of 1000.
TEST_F(GachaTest, TheSpinSpeedsUpToAboveItsMaximumSlowsToBelowTheMinimumAndStops) {
  OpenOn(0, List({Prize("A", 50), Prize("B", 50)}));
  PlayerData::SetKeyCount(2);
  view().commonBoxButton->Click();
  ASSERT_TRUE(Shown(view().spinPanel));
  cases_->scrollSpeed = 995;
  cases_->scrollSpeedMin = 1000;
  view().spinButton->Click();
  // Set after the click but before the first frame, so the whole climb runs against this maximum.
  cases_->scrolSpeedMax = 1400;
  EXPECT_TRUE(cases_->spin);
  // Case and key are paid by the click, before the strip has moved: one case becomes none and two
  // keys become one.
  EXPECT_EQ(PlayerData::CommonBoxCount(), 0);
  EXPECT_EQ(PlayerData::KeyCount(), 1);
  EXPECT_EQ(view().commonBoxCount->text(), "x0");
  EXPECT_TRUE(Shown(view().gachaScreenBlocker));
  EXPECT_FALSE(view().spinButton->interactable());

  std::vector<float> speeds;
  float lastY = StripY();
  bool stripRose = true;
  // The limit of 400 frames ends the loop even if the spin never stops; a correct spin needs 167.
  for (int frame = 0; frame < 400 && cases_->spin; ++frame) {
    engine_.RunFrame(kFrame);
    speeds.push_back(cases_->scrollSpeed);
    // The frame that stops the spin also lines the strip up with the prize, which may pull it
    // back, so that frame is left out of the "only upwards" check.
    if (cases_->spin) {
      stripRose = stripRose && StripY() > lastY;
      lastY = StripY();
    }
  }
  EXPECT_FALSE(cases_->spin);
  EXPECT_EQ(cases_->spinState, 0);
  EXPECT_TRUE(stripRose) << "every tick moves the strip up";
  ASSERT_FALSE(speeds.empty());
  // max_element returns the first of equal values. The peak is held for one more frame at the
  // turn, and that repeat falls into the second loop, where an equal neighbour is allowed.
  const auto peak = std::max_element(speeds.begin(), speeds.end());
  EXPECT_FLOAT_EQ(*peak, 1405);
  EXPECT_FLOAT_EQ(speeds.back(), 995);
  for (auto it = speeds.begin() + 1; it <= peak; ++it) EXPECT_TRUE(*it == *(it - 1) + 5 || *it == *(it - 1));
  for (auto it = peak + 1; it != speeds.end(); ++it) EXPECT_TRUE(*it == *(it - 1) - 5 || *it == *(it - 1));
  EXPECT_EQ(speeds.size(), 167u) << "82 steps up, the turn, 82 down, the turn, the stop: one a frame";
  EXPECT_FALSE(Shown(view().gachaScreenBlocker));
  ASSERT_TRUE(view().rewardedGachaItem);

  // A second spin without a case does nothing.
  const float y = StripY();
  // Calls Spin directly. One key is left but no case, so nothing may start, be paid or move.
  cases_->Spin();
  EXPECT_FALSE(cases_->spin);
  EXPECT_EQ(PlayerData::KeyCount(), 1);
  EXPECT_FLOAT_EQ(StripY(), y);
}

// The pointer stands still and the strip moves, so each row sets the strip's height and asks for
// the prize. The search must also end when no cell lies under the pointer, both past the last cell
// and before the first.
TEST_F(GachaTest, ThePrizeSearchFindsTheCellUnderThePointerAndEnds) {
  std::vector<engine::AssetRef<GachaItemModel>> ten;
  for (int i = 0; i < 10; ++i) ten.emplace_back(Prize(std::to_string(i), 1));
  OpenOn(0, ten);
  view().commonBoxButton->Click();
  ASSERT_TRUE(Shown(view().spinPanel)) << "the strip shows in the spin panel";
  const int cells = static_cast<int>(cases_->scrollItems.size());
  ASSERT_EQ(cells, 10);
  // Reads the prize from the cell, because the strip is shuffled and cell 4 need not hold prize
  // "4".
  const auto prizeAt = [&](int index) { return cases_->scrollItems[index]->Model; };
  struct Case {
    const char* name;
    float stripY;
    int expectedCell;
    bool foreignBox;  // a box without the tag over the pointer, cells with gaps
  };
  // A height of 0 means "work it out from cell 4" below. The third row lifts the strip to 10 * 350
  // + 5000 = 8500, beyond all ten cells, and the fourth drops it to -2000, before the first.
  const Case cases[] = {
      {"over a cell", 0, 4, false},
      {"over a non-prize first hit", 0, 5, true},
      {"all cells above the pointer: the nearest, the last", 10 * 350 + 5000, 9, false},
      {"all cells below the pointer: the first comes up", -2000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < cells; ++i) {
      // Boxes of 350 fill the pitch and leave no gap, so a pointer within the strip always hits a
      // cell. Boxes of 100 leave gaps of 250, and the foreign box alone can then be what the
      // pointer meets.
      cases_->scrollItems[i]->FindComponent<engine::physics::FlatBoxShape>()->setSize(c.foreignBox ? engine::Vector2{100, 100} : engine::Vector2{350, 350});
    }
    SceneObject foreign;
    if (c.foreignBox) {
      foreign = SceneObject::Create("Foreign");
      // Put exactly at the pointer, so the first thing the search hits is not a prize and it has
      // to go on to a cell.
      foreign.transform().setPosition(view().spinnerObject.transform().position());
      foreign.AddComponent<engine::physics::FlatBoxShape>()->setSize({20, 20});
    }
    // Over a cell: the pointer at cell 4's centre; with the foreign box, between cells 4 and 5.
    const float y = c.stripY != 0 ? c.stripY : CellX(4) - 600 + (c.foreignBox ? 175 : 0);
    // The extra 175 is half the pitch of 350, the middle between cells 4 and 5. The expected
    // result there is cell 5, so the search goes forward along the strip.
    SetStripY(y);
    // Clears the last row's prize, so the assertion after the search proves that this search found
    // one.
    view().rewardedGachaItem.reset();
    cases_->FindRewardItem();
    ASSERT_TRUE(view().rewardedGachaItem);
    EXPECT_EQ(view().rewardedGachaItem, prizeAt(c.expectedCell));
    EXPECT_FLOAT_EQ(StripY(), CellX(c.expectedCell) - 600) << "lined up on the prize";
    // Destroyed at once and not at the end of a frame, since no frame runs between rows and the
    // next search would still hit it.
    if (foreign) SceneObject::DestroyNow(foreign);
  }
}

// Adds a small shop catalogue and a recorder for the attribution events. Weapon 2 and armour 101
// are listed and can be selected when won; an item outside these two can be owned but not
// selected.
class GachaPaymentTest : public GachaTest {
 protected:
  GachaPaymentTest() {
    shop_ = Managers::ShopManager::Instance();
    shop_->shopEntries["2"] = {engine::AssetRef<Models::ItemData>("Items/Weapon_2"), 800, 0, 0, ShopItemCategory::SniperGun};
    shop_->shopEntries["101"] = {engine::AssetRef<Models::ItemData>("Items/Armor_101"), 600, 0, 0, ShopItemCategory::Armor};
    QuillmoorGames::OndrelModule::Ondrel::RegisterService(
        static_cast<QuillmoorGames::OndrelModule::Services::Adjust::IAdjustAnalyticsService*>(&adjust_));
  }
  Managers::ShopManager* shop_ = nullptr;
  RecordingAdjust adjust_;
};

// Runs one weapon through both outcomes. The first win makes it owned, listed and selected and
// pays nothing; the second pays its cost instead, 1000 + 800 = 1800 coins, and leaves the list
// alone.
TEST_F(GachaPaymentTest, ANewWeaponIsOwnedRememberedSelectedAndAnnouncedADuplicatePaysCoins) {
  auto weapon = Prize("Marksman", 1, GachaItemRarity::Uncommon, "Items/Weapon_2", 800, ShopItemCategory::SniperGun);
  auto armor = Prize("Kevlar", 1, GachaItemRarity::Rare, "Items/Armor_101", 600, ShopItemCategory::Armor);
  // The empty entry between the commas must be dropped when the list is written back, giving
  // "7,9,2" and not "7,,9,2".
  PlayerData::SetGachaItems("7,,9");
  PlayerData::SetCoin(1000);

  cases_->AddGachaInventory(*weapon);
  EXPECT_TRUE(Managers::InventoryManager::Instance()->CheckInventory("2"));
  EXPECT_EQ(PlayerData::GachaItems(), "7,9,2");
  EXPECT_EQ(PlayerData::SelectedGun(), "2");
  EXPECT_EQ(PlayerData::Coin(), 1000);
  EXPECT_FALSE(Shown(showView().coinTutorialText.get()));

  cases_->AddGachaInventory(*weapon);
  EXPECT_EQ(PlayerData::GachaItems(), "7,9,2") << "listed once";
  EXPECT_EQ(PlayerData::Coin(), 1800) << "a duplicate pays its cost";
  // Reads the text's own flag, because the show screen is closed here and anything in it would
  // count as hidden.
  EXPECT_TRUE(showView().coinTutorialText->sceneObject().activeSelf());

  cases_->AddGachaInventory(*armor);
  EXPECT_EQ(PlayerData::SelectedArmor(), "101");
  // Two events for three wins: the duplicate sends none.
  EXPECT_EQ(adjust_.events, (std::vector<std::string>{"gacha-weapon", "gacha-armor"}));

  // Not in the catalogue: owned, not selected, said.
  auto stray = Prize("Longbow", 1, GachaItemRarity::Rare, "Items/Weapon_5", 2000, ShopItemCategory::SniperGun);
  // Captures from here on only, so the error has to come from the stray item's win.
  engine::LogCapture log;
  cases_->AddGachaInventory(*stray);
  EXPECT_TRUE(Managers::InventoryManager::Instance()->CheckInventory("5"));
  EXPECT_EQ(PlayerData::SelectedGun(), "2");
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "[Gacha] the won item 5 is not in the shop's catalogue; it is owned but not selected"));
}

// A prize without an item pays its cost in coins: 100 + 250 = 350. The money is there as soon as
// the prize is found, while the show follows 0.8 s later.
TEST_F(GachaPaymentTest, ACoinPrizePaysItsCostAndTheShowOpensLater) {
  OpenOn(2, List({Prize("250 Altın", 4, GachaItemRarity::Common, "", 250)}));
  view().rareBoxButton->Click();
  PlayerData::SetCoin(100);
  // Lines the strip up with cell 1 and calls the search directly, without a spin. All four cells
  // hold the same prize, so the shuffle does not matter.
  SetStripY(CellX(1) - 600);
  cases_->FindRewardItem();
  EXPECT_EQ(PlayerData::Coin(), 350);
  EXPECT_FALSE(show_->View()->IsActive());
  // At 0.7 s the show must still be closed and at 0.9 s it must be open, which brackets the delay
  // of 0.8 s without depending on the exact frame.
  engine_.RunFor(0.7);
  EXPECT_FALSE(show_->View()->IsActive()) << "0.8 s later";
  engine_.RunFor(0.2);
  EXPECT_TRUE(show_->View()->IsActive());
  EXPECT_FALSE(Shown(view().spinPanel));
  EXPECT_TRUE(view().spinButton->interactable());
}

// Sets itself up without the fixture, because the point is a win with no attribution service
// registered. The item must still be owned and selected, with a warning in place of the event.
TEST(GachaAttribution, WithoutAServiceTheEventIsSkippedWithAWarning) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::Engine engine(Screens::testing::ShippedContent());
  QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
  Managers::ShopManager::Instance()->shopEntries["2"] = {engine::AssetRef<Models::ItemData>("Items/Weapon_2"), 800, 0, 0,
                                                         ShopItemCategory::SniperGun};
  SceneObject holder = SceneObject::Create("Cases");
  // The view model sits on a bare object with no screens loaded, so paying out a new item must not
  // need the view.
  auto* cases = holder.AddComponent<GachaViewModel>();
  engine::LogCapture log;
  cases->AddGachaInventory(*Prize("Marksman", 1, GachaItemRarity::Uncommon, "Items/Weapon_2", 800, ShopItemCategory::SniperGun));
  EXPECT_EQ(PlayerData::SelectedGun(), "2");
  EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                           "[Gacha] no attribution analytics service is registered; the event gacha-weapon is not sent"));
}

// Follows the reveal along its timeline: the percentage at first, the name by 0.6 s, the picture
// by 1.1 s, the shine by 1.4 s and the continue button by 2.1 s, all with the game's own time
// stopped.
TEST_F(GachaTest, ThePrizeShowRevealsThePrizeOnRealTimeAndContinueShowsTheMoney) {
  auto prize = Prize("  keskin nişancı ", 1, GachaItemRarity::Rare);
  // The show takes its prize from the case screen's view, where the prize search normally leaves
  // it.
  view().rewardedGachaItem = prize;
  PlayerData::SetCoin(4321);
  Views::GachaShowView& shown = showView();
  // Switched on by hand, so that the check after the continue button proves the button hides it.
  shown.coinTutorialText->sceneObject().SetActive(true);

  Models::GachaShowModel::GachaBox();
  EXPECT_EQ(shown.topTextView->text(), "100%");
  EXPECT_FALSE(Shown(shown.thumbnail.get()));
  EXPECT_FALSE(Shown(shown.continueButton.get())) << "after 2 s";
  engine_.RunFor(0.5);
  EXPECT_EQ(shown.topTextView->text(), "100%") << "shrinking after 0.35 s";
  engine_.RunFor(0.1);
  // The dotted i becomes a plain I, where Turkish rules would give a dotted capital. The outer
  // spaces are gone as well.
  EXPECT_EQ(shown.topTextView->text(), "KESKIN NIŞANCI") << "trimmed, word by word, upper-cased without language rules";
  EXPECT_FALSE(Shown(shown.thumbnail.get())) << "the case is opening";
  engine_.RunFor(0.5);
  EXPECT_TRUE(Shown(shown.thumbnail.get())) << "the opening's event";
  EXPECT_EQ(shown.gachaBoxImage.localPosition(), shown.gachaBoxOpened.localPosition());
  EXPECT_FALSE(Shown(shown.shineEffect)) << "the picture still flies";
  engine_.RunFor(0.3);
  EXPECT_TRUE(Shown(shown.shineEffect));
  EXPECT_EQ(shown.thumbnail->transform().localPosition(), shown.thumbnailEnd.localPosition());
  EXPECT_FALSE(Shown(shown.continueButton.get()));
  engine_.RunFor(0.7);
  EXPECT_TRUE(Shown(shown.continueButton.get())) << "2 s after opening";

  auto* topBar = module_->Get<ViewModels::TopBarViewModel>();
  // Forced to false first, so that true after the click can only come from the continue button.
  topBar->Model->ShowMoney.Value(false);
  shown.continueButton->Click();
  EXPECT_FALSE(Shown(shown.coinTutorialText.get()));
  EXPECT_EQ(topBar->Model->Money.Value(), 4321);
  EXPECT_TRUE(topBar->Model->ShowMoney.Value());
  engine_.RunFor(1);
  EXPECT_FALSE(shown.IsActive());
  EXPECT_FALSE(Shown(shown.gachaBox.get()));

  // Delays under 0.1 s are not scheduled at all: the button must be there without a single frame
  // having run.
  show_->continueButtonDelay = 0.05f;
  Models::GachaShowModel::GachaBox();
  EXPECT_TRUE(Shown(shown.continueButton.get())) << "below 0.1 s: at once";
}

// The whole visit on the shipped prize lists and the starting player data, with nothing replaced.
// It guards the pause above all: the game stays paused across the spin and the show and resumes
// only when the case screen closes.
TEST_F(GachaTest, AScriptedVisitSpinsRevealsThePrizeAndClosesWhileTheGameStaysPaused) {
  const int keys = PlayerData::KeyCount();
  PlayerData::SetDidGatchaOpen(true);
  ui_->GachaPopupOpen({});
  engine_.RunFor(0.5);
  EXPECT_TRUE(Managers::GameManager::Instance()->Paused.Value());
  EXPECT_EQ(cases_->selectedBoxId, 1) << "an uncommon case is owned at first";
  EXPECT_EQ(cases_->scrollItems.size(), 100u) << "the shipped odds add up to 100";
  view().uncommonBoxButton->Click();
  view().spinButton->Click();
  // Long enough for the spin, the 0.8 s wait after it and the opening of the show.
  engine_.RunFor(8);
  EXPECT_FALSE(cases_->spin);
  ASSERT_TRUE(view().rewardedGachaItem);
  EXPECT_EQ(PlayerData::KeyCount(), keys - 1);
  EXPECT_EQ(PlayerData::UnCommonBoxCount(), 0);
  EXPECT_TRUE(show_->View()->IsActive());
  engine_.RunFor(2.5);
  EXPECT_TRUE(Shown(showView().shineEffect));
  EXPECT_FALSE(showView().topTextView->text().empty());
  EXPECT_TRUE(Managers::GameManager::Instance()->Paused.Value());
  showView().continueButton->Click();
  engine_.RunFor(1);
  EXPECT_FALSE(show_->View()->IsActive());
  EXPECT_TRUE(Managers::GameManager::Instance()->Paused.Value()) << "the case screen is still up";
  view().closeButton->Click();
  engine_.RunFor(1);
  EXPECT_FALSE(Managers::GameManager::Instance()->Paused.Value());
}

}  // namespace
