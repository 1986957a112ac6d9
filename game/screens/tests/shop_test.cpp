// The shop screen over its shipped object file, a small catalogue of shipped items, the test
// mediation service's rewarded video and a level whose player model wears the equipped items; the
// game is paused under the screen, so the pager settles on real time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace {

using Screens::testing::ShippedContent;

using Enumerations::ShopItemCategory;
using engine::SceneObject;
using Models::ItemData;
using Models::PlayerData;
using Models::ShopItemModel;
using QuillmoorGames::FendrelModule::Fendrel;
using QuillmoorGames::TolvaneModule::Tolvane;
using QuillmoorGames::TolvaneModule::testing::FakeMediationService;
using ViewModels::ShopViewModel;

// One row of the test catalogue. The fixture copies it into a ShopItemModel filed under `id`, and
// the tests look entries up by the same id.
struct Entry {
  const char* id;
  const char* path;
  ShopItemCategory category;
  int cost;
  // Zero means open from the start. The fixture sets the last played level to 1, so the rows with
  // 5, 8 and 12 begin level-locked.
  int showLevelId;
};

// Weapons "0" to "4" (the level-locked "3" and "4" form the weapon ladder), armors "100" to "102"
// ("102" the armor ladder) and two coin packs.
const Entry kCatalogue[] = {
    {"0", "Items/Weapon_0", ShopItemCategory::SniperGun, 0, 0},
    {"1", "Items/Weapon_1", ShopItemCategory::SniperGun, 500, 0},
    {"2", "Items/Weapon_2", ShopItemCategory::SniperGun, 800, 0},
    {"3", "Items/Weapon_3", ShopItemCategory::SniperGun, 1500, 5},
    {"4", "Items/Weapon_4", ShopItemCategory::SniperGun, 2000, 8},
    {"100", "Items/Armor_100", ShopItemCategory::Armor, 0, 0},
    {"101", "Items/Armor_101", ShopItemCategory::Armor, 400, 0},
    {"102", "Items/Armor_102", ShopItemCategory::Armor, 600, 12},
    {"1Case", "Items/Gacha_1Case", ShopItemCategory::GachaItem, 300, 0},
    {"5Key", "Items/Gacha_5Key", ShopItemCategory::GachaItem, 100, 0},
};

// Looks at the whole chain of parents, so a widget inside a hidden panel counts as hidden. An
// empty handle is false too. Where a test calls activeSelf() instead, it asks about the object's
// own flag alone.
bool Shown(SceneObject object) { return object && object.activeInHierarchy(); }
bool Shown(const engine::Component* widget) { return widget && Shown(widget->sceneObject()); }
template <class T>
bool Shown(const engine::Ref<T>& widget) {
  return Shown(widget.get());
}

// Builds a working shop around one engine: saved values first, then the catalogue, the store
// scene, the level with its two skins, and last the screens that read them. Tests drive it through
// Open, Browse and SwipeTo and read the result from the view, the model, PlayerData or the skins.
class ShopScreenTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so fresh_ has run before the engine starts,
  // and it is destroyed after the engine.
  ShopScreenTest() : engine_(ShippedContent()) {
    // Registration comes ahead of Tolvane's Initialize, so the fake is in place when the ads start
    // up. The report further down plays the mediation service's answer that it is ready.
    Tolvane::RegisterService(&fake_);
    QuillmoorGames::CavishModule::Cavish::Instance().Initialize();
    Fendrel::Instance().Initialize();
    Tolvane::Instance().Initialize();
    fake_.report(QuillmoorGames::Toskel::InitializationResult::Initialized);

    // Known saved values, written before the shop and its screens exist. Level 1 keeps "3", "4"
    // and "102" locked, and zero unlocked counts put both ladders at their first step. DidShopOpen
    // is true so that the first-visit tutorial stays out of the way; the tutorial test turns it
    // back to false.
    PlayerData::SetLastPlayedLevel(1);
    PlayerData::SetCoin(1000);
    PlayerData::SetRewardedTicketCount(0);
    PlayerData::SetDidShopOpen(true);
    PlayerData::SetWeaponUnlockedCount(0);
    PlayerData::SetArmorUnlockedCount(0);

    shop_ = SceneObject::Create("Shop").AddComponent<Managers::ShopManager>();
    shop_->defaultWeaponId = "0";
    shop_->defaultArmorId = "100";
    shop_->defaultGachaId = "1Case";
    for (const Entry& e : kCatalogue) {
      ShopItemModel entry;
      entry.item = engine::AssetRef<ItemData>(e.path);
      entry.category = e.category;
      entry.cost = e.cost;
      entry.showLevelId = e.showLevelId;
      // EXPECT and not ASSERT: a fatal assertion returns from the function, which a constructor
      // does not allow.
      EXPECT_TRUE(entry.item) << e.path;
      shop_->shopEntries[e.id] = entry;
      // Each weapon and armor paints the player model with a texture of its own.
      std::shared_ptr<ItemData> item = entry.item.get();
      // The entry is already stored in the shop at this point, but it refers to the same item
      // record, so a texture set here is the one the shop paints with. The cast gives null for the
      // other item kinds, which leaves the coin packs without one.
      if (auto weapon = std::dynamic_pointer_cast<Models::WeaponItem>(item)) weapon->texture = Texture();
      if (auto armor = std::dynamic_pointer_cast<Models::ArmorItem>(item)) armor->texture = Texture();
    }
    // Runs after the default ids and the entries are filled in. The tests rely on the weapon
    // ladder it leaves: step 0 is "3" and step 1 is "4".
    EXPECT_TRUE(shop_->Initialize());

    SceneObject store = SceneObject::Create("Store");
    store_ = store.AddComponent<Managers::StoreScene>();
    // Plain objects stand in for the three store parts. The loop goes over pointers to the scene's
    // own fields, so each assignment fills the field itself and not a copy.
    for (SceneObject* part : {&store_->consumableObj, &store_->unconsumableObj, &store_->gachaBox}) {
      *part = SceneObject::Create("Part");
      part->transform().SetParent(store.transform());
    }

    SceneObject levelObject = SceneObject::Create("Level");
    level_ = levelObject.AddComponent<LevelBehaviour>();
    // The gun carries a plain renderer and the armor a skinned one, so painting has to work
    // through the common Renderer type, which is also how WeaponSkin and ArmorSkin read it back.
    level_->playerWeaponSkin = Skin<engine::render::PlainRenderer>("gun");
    level_->playerArmorSkin = Skin<engine::render::SkinnedRenderer>("armor");
    levels_ = SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();
    levels_->CurrentLevel = level_;

    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    // The screens are added before InitializeModule, and Get is called after it, so the view model
    // fetched below is already set up.
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Shop", "Gacha"});
    module_->InitializeModule();
    screen_ = module_->Get<ShopViewModel>();
    // Zero stops game time while RunFor goes on advancing real time. A test that needs fixed steps
    // has to set the scale back to 1 itself, as the popup layout test does.
    engine_.time().timeScale = 0;
    engine_.RunFor(0.1);  // the view's first layout pass
  }

  // Makes a new texture at every call. The tests compare textures by pointer, so two items can be
  // told apart although both textures are one pixel in size.
  static engine::AssetRef<engine::render::Texture> Texture() {
    return engine::AssetRef<engine::render::Texture>(std::make_shared<engine::render::Texture>(1, 1));
  }

  // Gives the skin a material of its own, so that painting the gun cannot show up on the armor.
  // The material sits at index 0, where WeaponSkin and ArmorSkin look for it.
  template <class Renderer>
  static SceneObject Skin(const char* name) {
    SceneObject skin = SceneObject::Create(name);
    skin.AddComponent<Renderer>()->setSharedMaterials({std::make_shared<engine::render::Material>()});
    return skin;
  }

  // An ad item of `rewardValue` ads, none watched, not owned; the starting weapon equipped.
  void FreshCatalogueEntry(const char* id, int rewardValue) {
    entry(id).rewardAdCount = 0;
    item(id)->rewardValue = rewardValue;
    Fendrel::SetOwnedQuantity(id, 0);
    // The round before may have ended with the ad item equipped. Without this the next round would
    // start with "2" selected, and the check that "0" stays equipped until the last press would
    // fail.
    shop_->SetSelected(ShopItemCategory::SniperGun, "0");
  }

  Models::ShopModel& model() { return *screen_->Model; }
  Views::ShopView& view() { return *screen_->View(); }
  // Hands out the shop's own entry, so a test that writes to it changes what the shop sees. The
  // result of Find is dereferenced unchecked: the id has to be in the catalogue.
  ShopItemModel& entry(const char* id) { return *shop_->Find(id); }
  std::shared_ptr<ItemData> item(const char* id) { return entry(id).item.get(); }
  std::shared_ptr<engine::render::Texture> WeaponSkin() const {
    return level_->playerWeaponSkin.FindComponent<engine::render::Renderer>()->sharedMaterials()[0]->GetTexture(
        engine::render::Material::kMainTexture);
  }
  std::shared_ptr<engine::render::Texture> ArmorSkin() const {
    return level_->playerArmorSkin.FindComponent<engine::render::Renderer>()->sharedMaterials()[0]->GetTexture(
        engine::render::Material::kMainTexture);
  }
  template <class Item>
  std::shared_ptr<engine::render::Texture> TextureOf(const char* id) {
    // Item has to match the record's real type, WeaponItem for a weapon and ArmorItem for an
    // armor, because the cast result is used without a null check.
    return std::dynamic_pointer_cast<Item>(item(id))->texture.get();
  }

  // Opens the shop through the screen manager and hands it a close action that counts its runs,
  // which lets a test tell that closing ran it exactly once per opening.
  void Open() {
    ui_->ShowShopPopup([this] { ++closedActions_; });
    Settle();
  }
  // Long enough for the opening and for the pager to settle.
  void Settle() { engine_.RunFor(0.6); }
  // The pager as a swipe leaves it: settled on `index`.
  void SwipeTo(int index) {
    // No finger moves here, so both halves of a swipe are done by hand: the pager is put on the
    // page, then the screen is told that the selection has ended there.
    view().scrollSnap->SetCurrentPage(index);
    screen_->OnSelectionChangeEnd(index);
    Settle();
  }
  // Selects an item by writing the model's state, without a swipe. The page is written only when
  // it differs, so browsing within a page does not rebuild its list.
  void Browse(ShopItemCategory page, const char* id) {
    if (model().SelectedPage.Value() != page) model().SelectedPage.Value(page);
    // Read after the page change, because that change replaces the list. Taken earlier, it would
    // pair the new id with the old page's items.
    auto items = model().CurrentState.Value().items;
    model().CurrentState.Value({items, id});
    Settle();
  }
  std::string Price() { return view().moneyTextDisplay->text(); }
  // Position of the item in the list being shown, which is also its pager page: on the weapon page
  // "2" gives 2, and on the armor page "102" gives 2 as well. An id from another page gives -1.
  int Index(const char* id) {
    const auto& items = model().CurrentState.Value().Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->item.get()->Id() == id) return static_cast<int>(i);
    }
    return -1;
  }
  // The id has to be on the current page, since the -1 that Index returns otherwise is no position
  // in the element list.
  Views::ShopItemElement& Cell(const char* id) { return *screen_->Elements()[static_cast<std::size_t>(Index(id))].get(); }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  // The one shared instance of the fake service, not an object of this fixture. Tests that depend
  // on a loaded ad set rewardedVideo.isLoaded themselves.
  FakeMediationService& fake_ = FakeMediationService::Instance();
  engine::Engine engine_;
  // This and the pointers below do not own anything. They point at components created in the
  // scene, so they are of use only while engine_ lives.
  Managers::ShopManager* shop_ = nullptr;
  Managers::StoreScene* store_ = nullptr;
  LevelBehaviour* level_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  ShopViewModel* screen_ = nullptr;
  // Raised by the close action that Open passes along; two openings and closings in one test bring
  // it to 2.
  int closedActions_ = 0;
};

// Runs a table over one open shop. Each row overwrites the item's type, ownership, coins and
// locks, asks the screen to work out the selected item again, and compares what the view shows. A
// row must therefore set everything it depends on, because the values of the row before are still
// there.
TEST_F(ShopScreenTest, TheBrowsedItemsButtonsPriceAndCoinIconFollowItsState) {
  struct Case {
    const char* name;
    ShopItemCategory page;
    const char* id;
    bool owned;
    ItemData::Type type;
    int showLevelId;  // above the played level 1: level-locked
    bool canBuy;
    bool stepUnlockable;
    int coins;
    // Expected.
    bool buy, buyUsable, unlockReward, lockedReward, gachaOpen;
    // An empty string is expected where no price text should appear. As the text is cleared before
    // each update, a price left over from an earlier row cannot pass for a new one.
    const char* price;
    // Chooses between the screen's two feedback colours. It is separate from buyUsable: a coin
    // pack bought before, with 0 coins, has an unusable button but still the positive colour.
    bool positive;
    bool coinIcon;
  };
  using T = ItemData::Type;
  const ShopItemCategory W = ShopItemCategory::SniperGun, G = ShopItemCategory::GachaItem;
  // The three coin rows walk along the price of 500: 499 is too few, exactly 500 is enough, and
  // 1000 leaves change. The locked rows hold 5000 against a price of 1500, which shows that the
  // lock and not the money keeps the button unusable. In the cases-only row the buy button is
  // hidden yet still interactable, so visibility and usability are compared separately.
  const Case cases[] = {
      {"coins, affordable", W, "1", false, T::gameItem, 0, true, false, 1000, true, true, false, false, false, "500", true, true},
      {"coins, too few", W, "1", false, T::gameItem, 0, true, false, 499, true, false, false, false, false, "500", false, true},
      {"coins, exactly enough", W, "1", false, T::gameItem, 0, true, false, 500, true, true, false, false, false, "500", true, true},
      {"ad item, open", W, "1", false, T::adItem, 0, true, false, 1000, true, true, true, false, false, "500", true, true},
      {"award item, not buyable", W, "1", false, T::awardItem, 0, false, false, 1000, true, false, false, false, false, "500", false, true},
      {"level-locked, unlockable step", W, "3", false, T::gameItem, 5, false, true, 5000, true, false, false, true, false, "1500", false, true},
      {"level-locked, later step", W, "3", false, T::adItem, 5, false, false, 5000, true, false, false, false, false, "1500", false, true},
      {"owned", W, "1", true, T::adItem, 0, true, false, 0, false, false, false, false, false, "Selected", true, false},
      {"from cases only", W, "1", false, T::gachaItem, 0, true, false, 1000, false, true, false, false, true, "IN CASE", true, false},
      {"not sold", W, "1", false, T::purchaseItem, 0, true, false, 1000, true, true, false, false, false, "", true, false},
      {"subscription as coins", W, "1", false, T::subscriptionItem, 0, true, false, 1000, true, true, false, false, false, "500", true, true},
      {"coin pack", G, "5Key", false, T::gachaItemCoin, 0, true, false, 1000, true, true, false, false, false, "100", true, true},
      {"coin pack bought before", G, "5Key", true, T::gachaItemCoin, 0, true, false, 0, true, false, false, false, false, "100", true, true},
      {"case pack", G, "5Key", false, T::gachaItem, 0, true, false, 1000, true, true, false, false, false, "", true, false},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<ItemData> record = item(c.id);
    // The type is changed on the shared item record, and most rows use "1", so the shipped value
    // is kept here and put back at the end of the row. The checks between are EXPECTs, which do
    // not leave early and skip that.
    const T shipped = record->itemType;
    record->itemType = c.type;
    // Ownership and coins are in place before Browse, so the refresh it sets off already sees
    // them.
    Fendrel::SetOwnedQuantity(c.id, c.owned ? 1 : 0);
    PlayerData::SetCoin(c.coins);
    Browse(c.page, c.id);
    // The list refresh opens what the played level shows; the case sets the rest.
    entry(c.id).showLevelId = c.showLevelId;
    // Written after Browse for the same reason as the level above: the refresh would overwrite an
    // earlier value.
    record->CanBuy = c.canBuy;
    // Step 0 is the one for "3". The two level-locked rows differ in this flag, and the ad button
    // for locked items is expected just where it is true.
    shop_->weaponLockedItemList[0].isUnlockable = c.stepUnlockable;
    view().moneyTextDisplay->setText("");
    // Browse updated the buttons before the row's lock values were written, so the update is run
    // again by hand to bring them in.
    screen_->UpdateSelectedItem(true, c.id);

    EXPECT_EQ(Shown(view().buyButton), c.buy);
    EXPECT_EQ(view().buyButton->interactableState(), c.buyUsable);
    EXPECT_EQ(Shown(view().unlockRewardButton), c.unlockReward);
    EXPECT_EQ(Shown(view().lockedItemRewardButton), c.lockedReward);
    EXPECT_EQ(Shown(view().gachaOpenItemButton), c.gachaOpen);
    EXPECT_EQ(Price(), c.price);
    EXPECT_EQ(view().moneyTextDisplay->color(), c.positive ? screen_->positiveFeedbackColor : screen_->negativeFeedbackColor);
    EXPECT_EQ(Shown(view().moneyImageDisplay), c.coinIcon);
    if (c.coinIcon) {
      EXPECT_EQ(view().moneyImageDisplay->sprite(), "Sprites/Coin");
    }
    record->itemType = shipped;
  }
}

// Follows one weapon from unowned to equipped, a press at a time, once paid with ads and once with
// tickets, and once with a required count of zero. Both payments must give the same counts, badge
// and final state; they differ in whether an ad is shown and the screen blocked.
TEST_F(ShopScreenTest, AnAdItemOpensAfterItsRewardValueInAdsOrTicketsAndIsEquipped) {
  struct Case {
    const char* name;
    int rewardValue;
    bool tickets;
  };
  for (const Case& c : {Case{"three ads", 3, false}, Case{"three tickets", 3, true}, Case{"no ads needed", 0, false}}) {
    SCOPED_TRACE(c.name);
    FreshCatalogueEntry("2", c.rewardValue);
    fake_.rewardedVideo.isLoaded = true;
    Open();
    Browse(ShopItemCategory::SniperGun, "2");
    // An item that asks for no ads still needs one press to open, so a reward value of 0 becomes
    // one press.
    const int presses = std::max(c.rewardValue, 1);
    // Exactly one ticket per press, so the balance has to be 0 when the item opens. The ad rounds
    // hold none, as a ticket would be spent in place of the ad.
    PlayerData::SetRewardedTicketCount(c.tickets ? presses : 0);
    for (int press = 1; press <= presses; ++press) {
      SCOPED_TRACE(press);
      EXPECT_TRUE(Shown(view().unlockRewardButton));
      // A new capture for each press, so a Show line from an earlier press cannot satisfy this
      // one.
      engine::LogCapture ads;
      view().unlockRewardButton->OnPointerClick({});
      EXPECT_EQ(ads.ContainsFragment("Show(ShopBuyItemWithRewardShow)"), !c.tickets);
      if (!c.tickets) {
        // Between the click and the closed event the ad counts as running, and the screen has to
        // stay blocked for that time. Emitting true reports an ad watched to its end.
        EXPECT_TRUE(model().Locked.Value()) << "blocked while the ad runs";
        EXPECT_TRUE(view().screenBlocker.activeSelf());
        fake_.rewardedVideo.closed.Emit(true);
      }
      EXPECT_FALSE(model().Locked.Value());
      Settle();
      // The count stops at the reward value. With 3 it goes 1, 2, 3; with 0 the single press
      // leaves it at 0.
      EXPECT_EQ(entry("2").rewardAdCount, std::min(press, c.rewardValue));
      const bool done = press == presses;
      EXPECT_EQ(shop_->IsUnlocked("2"), done);
      EXPECT_EQ(PlayerData::SelectedGun(), done ? "2" : "0");
      // The badge is checked while ads are still missing: after the first of three it reads "1/"
      // and "3" in two separate texts. After the last press the item is owned and the badge is
      // gone, which is checked below the loop.
      if (c.rewardValue > 0 && !done) {
        EXPECT_EQ(Cell("2").dValueCount->text(), std::to_string(press) + "/");
        EXPECT_EQ(Cell("2").sValueCount->text(), std::to_string(c.rewardValue));
        EXPECT_TRUE(Shown(Cell("2").rewardObj));
      }
    }
    EXPECT_FALSE(Shown(Cell("2").rewardObj)) << "owned: no badge";
    EXPECT_TRUE(Shown(Cell("2").check));
    EXPECT_EQ(Price(), "Selected");
    EXPECT_FALSE(Shown(view().unlockRewardButton));
    EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);
    // Closes the shop so that the next round opens it anew.
    model().Close();
    Settle();
  }
}

// Two tickets against an item that needs three. Both are spent, the item stays unfinished at 2,
// and the ticket badge must follow the balance, not the item.
TEST_F(ShopScreenTest, TicketsArePaidBeforeAnyAdAndTheBadgeGoesWithTheLastOne) {
  PlayerData::SetRewardedTicketCount(2);
  Open();
  EXPECT_TRUE(view().rewTicketUnlock.activeSelf());
  EXPECT_TRUE(view().rewTicketLockedItem.activeSelf());
  Browse(ShopItemCategory::SniperGun, "1");  // needs 3
  engine::LogCapture ads;
  // Switched on by hand, so that the presses do not depend on whether the fake has an ad loaded.
  view().unlockRewardButton->SetInteractable(true);
  view().unlockRewardButton->OnPointerClick({});
  EXPECT_TRUE(view().rewTicketUnlock.activeSelf());
  view().unlockRewardButton->OnPointerClick({});
  EXPECT_FALSE(view().rewTicketUnlock.activeSelf()) << "no ticket left";
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);
  EXPECT_EQ(entry("1").rewardAdCount, 2);
  // The fragment stops at the bracket and so matches a Show line for any placement.
  EXPECT_FALSE(ads.ContainsFragment("Show(")) << "no ad was asked for";
}

// Covers both ways an ad can come to nothing, on both ad routes: the one for open items and the
// one for level-locked items. Neither may leave the screen blocked or count anything.
TEST_F(ShopScreenTest, AnAdThatFailsOrIsNotLoadedOnlyClearsTheBlock) {
  Open();
  Browse(ShopItemCategory::SniperGun, "1");
  struct Case {
    const char* name;
    bool loaded;
    bool watched;
  };
  for (const Case& c : {Case{"not loaded", false, false}, Case{"aborted", true, false}}) {
    SCOPED_TRACE(c.name);
    fake_.rewardedVideo.isLoaded = c.loaded;
    model().UnlockItemWithAd();
    // With no ad loaded nothing will report a close, so the block has to be gone as soon as the
    // call returns. The aborted ad does report one, with false for not watched.
    if (c.loaded) fake_.rewardedVideo.closed.Emit(c.watched);
    EXPECT_FALSE(model().Locked.Value());
    EXPECT_FALSE(view().screenBlocker.activeSelf());
    model().UnlockLockItemWithAd();
    if (c.loaded) fake_.rewardedVideo.closed.Emit(c.watched);
    EXPECT_FALSE(model().Locked.Value());
  }
  // Checked once after both cases, so a count added by either of them would show here.
  EXPECT_EQ(entry("1").rewardAdCount, 0);
  EXPECT_EQ(shop_->weaponLockedItemList[0].currentAdCount, 0);
  EXPECT_EQ(PlayerData::WeaponUnlockedCount(), 0);
}

// Climbs the weapon ladder to its end. The first step takes one ad and the second two, and
// finishing a step makes the next one unlockable. A finished step makes the weapon buyable with
// coins; it does not give it away.
TEST_F(ShopScreenTest, TheLadderOpensALockedWeaponWithOneAdThenTheNextWithTwo) {
  fake_.rewardedVideo.isLoaded = true;
  Open();
  Browse(ShopItemCategory::SniperGun, "3");
  EXPECT_TRUE(Shown(view().lockedItemRewardButton));
  EXPECT_TRUE(Shown(Cell("3").rewardObj)) << "the unlockable step's badge";
  EXPECT_EQ(Cell("3").sValueCount->text(), "1");
  EXPECT_FALSE(Shown(Cell("4").rewardObj));

  // One full watch: press, report the ad as seen to its end, and give the screen time to refresh
  // before anything is read.
  const auto watch = [&] {
    view().lockedItemRewardButton->OnPointerClick({});
    fake_.rewardedVideo.closed.Emit(true);
    Settle();
  };
  watch();
  // Counts finished steps, not ads: three ads are watched in this test and the value ends at 2.
  EXPECT_EQ(PlayerData::WeaponUnlockedCount(), 1);
  // Zero takes the level lock off the entry, the same value that items open from the start have.
  EXPECT_EQ(entry("3").showLevelId, 0);
  EXPECT_TRUE(item("3")->CanBuy) << "open for coins";
  EXPECT_FALSE(shop_->IsUnlocked("3")) << "but not granted";
  EXPECT_TRUE(Shown(view().buyButton));
  EXPECT_FALSE(Shown(view().lockedItemRewardButton));
  // A reference into the shop's list, so the checks after the later ads read the step's current
  // values through it.
  const Models::LockShopItemwAdsModel& next = shop_->weaponLockedItemList[1];
  EXPECT_TRUE(next.isUnlockable);
  EXPECT_EQ(next.unlockAdCount, 2);

  Browse(ShopItemCategory::SniperGun, "4");
  watch();
  // One of the two ads. The step is not finished, so "4" still cannot be bought and the unlocked
  // count has not moved.
  EXPECT_EQ(next.currentAdCount, 1);
  EXPECT_EQ(Cell("4").dValueCount->text(), "1/");
  EXPECT_FALSE(item("4")->CanBuy) << "one more ad";
  watch();
  EXPECT_TRUE(item("4")->CanBuy);
  EXPECT_EQ(PlayerData::WeaponUnlockedCount(), 2);
  for (const Models::LockShopItemwAdsModel& step : shop_->weaponLockedItemList) {
    EXPECT_FALSE(step.isUnlockable) << "the last step leaves none";
  }
}

// Sends an item that was never locked down the route for locked ones. The single ticket pays for
// the call, so no ad has to run; what matters is that the call logs a warning, counts nothing and
// still lifts the block.
TEST_F(ShopScreenTest, AnEntryWithoutALadderStepCountsNothingAndUnblocks) {
  PlayerData::SetRewardedTicketCount(1);
  Open();
  Browse(ShopItemCategory::SniperGun, "1");  // open from the start: on no ladder
  engine::LogCapture log;
  model().UnlockLockItemWithAd();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "[ShopModel] 1 has no step on its unlock ladder; the ad is not counted"));
  EXPECT_FALSE(model().Locked.Value());
  EXPECT_EQ(PlayerData::WeaponUnlockedCount(), 0);
}

// Goes through the three things browsing can do: equip an owned item, show an open one on the
// player model, or leave the model alone for a locked one. Closing must then undo the preview but
// keep what was equipped.
TEST_F(ShopScreenTest, BrowsingEquipsOwnedItemsPreviewsOpenOnesAndCloseRestoresTheSkins) {
  // Paints the equipped items first. The ASSERT guards the starting point, as the later
  // comparisons mean little if the model does not begin with weapon "0".
  level_->InitializePlayer();
  ASSERT_EQ(WeaponSkin(), (TextureOf<Models::WeaponItem>("0")));
  Fendrel::SetOwnedQuantity("101", 1);
  Open();
  Browse(ShopItemCategory::Armor, "101");
  EXPECT_EQ(PlayerData::SelectedArmor(), "101") << "owned: equipped at once";
  Browse(ShopItemCategory::SniperGun, "1");
  EXPECT_EQ(WeaponSkin(), (TextureOf<Models::WeaponItem>("1"))) << "open: shown on the player";
  EXPECT_EQ(PlayerData::SelectedGun(), "0") << "but not equipped";
  EXPECT_FALSE(store_->gachaBox.activeSelf());
  Browse(ShopItemCategory::SniperGun, "3");
  // The texture of "1" is still the preview from the step before; "3" is locked and must not
  // replace it.
  EXPECT_EQ(WeaponSkin(), (TextureOf<Models::WeaponItem>("1"))) << "locked: nothing changes";

  model().Close();
  Settle();
  EXPECT_EQ(WeaponSkin(), (TextureOf<Models::WeaponItem>("0"))) << "the equipped weapon again";
  // "101" was equipped while browsing, so it counts as the player's choice and outlasts the close,
  // unlike the previewed weapon.
  EXPECT_EQ(ArmorSkin(), (TextureOf<Models::ArmorItem>("101"))) << "and the armor equipped in the shop";
  EXPECT_FALSE(screen_->View()->IsActive());
  EXPECT_EQ(closedActions_, 1);
  EXPECT_FALSE(module_->Get<ViewModels::TopBarViewModel>()->Model->ShowMoney);
  EXPECT_FALSE(model().customCloseAction) << "run once and cleared";

  // Without a level there is no player model; the shop still closes.
  levels_->CurrentLevel = {};
  Open();
  model().Close();
  Settle();
  // Open passes the close action anew, so the second close runs it a second time.
  EXPECT_EQ(closedActions_, 2);
}

// With 250 coins and a price of 100 the pack sells twice, leaving 150 and then 50, and the third
// purchase is refused. Unlike a weapon, a pack already bought stays on offer.
TEST_F(ShopScreenTest, AKeyPackCanBeBoughtAgainWhileTheCoinsLast) {
  PlayerData::SetCoin(250);
  Open();
  view().gachaCategoryButton->OnPointerClick({});
  Settle();
  EXPECT_EQ(model().SelectedPage.Value(), ShopItemCategory::GachaItem);
  EXPECT_EQ(model().CurrentState.Value().selectedItemId, "1Case") << "the gacha page opens on the case";
  Browse(ShopItemCategory::GachaItem, "5Key");
  // The key count is not set by the fixture, so the checks measure from whatever is there at the
  // start.
  const int keys = PlayerData::KeyCount();
  for (int bought = 1; bought <= 2; ++bought) {
    SCOPED_TRACE(bought);
    ASSERT_TRUE(view().buyButton->interactableState());
    view().buyButton->OnPointerClick({});
    Settle();
    EXPECT_EQ(PlayerData::KeyCount(), keys + 5 * bought);
    EXPECT_EQ(PlayerData::Coin(), 250 - 100 * bought);
    EXPECT_TRUE(Shown(view().buyButton)) << "still on offer";
    EXPECT_EQ(Price(), "100");
    EXPECT_TRUE(Shown(store_->gachaBox));
  }
  EXPECT_FALSE(view().buyButton->interactableState()) << "50 coins left";
  // Calls the model directly, past the disabled button: the refusal has to come from the model as
  // well, with keys and coins unchanged.
  model().BuyButton();
  EXPECT_EQ(PlayerData::KeyCount(), keys + 10);
  EXPECT_EQ(PlayerData::Coin(), 50);
}

// Switches from weapons to armors and back, which takes the list from five cells to three and up
// to five again. Cells, dots and pager pages have to agree after each switch.
TEST_F(ShopScreenTest, CellsAndDotsFollowThePageAndThePagerButtonsStayAtTheEnds) {
  Open();
  const auto count = [&] {
    engine_.RunFor(0.01);  // destruction at the frame's end
    return std::pair{screen_->Elements().size(), static_cast<std::size_t>(view().indicatorRoot.childCount())};
  };
  EXPECT_EQ(count(), (std::pair<std::size_t, std::size_t>{5, 5}));
  engine::Transform elements = view().elementsRoot;
  // The pager's two buttons are children of the same root as the cells. They must stay first and
  // last, with the cells between them, also after cells are removed and added.
  const auto ends = [&] {
    EXPECT_EQ(view().scrollSnap->previousButton->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(view().scrollSnap->nextButton->transform().GetSiblingIndex(), elements.childCount() - 1);
  };
  ends();
  // Kept as a bare pointer just for comparing identity: the same address after the page change
  // means the first cell was refilled and not made anew.
  const Views::ShopItemElement* first = screen_->Elements()[0].get();
  view().armorCategoryButton->OnPointerClick({});
  Settle();
  EXPECT_EQ(count(), (std::pair<std::size_t, std::size_t>{3, 3}));
  EXPECT_EQ(view().scrollSnap->PageCount(), 3);
  EXPECT_EQ(screen_->Elements()[0].get(), first) << "cells are reused";
  view().gunCategoryButton->OnPointerClick({});
  Settle();
  EXPECT_EQ(count(), (std::pair<std::size_t, std::size_t>{5, 5}));
  EXPECT_EQ(view().scrollSnap->PageCount(), 5);
  ends();

  // A weapon owned before its level shows open with its check mark, in a reused and a new cell.
  Fendrel::SetOwnedQuantity("4", 1);
  screen_->UpdateItemList(false, model().CurrentState.Value().Items());
  EXPECT_TRUE(Shown(Cell("4").check));
  // An item that is open binds its cell to its own entry, while a locked one gets the screen's
  // shared dummy model. "4" needs level 8 and the player is at 1, so ownership alone opens it
  // here.
  EXPECT_EQ(Cell("4").Model, &entry("4"));
  EXPECT_EQ(Cell("3").Model, &screen_->dummyModel) << "still locked";
}

// Leads through the three tutorial panels in order: the feature panel at opening, the category
// panel when that is closed, and the shop hint after the first tab change. Each has to make way
// for the next.
TEST_F(ShopScreenTest, TheFirstVisitTutorialShowsOnceAtItsLevelAndLeadsThroughATabChange) {
  PlayerData::SetDidShopOpen(false);
  PlayerData::SetLastPlayedLevel(7);
  Open();
  EXPECT_TRUE(Shown(view().featureTutorialPanel));
  // The flag is already set while the first panel is still showing, so closing the tutorial is not
  // needed for it to count as seen.
  EXPECT_TRUE(PlayerData::DidShopOpen());
  EXPECT_TRUE(view().featureCanvas->overrideSorting()) << "the feature is drawn on top while it shows";
  EXPECT_TRUE(Shown(view().gachaButton));
  EXPECT_TRUE(Shown(view().missionOpenButton));
  EXPECT_TRUE(Shown(view().polygonOpenButton));

  view().featureTutoCloseButton->Click();
  EXPECT_FALSE(Shown(view().featureTutorialPanel));
  EXPECT_TRUE(Shown(view().categorieTutorialPanel));
  EXPECT_FALSE(view().featureCanvas->overrideSorting());
  view().armorCategoryButton->OnPointerClick({});
  Settle();
  EXPECT_FALSE(Shown(view().categorieTutorialPanel));
  EXPECT_TRUE(Shown(view().shopTutorialPanel)) << "the shop hint after the first tab change";
  view().topCloseButton->Click();
  Settle();
  EXPECT_FALSE(view().shopTutorialPanel.activeSelf());

  // Put on by hand so that the second opening has something to clear. Otherwise the last check
  // would pass on the value left by the first visit.
  view().featureCanvas->setOverrideSorting(true);
  Open();
  EXPECT_FALSE(Shown(view().featureTutorialPanel)) << "once per installation";
  EXPECT_FALSE(view().featureCanvas->overrideSorting());
}

// Reports a settled page that does not exist. The selection is pulled to the nearest end and input
// is blocked until the pager has moved there.
TEST_F(ShopScreenTest, AnOutOfRangeSwipeBlocksTheScreenUntilThePagerComesBack) {
  Open();
  struct Case {
    const char* name;
    const char* browsed;
    int settledOn;
    const char* clampedTo;
  };
  // Five weapons give the pages 0 to 4, so 7 and 5 are clamped to 4 and -1 to 0. In the last case
  // "4" is already selected: the selection does not change, and the block must lift all the same.
  const Case cases[] = {{"past the end", "1", 7, "4"}, {"before the start", "1", -1, "0"}, {"past the browsed last", "4", 5, "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Browse(ShopItemCategory::SniperGun, c.browsed);
    // Called without Settle, unlike SwipeTo, so that the block can be seen before the pager comes
    // back.
    screen_->OnSelectionChangeEnd(c.settledOn);
    EXPECT_TRUE(model().Locked.Value());
    EXPECT_TRUE(view().screenBlocker.activeSelf());
    EXPECT_EQ(model().CurrentState.Value().selectedItemId, c.clampedTo);
    Settle();
    EXPECT_FALSE(model().Locked.Value()) << "the clamp's own settle unblocks";
    EXPECT_FALSE(view().screenBlocker.activeSelf());
    EXPECT_EQ(view().scrollSnap->CurrentPage(), Index(c.clampedTo));
  }
  SwipeTo(2);
  EXPECT_EQ(model().CurrentState.Value().selectedItemId, "2") << "swipes come again";
}

// Compares the statistics shown for the starting weapon, another weapon and a locked armor, and
// then with the starting weapon's record taken away.
TEST_F(ShopScreenTest, TheStatisticsCompareWithTheStartingWeapon) {
  Open();
  Browse(ShopItemCategory::SniperGun, "0");
  SwipeTo(Index("0"));
  // Measured against itself the starting weapon shows a single space, which differs from the empty
  // text expected at the end, where there is nothing to compare with.
  EXPECT_EQ(view().gunStability->text(), " ");
  EXPECT_EQ(view().gunDamage->text(), " ");
  EXPECT_EQ(view().gunAmmo->text(), " ");
  EXPECT_EQ(view().itemName->text(), "Ranger");
  SwipeTo(Index("2"));  // Marksman: damage 90, stability 1.8, ammo 5, scope x6
  EXPECT_EQ(view().gunDamage->text(), "+20");
  EXPECT_EQ(view().gunStability->text(), "+0.2");
  EXPECT_EQ(view().gunAmmo->text(), "+1") << "always a plus, whichever is stronger";
  // The sliders hold the weapon's own figures, while the texts above hold the difference from the
  // starting weapon.
  EXPECT_FLOAT_EQ(view().damageValue->value(), 90);
  EXPECT_FLOAT_EQ(view().gunAmmoValue->value(), 5);
  EXPECT_FLOAT_EQ(view().gunStabilityValue->value(), 1.8f);
  EXPECT_EQ(view().scopeValue->text(), "x6");
  // The text's parent is the panel that gets switched, so the checks look at the panel: weapon
  // statistics shown, armor panel hidden.
  EXPECT_TRUE(Shown(view().gunDamage->transform().parent().sceneObject()));
  EXPECT_FALSE(Shown(view().armorName->transform().parent().sceneObject()));

  // A locked armor shows its level, 12, in place of the price and coin icon, and neither
  // statistics panel.
  Browse(ShopItemCategory::Armor, "102");
  SwipeTo(Index("102"));
  EXPECT_TRUE(Shown(view().unlockLevelDisplay));
  EXPECT_EQ(view().unlockLevelDisplay->text(), "Level 12");
  EXPECT_FALSE(Shown(view().moneyTextDisplay));
  EXPECT_FALSE(Shown(view().moneyImageDisplay));
  EXPECT_FALSE(Shown(view().armorName->transform().parent().sceneObject()));
  EXPECT_FALSE(Shown(view().gunDamage->transform().parent().sceneObject()));

  // Without the starting weapon the differences are left empty.
  shop_->shopEntries["0"].item = {};
  // Called directly, so the effect of the missing record is seen without browsing again.
  screen_->ItemStatsData(&entry("2"));
  EXPECT_EQ(view().gunDamage->text(), "");
  EXPECT_EQ(view().gunStability->text(), "");
}

// Calls the vision step straight on the level, without opening the shop. Two visions leave the top
// bar's button off and two switch it on with a text of their own.
TEST_F(ShopScreenTest, TheLevelsVisionShowsOnTheTopBar) {
  struct Case {
    Models::Visions vision;
    bool shown;
    const char* text;
  };
  auto& topBar = *module_->Get<ViewModels::TopBarViewModel>()->Model;
  for (const Case& c : {Case{Models::Visions::Default, false, ""}, Case{Models::Visions::NightDefaultMode, false, ""},
                        Case{Models::Visions::TrijiconThermal, true, "THERMAL VISION ACTIVE"},
                        Case{Models::Visions::VulcanMGNight, true, "NIGHT VISION ACTIVE"}}) {
    SCOPED_TRACE(c.text);
    // Cleared before each vision, so a text from the row before cannot be mistaken for this one's.
    topBar.VisionText.Value("");
    level_->levelVision = c.vision;
    screen_->ItemVisionOnLevel(level_);
    EXPECT_EQ(topBar.VisionButtonState.Value(), c.shown);
    EXPECT_EQ(topBar.VisionText.Value(), c.text);
  }
}

// Writes down where the shop's popup content is at each fixed step.
class ContentProbe : public engine::Component {
 public:
  engine::Transform content;
  std::vector<std::pair<bool, engine::Vector3>> seen;

 protected:
  // Does nothing until a test has set `content`. After that it notes the content's own active flag
  // and local position, one pair per fixed step, which shows states that last a single step and
  // would be gone by the end of a run.
  void OnFixedStep() override {
    if (content) seen.emplace_back(content.sceneObject().activeSelf(), content.localPosition());
  }
};

// Checks the popup's start on a fresh copy of the shipped screen: its content is active far off
// screen at the first fixed step, and by the last one hidden, back in its place and scaled to
// zero.
TEST_F(ShopScreenTest, ThePopupIsLaidOutOffScreenForOneFixedStepAtTheStart) {
  SceneObject copy = engine::Instantiate(*engine::BuiltinResources::Load<engine::ObjectFile>("Screens/Shop"));
  engine::Transform content = copy.FindComponent<Views::ShopView>()->popupContentRoot;
  // Read before the engine runs, while the content still has the position from the object file.
  const engine::Vector3 home = content.localPosition();
  auto* probe = SceneObject::Create("Probe").AddComponent<ContentProbe>();
  probe->content = content;
  engine_.time().timeScale = 1;  // the scene starts running; physics steps on game time
  engine_.RunFor(0.2);
  // Has to stop the test when no fixed step ran, because front() and back() of an empty vector are
  // undefined.
  ASSERT_FALSE(probe->seen.empty());
  EXPECT_EQ(probe->seen.front(), (std::pair<bool, engine::Vector3>{true, {-100000, 0, 0}})) << "laid out off screen";
  EXPECT_EQ(probe->seen.back(), (std::pair<bool, engine::Vector3>{false, home})) << "then put back";
  EXPECT_EQ(content.localScale(), (engine::Vector3{0, 0, 0}));
}

}  // namespace
