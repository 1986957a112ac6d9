// The event award map and its popup over their shipped object files, with the shop screen and a
// catalogue of four award weapons and four special award armors, the inventory module started and
// the game paused under the screens: the milestones, the claims through the shop, the rewarded
// road of the special awards, the slider and the event's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/awardmap/OneYearMapViewModel.h"
#include "game/screens/awardmap/OneYearPopUpViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Enumerations::ShopItemCategory;
using Models::PlayerData;
using QuillmoorGames::TolvaneModule::Tolvane;
using QuillmoorGames::TolvaneModule::testing::FakeMediationService;
using ViewModels::OneYearMapViewModel;

// Membership lists, not the order of the cells: item 10 stands last here, yet its cell opens at
// the first weapon milestone.
const std::vector<std::string> kAwardWeapons = {"7", "8", "9", "10"};
const std::vector<std::string> kSpecialArmors = {"106", "107", "108", "109"};

Models::ShopItemModel Entry(const std::string& file, ShopItemCategory category) {
  Models::ShopItemModel entry;
  entry.item = engine::AssetRef<Models::ItemData>("Items/" + file);
  entry.category = category;
  return entry;
}

class AwardMapTest : public ::testing::Test {
 protected:
  // The order matters: the mediation service is registered before Tolvane starts, and its result
  // is reported after. The catalogue is filled before ShopManager::Initialize, and the screens are
  // in the registry before InitializeModule, so the map can be fetched from it at the end.
  AwardMapTest() : engine_(ShippedContent()) {
    FakeMediationService& fake = FakeMediationService::Instance();
    Tolvane::RegisterService(&fake);
    QuillmoorGames::CavishModule::Cavish::Instance().Initialize();
    QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
    Tolvane::Instance().Initialize();
    fake.report(QuillmoorGames::Toskel::InitializationResult::Initialized);

    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    shop_ = root.AddComponent<Managers::ShopManager>();
    // Besides the award items, the catalogue holds entries that must get no cell: the starting
    // weapon, two ordinary armors and a case. Item 105 is the one a test looks for by id.
    shop_->shopEntries = {{"0", Entry("Weapon_0", ShopItemCategory::SniperGun)},
                          {"100", Entry("Armor_100", ShopItemCategory::Armor)},
                          {"105", Entry("Armor_105", ShopItemCategory::Armor)},
                          {"1Case", Entry("Gacha_1Case", ShopItemCategory::GachaItem)}};
    for (const std::string& id : kAwardWeapons) shop_->shopEntries[id] = Entry("Weapon_" + id, ShopItemCategory::SniperGun);
    for (const std::string& id : kSpecialArmors) shop_->shopEntries[id] = Entry("Armor_" + id, ShopItemCategory::Armor);
    shop_->Initialize();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Shop", "OneYearMap", "OneYearPopUp"});
    module_->InitializeModule();
    map_ = module_->Get<OneYearMapViewModel>();
    PlayerData::SetRewardedTicketCount(0);
    // The game stands paused, so an opening that relied on scaled time would never finish within
    // the RunFor(1) calls below.
    engine_.time().timeScale = 0;
  }

  Models::OneYearMapModel& model() { return *map_->Model; }
  Views::OneYearMapView& view() { return *map_->View(); }
  static bool Owned(const std::string& id) { return Managers::InventoryManager::Instance()->CheckInventory(id); }
  // Opens the map at level `level` of an event that started at `start`.
  void Open(int start, int level) {
    // Both values are set before the map opens, because its counter is the level reached minus the
    // start level: 64 with start 40 reads 24.
    PlayerData::SetCanBuyOneYearLevel(start);
    PlayerData::SetLastPlayedLevel(level);
    ui_->OneYearMapOpen([this] { ++closeActions_; });
    engine_.RunFor(1);
    // A failed ASSERT here leaves this helper only; the calling test carries on.
    ASSERT_TRUE(view().IsOpened());
  }
  void Close() {
    map_->ClosePopUp();
    engine_.RunFor(1);
  }
  // The live cell of item `id`.
  Views::AwardCell* Cell(const std::string& id) {
    // A cell's object is named after its item id. Empty references are skipped, and an id without
    // a cell gives null, so callers that dereference the result need an id known to be on the map.
    for (const auto& cell : view().elements) {
      if (cell && cell->sceneObject().name() == id) return cell.get();
    }
    return nullptr;
  }
  engine::Color Tint(Views::AwardCell* cell) {
    return cell->awardButton->sceneObject().FindComponent<engine::ui::Image>()->color();
  }

  // Members are built in this order and destroyed in reverse, so the fresh state is in place
  // before the engine starts and outlasts it.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  Managers::ShopManager* shop_ = nullptr;
  UIModule* module_ = nullptr;
  OneYearMapViewModel* map_ = nullptr;
  // Counts the calls of the action handed to OneYearMapOpen, across every opening in one test.
  int closeActions_ = 0;
};

TEST_F(AwardMapTest, TheCellsOpenAtTheirMilestonesCountedFromTheStartLevel) {
  struct Case {
    int level;
    const char* counter;
    int claimable;  // milestones reached
  };
  // With start 40, level 64 is one short of the first milestone and 65 reaches it. Level 150 is
  // 110 levels on, yet the counter stops at 100/100 with all four milestones reached.
  for (const Case& c : {Case{64, "24/100", 0}, Case{65, "25/100", 1}, Case{115, "75/100", 3}, Case{150, "100/100", 4}}) {
    SCOPED_TRACE(c.level);
    Open(40, c.level);
    EXPECT_EQ(view().levelText->text(), c.counter);
    ASSERT_EQ(view().elements.size(), 8u);
    // The cells follow the catalogue's lists; each kind's n-th cell opens at the n-th milestone.
    int awards = 0, specials = 0;
    for (const auto& entry : view().elements) {
      Views::AwardCell* cell = entry.get();
      ASSERT_TRUE(cell);
      // The concrete cell type tells the kinds apart. Each kind has its own running number, so the
      // result does not depend on how the two are mixed in the list.
      const bool special = dynamic_cast<Views::SpecialAwardItemEvent*>(cell) != nullptr;
      const int milestone = special ? specials++ : awards++;
      const std::string id = cell->sceneObject().name();
      SCOPED_TRACE(id);
      // Special cells are numbered after the four weapons: the second special has milestone 1 and
      // count 4 + 1 = 5.
      EXPECT_EQ(cell->count, special ? 4 + milestone : milestone);
      const std::vector<std::string>& kind = special ? kSpecialArmors : kAwardWeapons;
      EXPECT_NE(std::find(kind.begin(), kind.end(), id), kind.end());
      // Milestones count from 0: at 75/100 three are reached, so 0, 1 and 2 are open and 3 stays
      // locked.
      const bool open = milestone < c.claimable;
      EXPECT_EQ(cell->awardButton->interactable(), open);
      EXPECT_EQ(Tint(cell), open ? Views::AwardCell::kClaimable : Views::AwardCell::kLocked);
      EXPECT_EQ(cell->awardImageFalse.activeSelf(), !open);
      // Nothing is claimed in this test, so open and locked cells alike must show as not owned.
      EXPECT_TRUE(cell->NotOwnedMark().activeSelf());
      EXPECT_FALSE(cell->buttonEquipped.activeSelf());
      EXPECT_EQ(cell->awardText->text(), id);
    }
    EXPECT_EQ(awards, 4);
    EXPECT_EQ(specials, 4);
    Close();
  }
  EXPECT_EQ(closeActions_, 0) << "the map closes without its action";
  EXPECT_FALSE(Cell("105")) << "an armor that is no special award has no cell";
}

TEST_F(AwardMapTest, ClaimingAnAwardWeaponEquipsItAndOpensTheShopOnIt) {
  std::vector<std::string> unlocked;
  // The signal belongs to no model instance, so the scoped connection is what keeps the lambda
  // from outliving the vector it refers to.
  engine::ScopedConnection spy = Models::OneYearMapModel::ItemUnlocked().Connect([&](const std::string& id) { unlocked.push_back(id); });
  Open(40, 64);
  // Below its milestone a cell's button claims nothing, whoever presses it.
  model().ButtonClick(Cell("10")->awardButton.get());
  EXPECT_FALSE(Owned("10"));
  Close();

  Open(40, 65);
  // The cell is looked up again after each opening, not carried over from the one before.
  Views::AwardCell* cell = Cell("10");
  ASSERT_TRUE(cell->awardButton->Click());
  EXPECT_TRUE(Owned("10"));
  EXPECT_EQ(unlocked, std::vector<std::string>{"10"});
  EXPECT_EQ(PlayerData::SelectedGun(), "10");
  EXPECT_EQ(model().Category, ShopItemCategory::SniperGun);
  EXPECT_FALSE(cell->awardButton->interactable());
  EXPECT_TRUE(cell->buttonEquipped.activeSelf());
  EXPECT_FALSE(cell->NotOwnedMark().activeSelf());
  EXPECT_EQ(view().currentButton.get(), cell->awardButton.get());
  auto* shop = module_->Get<ViewModels::ShopViewModel>();
  engine_.RunFor(1);
  EXPECT_TRUE(shop->View()->IsOpened()) << "the shop opens on top of the map";
  EXPECT_TRUE(view().IsOpened());

  // The next opening shows it owned; the shop closes with the map.
  Close();
  EXPECT_FALSE(shop->View()->IsActive());
  Open(40, 65);
  EXPECT_TRUE(Cell("10")->buttonEquipped.activeSelf());
  EXPECT_FALSE(Cell("10")->awardButton->interactable());
}

TEST_F(AwardMapTest, ASpecialAwardCostsATicketOrARewardedAd) {
  FakeMediationService& fake = FakeMediationService::Instance();
  // Two tickets: granted at once for one.
  PlayerData::SetRewardedTicketCount(2);
  Open(40, 65);
  // Clicking is asserted on its own: it shows the button accepted the press, while the lines after
  // it show what the press achieved.
  ASSERT_TRUE(Cell("106")->awardButton->Click());
  EXPECT_TRUE(Owned("106"));
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 1);
  EXPECT_EQ(PlayerData::SelectedArmor(), "106");
  EXPECT_TRUE(Cell("106")->buttonEquipped.activeSelf());
  Close();

  // No ticket and no loaded ad: nothing.
  PlayerData::SetRewardedTicketCount(0);
  Open(40, 90);
  // Level 90 is 50 past the start and the button takes the click, so the refusal comes from the
  // missing ticket and ad, not from a locked milestone.
  ASSERT_TRUE(Cell("107")->awardButton->Click());
  EXPECT_FALSE(Owned("107"));
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);

  // A loaded ad: asked under its placement, the armor granted once it is watched.
  fake.rewardedVideo.isLoaded = true;
  // Capturing starts after the refused click, so the placement found in the log belongs to the
  // click below.
  engine::LogCapture ads;
  ASSERT_TRUE(Cell("107")->awardButton->Click());
  EXPECT_TRUE(ads.ContainsFragment("Show(SpecialAwardBuyItemWithRewardShow)"));
  EXPECT_FALSE(Owned("107"));
  // The grant waits for this signal: the armor is still not owned while the ad is showing, and
  // true reports that it was watched.
  fake.rewardedVideo.closed.Emit(true);
  EXPECT_TRUE(Owned("107"));
  EXPECT_EQ(PlayerData::SelectedArmor(), "107");
  EXPECT_TRUE(Cell("107")->buttonEquipped.activeSelf());

  // A second request does not listen twice for loaded videos; once the map has closed nothing listens.
  const std::size_t listeners = Tolvane::RewardedVideo().Loaded().slotCount();
  fake.rewardedVideo.isLoaded = false;
  // The request goes to the model directly, past the button's interactable state. The listener
  // count was taken after the requests for 107, so it already includes the map's listener: this
  // call must leave it equal, and closing must lower it by exactly one.
  model().BuySpecialAwardButton(Cell("108")->awardButton.get());
  EXPECT_FALSE(Owned("108"));
  EXPECT_EQ(Tolvane::RewardedVideo().Loaded().slotCount(), listeners);
  Close();
  EXPECT_EQ(Tolvane::RewardedVideo().Loaded().slotCount(), listeners - 1);
}

TEST_F(AwardMapTest, ThreeOpeningsInARowWireEachLiveCellOnce) {
  std::vector<std::string> unlocked;
  engine::ScopedConnection spy = Models::OneYearMapModel::ItemUnlocked().Connect([&](const std::string& id) { unlocked.push_back(id); });
  for (int opening = 0; opening < 3; ++opening) {
    // Level 150 reaches all the milestones, so item 8 can be clicked wherever its cell stands.
    Open(40, 150);
    EXPECT_EQ(view().buttons.size(), 8u);
    EXPECT_EQ(view().elements.size(), 8u);
    EXPECT_EQ(view().elementsRoot.childCount(), 1);
    // The last opening stays open for the click below.
    if (opening < 2) Close();
  }
  ASSERT_TRUE(Cell("8")->awardButton->Click());
  // Listeners left over from the first two openings would report the item more than once for this
  // single click.
  EXPECT_EQ(unlocked, std::vector<std::string>{"8"});
}

TEST_F(AwardMapTest, TheSliderGrowsByItsBandAtEveryShowingAndLeavesTheStartLevel) {
  struct Case {
    int level;
    float added;
  };
  // The cases sit on both sides of each band's edge: 25 levels still add 0.5 and 26 add 1.2. From
  // 101 on nothing is added and the saved value stays at 10.
  const Case bands[] = {{0, 0.5f},  {25, 0.5f},  {26, 1.2f}, {50, 1.2f}, {51, 1.1f},
                        {75, 1.1f}, {76, 1.2f},  {100, 1.2f}, {101, 0}, {400, 0}};
  // Two start levels show that the band follows the distance from the start: level 65 with start
  // 40 falls in the band of 25, not of 65.
  for (int start : {0, 40}) {
    for (const Case& c : bands) {
      SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(c.level));
      PlayerData::SetCanBuyOneYearLevel(start);
      PlayerData::SetLastPlayedLevel(start + c.level);
      // Each call adds to the saved value, so it goes back to 10 before every case; otherwise the
      // sums would carry over.
      PlayerData::SetSliderOneYearValue(10);
      engine::LogCapture log;
      map_->SliderValue();
      EXPECT_FLOAT_EQ(PlayerData::SliderOneYearValue(), 10 + c.added);
      EXPECT_FLOAT_EQ(view().awardSlider->value(), 10 + c.added);
      EXPECT_EQ(PlayerData::CanBuyOneYearLevel(), start) << "the bar has a key of its own";
      // Any extra message fails this as well, a warning included.
      EXPECT_EQ(log.messages().size(), 1u);
    }
  }
}

TEST_F(AwardMapTest, ThePopupStartsTheEventAtTheLevelReachedAndClosesWithoutItsAction) {
  // Set before the popup opens, because opening it stores the level reached as the event's start.
  PlayerData::SetLastPlayedLevel(40);
  // Set to false explicitly, so that a start flag written under this key would show up as a
  // change.
  PlayerData::SetDoesDailyNoMissRewardTake(false);
  auto* popup = module_->Get<ViewModels::OneYearPopUpViewModel>();
  int actions = 0;
  engine::LogCapture log;
  ui_->OneYearPopupOpen([&] { ++actions; });
  engine_.RunFor(1);
  EXPECT_EQ(PlayerData::CanBuyOneYearLevel(), 40);
  EXPECT_TRUE(PlayerData::IsFirstDayOneYearLevel());
  EXPECT_FALSE(PlayerData::DoesDailyNoMissRewardTake()) << "the start flag has a key of its own";
  EXPECT_TRUE(log.Contains("CanBuyOneYearLevel: 40"));
  ASSERT_TRUE(popup->View()->closeButton->Click());
  engine_.RunFor(1);
  EXPECT_FALSE(popup->View()->IsActive());
  EXPECT_TRUE(PlayerData::DidAwardTutorialOpen());
  // Checked after the closing has had its second to run, so a late call of the action would be
  // counted too.
  EXPECT_EQ(actions, 0);
}

}  // namespace
