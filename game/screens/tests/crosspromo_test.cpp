// The cross-promotion cards over the shipped screens: the weighted pick with its tapped marks, the
// places shown by level, a tap, and the large card's close button on real time with the game
// paused.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/CrossPromoItem.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/crosspromo/CrossPromoViewModel.h"
#include "game/screens/crosspromo/CrossPromotionController.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Models::CrossPromoItem;
using Models::PlayerData;
using ViewModels::CrossPromoViewModel;

using CardList = std::vector<engine::AssetRef<CrossPromoItem>>;

// The address and the picture path both end in the name, so a test can work out what a picked card
// must open and show.
std::shared_ptr<CrossPromoItem> Card(const std::string& name, int ratio = 1) {
  auto card = std::make_shared<CrossPromoItem>();
  card->promoName.value = name;
  card->promoAndroidUrl = "https://example.com/" + name;
  card->promoImage = engine::AssetRef<engine::render::Sprite>("Pictures/" + name);
  card->oddRatio = ratio;
  return card;
}

// The references share the caller's card objects, so a test can read the odds and click values
// that a pick writes into them.
CardList List(const std::vector<std::shared_ptr<CrossPromoItem>>& cards) {
  CardList list;
  for (const auto& card : cards) list.emplace_back(card);
  return list;
}

// A card place as the map and the victory screen hold it: a container with a tappable picture.
struct Place {
  SceneObject content;
  engine::ui::Image* image = nullptr;
  engine::ui::Button* button = nullptr;

  // The place starts hidden, so Shown() turns true only once the screen has shown it. The image
  // and button pointers own nothing.
  explicit Place(const std::string& name) : content(SceneObject::Create(name)) {
    SceneObject card = SceneObject::Create("Card");
    card.transform().SetParent(content.transform());
    image = card.AddComponent<engine::ui::Image>();
    button = card.AddComponent<engine::ui::Button>();
    content.SetActive(false);
  }
  bool Shown() const { return content.activeSelf(); }
};

// The shipped cross-promotion and victory screens, with the three places wired as the game scene
// wires them.
class CrossPromoTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the engine exists before the three places create their
  // scene objects, and the places exist before this body wires them into the view.
  CrossPromoTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"Victory", "CrossPromo"});
    // back() finds this screen because "CrossPromo" is the last name in the list above; a name
    // added after it would make the search start from another screen's object.
    screen_ = module_->viewModels.back()->sceneObject().FindComponent<CrossPromoViewModel>();
    Views::CrossPromoView& view = *screen_->View();
    view.contentSmallMap = smallMap_.content;
    view.promoSmallMapImage = smallMap_.image;
    view.promoSmallMapButton = smallMap_.button;
    view.contentSmallWin = smallWin_.content;
    view.promoSmallWinImage = smallWin_.image;
    view.promoSmallWinButton = smallWin_.button;
    view.contentLargeWin = largeWin_.content;
    view.promoLargeWinImage = largeWin_.image;
    view.promoLargeWinButton = largeWin_.button;
    module_->InitializeModule();
    // A fixed seed repeats the same picks on each run, so the counts in the weighted test cannot
    // drift out of their tolerances by chance.
    engine::RandomNumbers::Get().Seed(71);
    // Game time stands still from here on; whatever a test sees happen after a delay ran on
    // unscaled time.
    engine_.time().timeScale = 0;
  }

  Models::CrossPromoModel& model() { return *screen_->Model; }
  void SetLists(const CardList& smallMap, const CardList& smallWin, const CardList& largeWin) {
    screen_->promoSmallMapItems = smallMap;
    screen_->promoSmallWinItems = smallWin;
    screen_->promoLargeWinItems = largeWin;
  }
  // A mark of 1 means tapped and 0 untapped. Names left out of the map keep the mark they had.
  static void Mark(const std::map<std::string, int>& marks) {
    for (const auto& [name, value] : marks) PlayerData::SetCrossPromoData(name, value);
  }

  engine::Engine engine_;
  UIModule* module_ = nullptr;
  CrossPromoViewModel* screen_ = nullptr;
  Place smallMap_{"SmallMap"}, smallWin_{"SmallWin"}, largeWin_{"LargeWin"};
};

TEST_F(CrossPromoTest, TheShippedListsLoadEveryCard) {
  const CrossPromoViewModel& shipped = *screen_;
  for (const CardList* list : {&shipped.promoSmallMapItems, &shipped.promoSmallWinItems, &shipped.promoLargeWinItems}) {
    ASSERT_FALSE(list->empty());
    for (const auto& entry : *list) {
      SCOPED_TRACE(entry.path());
      auto card = entry.get();
      ASSERT_TRUE(card);
      EXPECT_TRUE(card->promoAndroidUrl.starts_with("https://"));
      EXPECT_TRUE(card->promoImage);
      EXPECT_GE(card->oddRatio, 1);
    }
  }
}

TEST_F(CrossPromoTest, CardsAreDrawnByTheirWeightedRanges) {
  auto a = Card("PromoA"), b = Card("PromoB"), c = Card("PromoC");
  // An entry that did not load (a refused name) is passed over.
  CardList list = List({a, b, c});
  // The empty entry sits between A and B, so the ranges checked below also show that it takes no
  // share: B still starts at 1, right after A's 0.
  list.insert(list.begin() + 1, engine::AssetRef<CrossPromoItem>());
  SetLists(list, {}, {});
  PlayerData::SetLastPlayedLevel(5);

  std::map<std::string, int> picks;
  // The three ranges cover 0 to 6, seven values, so 7000 picks give whole expected counts of 1000,
  // 2000 and 4000. The tolerances are a little over three standard deviations (about 29, 38 and
  // 41).
  constexpr int kPicks = 7000;
  for (int i = 0; i < kPicks; ++i) {
    model().GetSmallMapPromoItem();
    ASSERT_TRUE(model().currentSmallMapPromo);
    ++picks[model().currentSmallMapPromo->promoName.value];
  }
  // Both ends of a range are inclusive, and B and C each start one past the end of the range
  // before. Although the three ratios are 1, the widths grow with the position: 1, 2 and 4 values.
  EXPECT_EQ(a->promoOddMin, 0);
  EXPECT_EQ(a->promoOddMax, 0);
  EXPECT_EQ(b->promoOddMin, 1);
  EXPECT_EQ(b->promoOddMax, 2);
  EXPECT_EQ(c->promoOddMin, 3);
  EXPECT_EQ(c->promoOddMax, 6);
  EXPECT_NEAR(picks["PromoA"], kPicks * 1 / 7, 100);
  EXPECT_NEAR(picks["PromoB"], kPicks * 2 / 7, 140);
  EXPECT_NEAR(picks["PromoC"], kPicks * 4 / 7, 140);
  EXPECT_TRUE(smallMap_.Shown());
  EXPECT_EQ(smallMap_.image->sprite(), "Pictures/" + model().currentSmallMapPromo->promoName.value);
}

TEST_F(CrossPromoTest, TappedCardsAreSkippedAndTheirMarksClearedWhileOnlyTappedOnesAreMet) {
  auto a = Card("PromoA"), b = Card("PromoB"), c = Card("PromoC"), d = Card("PromoD");
  SetLists(List({a, b, c, d}), {}, {});
  PlayerData::SetLastPlayedLevel(5);

  // Every card tapped: none shows, and every mark is cleared for the next pick.
  Mark({{"PromoA", 1}, {"PromoB", 1}, {"PromoC", 1}, {"PromoD", 1}});
  model().GetSmallMapPromoItem();
  EXPECT_FALSE(model().currentSmallMapPromo);
  EXPECT_FALSE(smallMap_.Shown());
  for (const char* name : {"PromoA", "PromoB", "PromoC", "PromoD"}) EXPECT_EQ(PlayerData::GetCrossPromoData(name), 0) << name;
  model().GetSmallMapPromoItem();
  EXPECT_TRUE(model().currentSmallMapPromo);
  EXPECT_TRUE(smallMap_.Shown());

  // Tapped cards before the first untapped one, and a tapped last card: their marks are cleared
  // for the next pick, and this pick can only give the untapped card.
  for (int i = 0; i < 20; ++i) {
    // The marks are written again in each round because the pick clears them. With 20 rounds, a
    // tapped card drawn by mistake has a chance to turn up.
    Mark({{"PromoA", 1}, {"PromoB", 1}, {"PromoC", 0}, {"PromoD", 1}});
    model().GetSmallMapPromoItem();
    ASSERT_TRUE(model().currentSmallMapPromo);
    EXPECT_EQ(model().currentSmallMapPromo, c);
    // The stored mark is already 0 while the card still carries the 1 it was read with, so
    // clearing the mark does not bring D back into the running pick.
    EXPECT_EQ(d->clickValue, 1);
    for (const char* name : {"PromoA", "PromoB", "PromoD"}) EXPECT_EQ(PlayerData::GetCrossPromoData(name), 0) << name;
  }
  model().GetSmallMapPromoItem();
  EXPECT_EQ(a->clickValue, 0) << "the next pick counts them as untapped";

  // A tapped card after an untapped one keeps its mark.
  Mark({{"PromoA", 0}, {"PromoB", 1}, {"PromoC", 0}, {"PromoD", 0}});
  // B is neither ahead of the first untapped card, A, nor the last card, so neither clearing rule
  // applies and its 1 survives.
  model().GetSmallMapPromoItem();
  EXPECT_EQ(PlayerData::GetCrossPromoData("PromoB"), 1);
}

TEST_F(CrossPromoTest, EachPlaceShowsItsCardByTheLevel) {
  struct Case {
    int level;
    bool smallMap, smallWin, largeWin;
  };
  // In these cases the map card shows from level 2 on, the small win card at 3, 11 and 21, and the
  // large one at 0, 10, 20 and 40. The two win cards do not meet on one level.
  const Case cases[] = {
      {0, false, false, true},  {1, false, false, false}, {2, true, false, false},  {3, true, true, false},
      {10, true, false, true},  {11, true, true, false},  {12, true, false, false}, {20, true, false, true},
      {21, true, true, false},  {40, true, false, true},
  };
  SetLists(List({Card("PromoA")}), List({Card("PromoB")}), List({Card("PromoC")}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PlayerData::SetLastPlayedLevel(c.level);
    // The level has to be stored first, since this call chooses by it. The call must also hide
    // what the previous case showed: the large card of level 0 has to be gone at level 1.
    screen_->InitializeCrossPromo();
    EXPECT_EQ(smallMap_.Shown(), c.smallMap);
    EXPECT_EQ(smallWin_.Shown(), c.smallWin);
    EXPECT_EQ(largeWin_.Shown(), c.largeWin);
  }
  // No card, no place, whatever the level.
  SetLists({}, {}, {});
  // At level 20 the table above shows the map and large places, so here the empty lists are what
  // keeps them hidden.
  PlayerData::SetLastPlayedLevel(20);
  screen_->InitializeCrossPromo();
  EXPECT_FALSE(smallMap_.Shown());
  EXPECT_FALSE(largeWin_.Shown());
}

TEST_F(CrossPromoTest, ATapOpensTheCardsAddressAndHidesOnlyItsPlace) {
  // The large list needs two cards, so that an untapped one is left to pick after the tap.
  SetLists(List({Card("PromoA")}), List({Card("PromoB")}), List({Card("PromoC"), Card("PromoD")}));
  PlayerData::SetLastPlayedLevel(20);
  screen_->InitializeCrossPromo();
  ASSERT_TRUE(largeWin_.Shown());
  // Copied before the click, because the tap makes a new pick and replaces currentLargeWinPromo.
  const std::string tapped = model().currentLargeWinPromo->promoName.value;

  ASSERT_TRUE(largeWin_.button->Click());
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://example.com/" + tapped);
  EXPECT_EQ(PlayerData::GetCrossPromoData(tapped), 1);
  EXPECT_FALSE(largeWin_.Shown()) << "the tapped place is hidden";
  EXPECT_TRUE(smallMap_.Shown()) << "the other places are picked again";
  ASSERT_TRUE(model().currentLargeWinPromo);
  EXPECT_NE(model().currentLargeWinPromo->promoName.value, tapped) << "the new pick skips the tapped card";

  // A place without a card ignores a tap.
  SetLists({}, List({Card("PromoB")}), {});
  screen_->InitializeCrossPromo();
  const std::size_t opened = engine::Application::openedUrls().size();
  // The actions are called directly, so the check does not depend on whether the button of a
  // hidden place takes a click.
  screen_->SmallMapButtonAction();
  screen_->LargeWinButtonAction();
  EXPECT_EQ(engine::Application::openedUrls().size(), opened);
}

TEST_F(CrossPromoTest, TheLargeCardsCloseButtonFollowsItsPlaceFiveSecondsOfRealTimeLater) {
  auto* victory = module_->Get<ViewModels::VictoryViewModel>();
  // The close button belongs to the victory screen, while the place it follows is set by the
  // cross-promotion screen; the fixture loads both for this.
  SceneObject closeButton = victory->View()->CrossPromoLargeCloseButton()->sceneObject();
  SetLists({}, {}, List({Card("PromoC")}));

  struct Case {
    int level;
    bool closeButtonBefore, shownAfter;
  };
  // Each case starts the button in the opposite state to the one expected, so the change shows:
  // level 20 has the large place and turns the button on, level 21 does not and turns it off.
  for (const Case& c : {Case{20, false, true}, Case{21, true, false}}) {
    SCOPED_TRACE(c.level);
    closeButton.SetActive(c.closeButtonBefore);
    PlayerData::SetLastPlayedLevel(c.level);
    screen_->InitializeCrossPromo();
    // 4.9 s and then 5.1 s in total bracket the five seconds. With the time scale at 0, a delay on
    // game time would not end at all.
    engine_.RunFor(4.9);
    EXPECT_EQ(closeButton.activeSelf(), c.closeButtonBefore);
    engine_.RunFor(0.2);
    EXPECT_EQ(closeButton.activeSelf(), c.shownAfter);
  }
}

TEST(CrossPromotionControllerTest, DownloadOpensThePublishersPageWhateverTheAddress) {
  engine::Engine engine;
  auto* controller = SceneObject::Create("Promotion").AddComponent<CrossPromotionController>();
  controller->DownloadAPP("https://example.com/other");
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls().back(), CrossPromotionController::kDownloadPage);
}

}  // namespace
