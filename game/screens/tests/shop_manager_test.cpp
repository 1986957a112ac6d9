// The shop catalogue over the shipped items: its lists and ladders, buying, granting, equipping,
// the repairs of the equipped ids, the first-run grant and the no-ads grant.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/ItemData.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/shop/ShopControls.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/BannerView.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"

namespace {

using Enumerations::ShopItemCategory;
using engine::SceneObject;
using Managers::ShopManager;
using Models::ItemData;
using Models::PlayerData;
using Models::ShopItemModel;
using QuillmoorGames::FendrelModule::Fendrel;

// A weapon or armor record no file holds, for the catalogue's order and ladders.
template <class Record>
struct Named : Record {
  // The id comes from a base that depends on the template argument, so it must be reached through
  // this-> for the compiler to look it up there.
  explicit Named(std::string name) { this->id = std::move(name); }
};

// A catalogue entry that refers to a shipped record by its path. Level 0 means open from the
// start; a level of 1 or more puts the item on the ladder of locked items.
ShopItemModel Entry(const std::string& path, int cost, int level, ShopItemCategory category) {
  ShopItemModel entry;
  entry.item = engine::AssetRef<ItemData>(path);
  entry.cost = cost;
  entry.showLevelId = level;
  entry.category = category;
  return entry;
}

// The record is made in memory and owned by the entry, so ids and levels can be picked freely. The
// cost keeps its default, which does for tests of order and ladders but not of buying.
template <class Record>
ShopItemModel Made(const std::string& id, int level, ShopItemCategory category) {
  ShopItemModel entry(std::make_shared<Named<Record>>(id));
  entry.showLevelId = level;
  entry.category = category;
  return entry;
}

std::vector<std::string> Ids(const ShopManager::Entries& entries) {
  std::vector<std::string> ids;
  // An entry without a record becomes "?", so a broken one shows up as a readable difference in
  // the list comparison instead of a null access.
  for (const ShopItemModel* entry : entries) ids.push_back(entry->Item() ? entry->Item()->Id() : "?");
  return ids;
}

// The shop beside the screens it calls into (top bar, shop screen), the store display and the
// banner frame; the inventory module is ready unless a test says otherwise.
class ShopTest : public ::testing::Test {
 protected:
  explicit ShopTest(bool inventoryReady = true) : engine_(Screens::testing::ShippedContent()) {
    // Done before any test can call ShopManager's Initialize, because items granted while the
    // inventory is not ready are ignored.
    if (inventoryReady) Fendrel::Instance().Initialize();
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Shop"});
    module_->InitializeModule();
    SceneObject frame = SceneObject::Create("Banner");
    outline_ = SceneObject::Create("Outline");
    outline_.transform().SetParent(frame.transform());
    auto* banner = frame.AddComponent<Views::BannerView>();
    banner->BannerOutLine = outline_;
    ui_->_bannerView = banner;

    SceneObject store = SceneObject::Create("Store");
    store_ = store.AddComponent<Managers::StoreScene>();
    store_->consumableObj = SceneObject::Create("ItemStand");
    store_->unconsumableObj = SceneObject::Create("LockedStand");
    store_->gachaBox = SceneObject::Create("GachaBox");
    // Starts hidden, so that finding it active later shows that buying or selecting a pack
    // switched it on.
    store_->gachaBox.SetActive(false);
    // Walks over the addresses of the four label fields, so the new text components are written
    // into the store itself and not into copies.
    for (auto* text : {&store_->rareText, &store_->unCommonText, &store_->commonText, &store_->keyText}) {
      *text = SceneObject::Create("Count").AddComponent<engine::ui::Text>();
    }

    shop_ = SceneObject::Create("Shop").AddComponent<ShopManager>();
    // Must name an entry of the catalogue: with an unknown id Initialize reports failure and
    // grants nothing.
    shop_->defaultWeaponId = "0";
    shop_->defaultArmorId = "100";
    shop_->defaultGachaId = "1Case";
    // Costs and levels are spread so that boundaries and sorting can be told apart: rifle "3"
    // opens at level 3, before rifle "2" at level 6. Initialize is left to the tests, which first
    // change entries or stored values.
    shop_->shopEntries = {
        {"0", Entry("Items/Weapon_0", 0, 0, ShopItemCategory::SniperGun)},
        {"2", Entry("Items/Weapon_2", 1200, 6, ShopItemCategory::SniperGun)},
        {"3", Entry("Items/Weapon_3", 1500, 3, ShopItemCategory::SniperGun)},
        {"4", Entry("Items/Weapon_4", 2600, 13, ShopItemCategory::SniperGun)},
        {"100", Entry("Items/Armor_100", 0, 0, ShopItemCategory::Armor)},
        {"101", Entry("Items/Armor_101", 500, 4, ShopItemCategory::Armor)},
        {"1Case", Entry("Items/Gacha_1Case", 300, 0, ShopItemCategory::GachaItem)},
        {"3Case", Entry("Items/Gacha_3Case", 800, 0, ShopItemCategory::GachaItem)},
        {"5Key", Entry("Items/Gacha_5Key", 650, 0, ShopItemCategory::GachaItem)},
    };
    // Catches a wrong path here, with the id, before a test fails on a missing record.
    for (const auto& [id, entry] : shop_->shopEntries) EXPECT_TRUE(entry.Item()) << id;
  }

  // Reads what the top bar shows, which is separate from the stored coins: setting PlayerData's
  // coins alone does not change it.
  int TopBarMoney() { return module_->Get<ViewModels::TopBarViewModel>()->Model->Money.Value(); }
  static std::string Shown(const engine::Ref<engine::ui::Text>& text) { return text.get() ? text->text() : "?"; }

  // Declared before the engine, so it is set up first and torn down last, around everything the
  // engine and its objects do.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  SceneObject outline_;
  Managers::StoreScene* store_ = nullptr;
  ShopManager* shop_ = nullptr;
};

class ShopWithoutInventoryTest : public ShopTest {
 protected:
  // Leaves the inventory module uninitialised, so a test can decide when it becomes ready.
  ShopWithoutInventoryTest() : ShopTest(false) {}
};

TEST_F(ShopTest, TheLaddersTakeTheLevelLockedItemsInOrderAndOpenTheStepAtTheStoredCount) {
  struct Case {
    int stored;
    std::vector<bool> unlockable;
  };
  // The stored count is an index into the ladder c3, d3, b8: 0 opens c3 and 1 opens d3. With three
  // steps, 3 is already past the end and opens nothing, just as 7 does.
  const Case cases[] = {
      {0, {true, false, false}},
      {1, {false, true, false}},
      {3, {false, false, false}},  // past the last step
      {7, {false, false, false}},
  };
  // Level 8 stands before level 3 to make the sort do some work, c3 and d3 share a level to show
  // that ties keep their order, and -1 checks that a level below zero counts as open.
  shop_->shopEntries = {
      {"a0", Made<Models::WeaponItem>("a0", 0, ShopItemCategory::SniperGun)},
      {"b8", Made<Models::WeaponItem>("b8", 8, ShopItemCategory::SniperGun)},
      {"c3", Made<Models::WeaponItem>("c3", 3, ShopItemCategory::SniperGun)},
      {"d3", Made<Models::WeaponItem>("d3", 3, ShopItemCategory::SniperGun)},
      {"e2", Made<Models::ArmorItem>("e2", 2, ShopItemCategory::Armor)},
      {"f0", Made<Models::ArmorItem>("f0", -1, ShopItemCategory::Armor)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerData::SetWeaponUnlockedCount(c.stored);
    PlayerData::SetArmorUnlockedCount(c.stored);
    engine::LogCapture quiet;  // the catalogue lacks "0", "100" and "1Case"
    // The result is not checked: without the default weapon "0" it reports failure, but the lists
    // and ladders are built all the same.
    shop_->Initialize();
    EXPECT_EQ(Ids(shop_->weaponItemList), (std::vector<std::string>{"a0", "c3", "d3", "b8"})) << "stably by level";
    std::vector<std::string> ids;
    std::vector<bool> unlockable;
    for (const Models::LockShopItemwAdsModel& step : shop_->weaponLockedItemList) {
      ids.push_back(step.itemId);
      unlockable.push_back(step.isUnlockable);
      // A step starts out needing one ad with none watched, and stays locked even when it is the
      // one that may be opened next.
      EXPECT_EQ(step.unlockAdCount, 1);
      EXPECT_EQ(step.currentAdCount, 0);
      EXPECT_FALSE(step.isUnlocked);
      EXPECT_EQ(step.item, shop_->Find(step.itemId)->Item());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c3", "d3", "b8"}));
    EXPECT_EQ(unlockable, c.unlockable);
    ASSERT_EQ(shop_->armorLockedItemList.size(), 1u) << "levels below 1 are open from the start";
    // The armor ladder holds just e2, so its one step is open at count 0, and the counts 1, 3 and
    // 7 all lie past its end.
    EXPECT_EQ(shop_->armorLockedItemList[0].isUnlockable, c.stored == 0);
  }

  // Appending to a ladder that already has its unlockable step opens no second one.
  PlayerData::SetWeaponUnlockedCount(0);
  // Starts the ladder over, and the next call appends the same three steps again, hence 3 + 3 = 6.
  // Index 3 is the second c3, which must stay closed because index 0 is already open.
  shop_->AddLockedWeaponItemInit();
  ShopManager::AddLockedItemAtInit(shop_->weaponItemList, &shop_->weaponLockedItemList, 0);
  ASSERT_EQ(shop_->weaponLockedItemList.size(), 6u);
  EXPECT_TRUE(shop_->weaponLockedItemList[0].isUnlockable);
  EXPECT_FALSE(shop_->weaponLockedItemList[3].isUnlockable);
  // Without a target list the call must simply return; there is no result to check.
  ShopManager::AddLockedItemAtInit(shop_->weaponItemList, nullptr, 0);
}

TEST_F(ShopTest, SearchJoinsThePagesByLevelAndLeavesOtherRecordsToFind) {
  // A record that is neither weapon, armor nor gacha, filed under a weapon category: the category
  // alone must not bring it onto a page, so it is absent from the search below.
  shop_->shopEntries.emplace("rank", Made<Models::RankItem>("rank", 0, ShopItemCategory::SniperGun));
  ASSERT_TRUE(shop_->Initialize());
  // An empty filter keeps everything. Five entries have level 0 and stand in the order weapon,
  // armor, gacha; then come "3" at level 3, "101" at 4, "2" at 6 and "4" at 13.
  EXPECT_EQ(Ids(shop_->Search({})), (std::vector<std::string>{"0", "100", "1Case", "3Case", "5Key", "3", "101", "2", "4"}));
  const auto armors = shop_->Search([](const ShopItemModel& entry) { return entry.Category() == ShopItemCategory::Armor; });
  EXPECT_EQ(Ids(armors), (std::vector<std::string>{"100", "101"}));
  EXPECT_EQ(armors[0], shop_->Find("100")) << "the lists hold the catalogue's own entries";
  EXPECT_EQ(shop_->Find("nothing"), nullptr);
  // An unknown id gives null from both lookups, so callers have to check before they use the
  // result.
  EXPECT_EQ(shop_->GetSelectedPreview("nothing"), nullptr);
  EXPECT_EQ(shop_->GetSelectedPreview("101"), shop_->Find("101")->Item());
}

TEST_F(ShopTest, BuyingChargesByTheItemsTypeAndNeedsCoinsUpToTheCost) {
  using Type = ItemData::Type;
  struct Case {
    Type type;
    int coins;  // the entry costs 1500
    bool bought;
    int coinsAfter;
    bool owned;
  };
  // A balance equal to the cost is enough: 1500 leaves 0, while 1499 is refused and untouched. The
  // gacha type succeeds even with no coins, but neither charges nor grants ownership, as packs are
  // paid for on another path.
  const Case cases[] = {
      {Type::gameItem, 1499, false, 1499, false},     {Type::gameItem, 1500, true, 0, true},
      {Type::gameItem, 2000, true, 500, true},         {Type::adItem, 1500, true, 0, true},
      {Type::awardItem, 1499, false, 1499, false},     {Type::specialAwardItem, 1600, true, 100, true},
      {Type::subscriptionItem, 1500, true, 0, true},   {Type::purchaseItem, 1500, true, 0, true},
      {Type::gachaItem, 0, true, 0, false},            {Type::gachaItem, 5000, true, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << ", coins " << c.coins);
    // The passes share one inventory, so a rifle bought in the pass before has to be taken away
    // again.
    Fendrel::SetOwnedQuantity("3", 0);
    // No balance in the table is -1, so it remains visible unless the purchase itself updates the
    // top bar.
    module_->Get<ViewModels::TopBarViewModel>()->Model->Money.Value(-1);
    ASSERT_TRUE(shop_->Initialize());
    // Written into the record the catalogue entry holds, so BuyItem sees the new type without a
    // change to the entry.
    shop_->Find("3")->Item()->itemType = c.type;
    PlayerData::SetCoin(c.coins);
    std::vector<std::string> unlocked;
    // Declared after the vector it fills, so it disconnects first at the end of the pass and no
    // later signal can reach a vector that is gone.
    engine::ScopedConnection heard = ShopManager::ItemUnlocked().Connect([&](const std::string& id) { unlocked.push_back(id); });

    const auto [bought, entry] = shop_->BuyItem("3");
    EXPECT_EQ(bought, c.bought);
    // The pair's second half is the catalogue's own entry on success and null on a refusal.
    EXPECT_EQ(entry, c.bought ? shop_->Find("3") : nullptr);
    EXPECT_EQ(PlayerData::Coin(), c.coinsAfter);
    EXPECT_EQ(shop_->IsUnlocked("3"), c.owned);
    EXPECT_EQ(unlocked, c.owned ? std::vector<std::string>{"3"} : std::vector<std::string>{});
    EXPECT_EQ(TopBarMoney(), c.bought && c.type != Type::gachaItem ? c.coinsAfter : -1) << "the top bar shows a charge";
  }
  const auto [bought, entry] = shop_->BuyItem("nothing");
  EXPECT_FALSE(bought);
  EXPECT_EQ(entry, nullptr);
}

TEST_F(ShopTest, ACoinPackAddsItsKeysOrRareCasesAndTheStoreCountsThem) {
  struct Case {
    const char* id;  // 3Case: 3 rare cases for 800; 5Key: 5 keys for 650
    int coins;
    bool bought;
    int rare, keys, coinsAfter;
  };
  // Traced from 2 keys and no rare cases: 800 - 800 = 0 coins with 3 rare cases; 1000 - 650 = 350
  // coins with 2 + 5 = 7 keys; 649 is one coin short, so nothing moves.
  const Case cases[] = {
      {"3Case", 800, true, 3, 2, 0},
      {"5Key", 1000, true, 0, 7, 350},
      {"5Key", 649, false, 0, 2, 649},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.coins));
    PlayerData::SetRareBoxCount(0);
    // Starting from 2 instead of 0 tells adding to the stored keys apart from overwriting them.
    PlayerData::SetKeyCount(2);
    PlayerData::SetCommonBoxCount(1);
    PlayerData::SetUnCommonBoxCount(1);
    PlayerData::SetCoin(c.coins);
    ASSERT_TRUE(shop_->Initialize());
    EXPECT_EQ(shop_->BuyItem(c.id).first, c.bought);
    EXPECT_EQ(PlayerData::RareBoxCount(), c.rare);
    EXPECT_EQ(PlayerData::KeyCount(), c.keys);
    EXPECT_EQ(PlayerData::CommonBoxCount(), 1) << "common and uncommon cases are never sold";
    EXPECT_EQ(PlayerData::UnCommonBoxCount(), 1);
    EXPECT_EQ(PlayerData::Coin(), c.coinsAfter);
    EXPECT_FALSE(shop_->IsUnlocked(c.id)) << "packs are counted, not owned";
    // The labels are written as part of a purchase, so they are compared with the stored counts
    // just for the passes that bought something.
    if (c.bought) {
      EXPECT_EQ(Shown(store_->rareText), "x" + std::to_string(c.rare));
      EXPECT_EQ(Shown(store_->keyText), "x" + std::to_string(c.keys));
      EXPECT_EQ(Shown(store_->commonText), "x1");
      EXPECT_TRUE(store_->gachaBox.activeSelf());
    }
  }
}

TEST_F(ShopTest, ACostIsCoveredOnlyForAnOpenEntryAndEnoughCoins) {
  ASSERT_TRUE(shop_->Initialize());
  PlayerData::SetCoin(1500);
  EXPECT_FALSE(shop_->CanCoverCost("3")) << "Initialize closed every item";
  // Set after Initialize, which would clear the flag again. With both items open, the coins alone
  // decide: 1500 covers the 1500 of "3" but not the 2600 of "4".
  shop_->Find("3")->Item()->CanBuy = true;
  shop_->Find("4")->Item()->CanBuy = true;
  EXPECT_TRUE(shop_->CanCoverCost("3")) << "equal to the cost";
  EXPECT_FALSE(shop_->CanCoverCost("4"));
  EXPECT_FALSE(shop_->CanCoverCost("nothing"));
}

TEST_F(ShopTest, EquippingAWeaponCopiesItsStatsAndAWrongIdChangesNothing) {
  struct Case {
    const char* id;
    std::optional<std::string> zoom;  // none: refused
  };
  // "100" exists but is armor, so it checks that the record's type counts and not merely that the
  // id is found; it must be refused just like an unknown id.
  const Case cases[] = {
      {"0", "Default"}, {"2", "oldType"}, {"4", "newType"}, {"100", std::nullopt}, {"nothing", std::nullopt},
  };
  ASSERT_TRUE(shop_->Initialize());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Marker values that no accepted case leaves behind: "3" is not in the table, and "before" is
    // no zoom type of these rifles. Both a missed copy and an unwanted change become visible.
    PlayerData::SetSelectedGun("3");
    PlayerData::SetGunDamage(1);
    PlayerData::SetZoomType("before");
    std::vector<std::string> selected;
    engine::ScopedConnection heard =
        ShopManager::ItemSelected().Connect([&](ShopItemCategory, const std::string& id) { selected.push_back(id); });
    engine::LogCapture log;
    shop_->SetSelected(ShopItemCategory::SniperGun, c.id);
    if (!c.zoom) {
      EXPECT_EQ(PlayerData::SelectedGun(), "3");
      EXPECT_EQ(PlayerData::GunDamage(), 1);
      EXPECT_EQ(PlayerData::ZoomType(), "before");
      EXPECT_TRUE(selected.empty());
      EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("[ShopManager] \"") + c.id +
                                                           "\" is no weapon of the catalogue; the equipped weapon stays"));
      continue;
    }
    // Reached for accepted ids, whose records are weapons, so the cast gives a usable pointer. The
    // stats are compared with the record itself, so retuning a rifle does not break the test.
    auto weapon = std::dynamic_pointer_cast<Models::WeaponItem>(shop_->Find(c.id)->Item());
    EXPECT_EQ(PlayerData::SelectedGun(), c.id);
    EXPECT_EQ(PlayerData::ZoomType(), *c.zoom);
    EXPECT_EQ(PlayerData::GunDamage(), weapon->gunDamege);
    EXPECT_EQ(PlayerData::GunAmmo(), weapon->gunAmmo);
    EXPECT_FLOAT_EQ(PlayerData::GunStability(), weapon->gunStability);
    EXPECT_EQ(selected, std::vector<std::string>{c.id});
    EXPECT_TRUE(shop_->IsSelected(ShopItemCategory::SniperGun, c.id));
    // The category is part of the question: an equipped rifle's id does not count as selected on
    // the gacha page.
    EXPECT_FALSE(shop_->IsSelected(ShopItemCategory::GachaItem, c.id));
  }

  shop_->SetSelected(ShopItemCategory::Armor, "101");
  EXPECT_EQ(PlayerData::SelectedArmor(), "101");
  EXPECT_TRUE(shop_->IsSelected(ShopItemCategory::Armor, "101"));
  const std::string gun = PlayerData::SelectedGun();
  PlayerData::SetKeyCount(4);
  // Selecting a pack equips nothing. It refreshes the store's counts and brings up the box, so the
  // rifle noted above must still be the equipped one.
  shop_->SetSelected(ShopItemCategory::GachaItem, "5Key");
  EXPECT_EQ(PlayerData::SelectedGun(), gun);
  EXPECT_EQ(Shown(store_->keyText), "x4");
  EXPECT_TRUE(store_->gachaBox.activeSelf());
  EXPECT_FALSE(store_->consumableObj.activeSelf()) << "the gacha box hides both stands";
  EXPECT_FALSE(store_->unconsumableObj.activeSelf());
}

TEST_F(ShopTest, TheEquippedEntryIsRepairedToTheFixedFallbacks) {
  struct Case {
    ShopItemCategory category;
    const char* stored;
    const char* expected;
    const char* line;
  };
  // The log line ends in the entry's type name when the stored id is found and in nothing when it
  // is not. Rifle "77" is unknown, so "0" is returned and also written back over the stored id.
  const Case cases[] = {
      {ShopItemCategory::SniperGun, "2", "2", "ShopManager.Instance.Find(PlayerData.SelectedGun): ShopItemModel"},
      {ShopItemCategory::SniperGun, "77", "0", "ShopManager.Instance.Find(PlayerData.SelectedGun): "},
      {ShopItemCategory::Armor, "101", "101", "ShopManager.Instance.Find(PlayerData.SelectedArmor): ShopItemModel"},
      {ShopItemCategory::Armor, "", "100", "ShopManager.Instance.Find(PlayerData.SelectedArmor): "},
  };
  ASSERT_TRUE(shop_->Initialize());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " -> " + c.expected);
    const bool gun = c.category == ShopItemCategory::SniperGun;
    gun ? PlayerData::SetSelectedGun(c.stored) : PlayerData::SetSelectedArmor(c.stored);
    engine::LogCapture log;
    EXPECT_EQ(shop_->GetSelectedItem(c.category), shop_->Find(c.expected));
    EXPECT_EQ(gun ? PlayerData::SelectedGun() : PlayerData::SelectedArmor(), c.expected) << "stored";
    EXPECT_TRUE(log.Contains(engine::LogType::Info, c.line));
  }
  PlayerData::SetRareBoxCount(6);
  // The gacha page has no stored choice to repair: it opens on "1Case" and refreshes the store's
  // labels on the way, here to the 6 rare cases.
  EXPECT_EQ(shop_->GetSelectedItem(ShopItemCategory::GachaItem), shop_->Find("1Case"));
  EXPECT_EQ(Shown(store_->rareText), "x6");
  // A category value the tests use nowhere else is answered with "0", which is also the rifle
  // stored since the repair of "77".
  EXPECT_EQ(shop_->GetSelectedItem(static_cast<ShopItemCategory>(9)), shop_->Find("0"));

  // Without its fallback entry the repair gives none, and callers fall back further.
  shop_->shopEntries.erase("100");
  engine::LogCapture log;
  // A missing fallback armor is logged as an error but does not fail Initialize, unlike a missing
  // default weapon. After this GetSelectedItem can return null for armor.
  ASSERT_TRUE(shop_->Initialize());
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "[ShopManager] the catalogue has no armor \"100\"; an equipped armor it lacks has no fallback"));
  PlayerData::SetSelectedArmor("gone");
  EXPECT_EQ(shop_->GetSelectedItem(ShopItemCategory::Armor), nullptr);
}

TEST_F(ShopTest, TheFirstRunGrantsAndEquipsTheDefaultsOnce) {
  // Stored before the very first Initialize, to show that the first-run grant replaces an earlier
  // choice, zoom type included, with the default rifle's.
  PlayerData::SetSelectedGun("2");
  PlayerData::SetZoomType("oldType");
  engine::LogCapture log;
  ASSERT_TRUE(shop_->Initialize());
  EXPECT_TRUE(log.Contains("Inventory AddItem: 0"));
  EXPECT_TRUE(log.Contains("Inventory AddItem: 100"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << "the catalogue holds what the code names";
  EXPECT_TRUE(shop_->IsUnlocked("0"));
  EXPECT_TRUE(shop_->IsUnlocked("100"));
  EXPECT_EQ(PlayerData::SelectedGun(), "0");
  EXPECT_EQ(PlayerData::ZoomType(), "Default");
  EXPECT_EQ(PlayerData::SelectedArmor(), "100") << "the record's default";

  // The same choice as before, but now the grant is done: the second Initialize must leave it
  // alone and add no second copy of "0" to the inventory.
  PlayerData::SetSelectedGun("2");
  engine::LogCapture again;
  ASSERT_TRUE(shop_->Initialize());
  EXPECT_FALSE(again.ContainsFragment("Inventory AddItem")) << "not a first run any more";
  EXPECT_EQ(PlayerData::SelectedGun(), "2");
  EXPECT_EQ(Fendrel::GetOwnedQuantity("0"), 1);
}

TEST_F(ShopWithoutInventoryTest, TheFirstRunGrantWaitsForTheInventoryUntilTheNextStart) {
  // Still succeeds although the grant did not arrive: readiness of the inventory is no condition
  // for a usable catalogue.
  ASSERT_TRUE(shop_->Initialize());
  EXPECT_FALSE(shop_->IsUnlocked("0")) << "the module ignores adds until it is ready";

  Fendrel::Instance().Initialize();
  engine::LogCapture log;
  // Stands for the next start of the game. The grant was not marked as done while the inventory
  // ignored it, so it is made now, for both the rifle and the armor.
  ASSERT_TRUE(shop_->Initialize());
  EXPECT_TRUE(log.Contains("Inventory AddItem: 0"));
  EXPECT_TRUE(shop_->IsUnlocked("0"));
  EXPECT_TRUE(shop_->IsUnlocked("100"));
}

TEST_F(ShopTest, ACatalogueWithoutItsDefaultWeaponFailsWithoutAGrant) {
  // Two gaps at once: the default weapon id names no entry, which fails the call, and "1Case" is
  // gone, which is reported as well. Of nine entries eight remain for the search at the end.
  shop_->defaultWeaponId = "9";
  shop_->shopEntries.erase("1Case");
  engine::LogCapture log;
  EXPECT_FALSE(shop_->Initialize());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[Shop Manager] Default item is invalid! Initialization failed..."));
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "[ShopManager] the catalogue has no gacha entry \"1Case\"; the gacha page has none to open on"));
  EXPECT_FALSE(log.ContainsFragment("Inventory AddItem"));
  EXPECT_EQ(shop_->Search({}).size(), 8u) << "the lists are built all the same";
}

TEST_F(ShopTest, TheNoAdsGrantAddsItsItemOnceAndTakesTheBannerAway) {
  auto config = QuillmoorGames::TolvaneModule::Tolvane::Config();
  ASSERT_TRUE(config && config->NoAdsItem());
  // The id comes from the ad module's own configuration, so the test follows a change there and
  // checks the very item that the grant adds.
  const std::string noAds = config->NoAdsItem()->Id();
  auto* controls = SceneObject::Create("Controls").AddComponent<Managers::ShopControls>();
  // No Initialize comes first, as the grant does not need the shop's lists. It is invoked twice
  // because the purchase may be reported again; the owned quantity must still be 1.
  controls->InvokeNoAdsBought();
  controls->InvokeNoAdsBought();
  EXPECT_TRUE(PlayerData::NoAdsPurchased());
  EXPECT_EQ(Fendrel::GetOwnedQuantity(noAds), 1);
  EXPECT_FALSE(outline_.activeSelf());
  // The grant has to cope with a scene that has no level manager, and must not create one as a
  // side effect of looking for it.
  EXPECT_EQ(engine::FindFirstOfType<Managers::LevelManager>(), nullptr) << "no level manager is made for it";
}

}  // namespace
