/*
 * Exercises the inventory manager and the loot boxes against the inventory module and the player
 * record. Items go in through the manager or a box's claim, and the tests then read the counts
 * back from the module itself, so a wrong answer from the manager can't hide a wrong grant. Keys,
 * cases and selected items are read from PlayerData instead, which keeps them in the stored
 * preferences. The module has to be started before items are added, and the tables that loop
 * inside one test clear the stored state themselves between rounds.
 */
#include "game/foundation/InventoryManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/ItemData.h"
#include "game/foundation/LootBoxData.h"
#include "game/foundation/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"

namespace {

using Managers::InventoryManager;
using Models::PlayerData;
using QuillmoorGames::FendrelModule::Fendrel;

// A fresh SDK and engine over a catalogue of two weapons ("0", "3"), two armors ("100", "101"), a
// case key ("key") and the coin item; the inventory module is started unless a test says not.
class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() : engine_(Application()) {}

  static engine::ApplicationSettings Application() {
    engine::ApplicationSettings settings;
    settings.identifier = "com.test.app";
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/game/foundation/tests/data";
    return settings;
  }

  // The ASSERT returns only from this helper: if the module is not ready the test is marked
  // failed, but its remaining lines still run.
  static void StartInventoryModule() {
    Fendrel::Instance().Initialize();
    ASSERT_TRUE(Fendrel::Instance().Ready());
  }

  // Asks the module directly, past the manager under test.
  static int Owned(std::string_view id) { return Fendrel::GetOwnedQuantity(id); }

  // Members are built in this order and destroyed in reverse, so the SDK state is fresh before the
  // engine starts and outlives it, and the log capture lives wholly within the engine's life.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
};

TEST_F(InventoryTest, TheLegacyInventoryGivesOnePieceOfEachListedItemNotOwned) {
  // The legacy text is stored as it stands under the "Inventory" preference, so a case can hold
  // broken JSON.
  struct Case {
    const char* name;
    std::optional<std::string> legacy;  // none: the key is missing
    bool moduleReady;
    std::vector<int> owned;  // of "0", "3", "100"
    bool error;
  };
  // The first count is 1 wherever the module is ready, because the loop adds item "0" beforehand;
  // in the last case nothing is added, so all three stay 0. In the fourth case only the entry with
  // the text id "100" counts: the numeric id 100 is passed over, and a missing quantity still
  // gives one piece.
  const std::vector<Case> cases = {
      {"missing key", std::nullopt, true, {1, 0, 0}, false},
      {"empty list", R"({"list":[]})", true, {1, 0, 0}, false},
      {"a quantity of 5 gives one; an owned item nothing more; an unknown id nothing",
       R"({"list":[{"itemId":"3","quantity":5},{"itemId":"0","quantity":1},{"itemId":"nope","quantity":1}]})", true,
       {1, 1, 0}, false},
      {"entries without an id are passed over", R"({"list":[{"quantity":2},{"itemId":100,"quantity":1},{"itemId":"100"}]})",
       true, {1, 0, 1}, false},
      {"not JSON", R"({"list":[{"itemId":"3")", true, {1, 0, 0}, true},
      {"module not ready", R"({"list":[{"itemId":"3","quantity":1}]})", false, {0, 0, 0}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The fixture is built once for the whole table, so module, preferences and log are cleared
    // here; otherwise an item granted in one case would count as already owned in the next.
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    engine::StoredPreferences::Current().DeleteAll();
    log_.Clear();
    if (test.legacy) engine::StoredPreferences::Current().SetString("Inventory", *test.legacy);
    if (test.moduleReady) {
      StartInventoryModule();
      Fendrel::AddItem("0", 1);  // owned before the migration
    }
    // Runs the migration, so the legacy text and the owned item must be in place by now.
    InventoryManager::Instance()->Initialize();
    EXPECT_EQ((std::vector<int>{Owned("0"), Owned("3"), Owned("100")}), test.owned);
    EXPECT_EQ(log_.ContainsFragment("The legacy inventory is not valid JSON"), test.error);
  }
}

TEST_F(InventoryTest, TheMigrationGivesBackAnItemRemovedSinceAtTheNextStart) {
  StartInventoryModule();
  engine::StoredPreferences::Current().SetString("Inventory", R"({"list":[{"itemId":"3","quantity":1}]})");
  InventoryManager* inventory = InventoryManager::Instance();
  inventory->Initialize();
  EXPECT_TRUE(inventory->RemoveItem("3", 1));
  EXPECT_EQ(Owned("3"), 0);
  // Initializing the same instance again stands for the next start. The count of "3" goes 1, 0, 1,
  // because the migration goes by what is owned now and not by whether it ran before.
  inventory->Initialize();
  EXPECT_EQ(Owned("3"), 1);
}

TEST_F(InventoryTest, QuantitiesAddsAndRemoves) {
  StartInventoryModule();
  InventoryManager* inventory = InventoryManager::Instance();
  inventory->AddItem("key", 1);
  inventory->AddItem("3", 1);
  EXPECT_EQ(inventory->GetQuantity("key"), 0) << "keys are counted in the player record";
  EXPECT_EQ(inventory->GetQuantity("3"), 1);
  EXPECT_EQ(inventory->GetQuantity("0"), 0);
  // For a key the two queries differ: its quantity reads 0, yet the check finds it.
  EXPECT_TRUE(inventory->CheckInventory("key"));
  // Item "0" is in the catalogue, but data is returned only for an owned item, so callers must
  // expect null.
  EXPECT_EQ(inventory->GetItemData("0"), nullptr);
  EXPECT_EQ(inventory->GetItemData("3")->Id(), "3");

  log_.Clear();
  // A quantity of zero is logged like any other add but leaves the item unowned.
  inventory->AddItem("100", 0);
  EXPECT_TRUE(log_.Contains("Inventory AddItem: 100"));
  EXPECT_FALSE(inventory->CheckInventory("100"));

  // The result tells whether anything was added; the second call leaves the count at 1.
  EXPECT_TRUE(inventory->AddItemIfNotExist("101", 1));
  EXPECT_FALSE(inventory->AddItemIfNotExist("101", 1));
  EXPECT_EQ(Owned("101"), 1);

  EXPECT_TRUE(inventory->RemoveItem("101", 1));
  EXPECT_FALSE(inventory->RemoveItem("101", 1)) << "nothing left to remove";
  EXPECT_FALSE(inventory->RemoveItem("0", 1)) << "never owned";

  // The module's coins start from nothing here, so 250 - 50 gives 200, while the player record
  // still reads its default of 1000.
  inventory->AddCoin(250);
  inventory->RemoveCoin(50);
  EXPECT_EQ(inventory->GetCoin(), 200);
  EXPECT_EQ(PlayerData::Coin(), 1000) << "the player record's balance is another count";
}

TEST_F(InventoryTest, WeaponAndArmorBoxesGrantTheirItemOnce) {
  StartInventoryModule();
  std::vector<std::string> shopItems = {"100"};
  // Only "100" is a shop item, so the armor box below meets both outcomes of the selection check.
  Models::LootBoxLinks::Current().isShopItem = [&](std::string_view id) {
    return std::find(shopItems.begin(), shopItems.end(), id) != shopItems.end();
  };
  PlayerData::SetSelectedGun("0");

  Models::WeaponLootBox weapon;
  weapon.rewardId = "0";
  weapon.adRewardId = "3";
  // The plain claim gives two of "0" and the first ad claim two of "3". The second ad claim finds
  // "3" owned and adds nothing, or the count would be 4.
  weapon.quantity = 2;
  weapon.Collect();
  weapon.CollectWithAd();
  weapon.CollectWithAd();
  EXPECT_EQ(Owned("0"), 2);
  EXPECT_EQ(Owned("3"), 2) << "an owned weapon is not added again";
  EXPECT_EQ(PlayerData::SelectedGun(), "0") << "nothing is selected";

  // Unlike the weapon box, the armor box also tries to select what it grants. "100" passes without
  // an error; "101" is still granted, but its selection is refused with an error and "100" stays
  // selected.
  Models::ArmorLootBox armor;
  armor.rewardId = "100";
  armor.adRewardId = "101";
  log_.Clear();
  armor.Collect();
  EXPECT_EQ(Owned("100"), 1);
  EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
  armor.CollectWithAd();
  EXPECT_EQ(Owned("101"), 1);
  EXPECT_TRUE(log_.Contains(engine::LogType::Error,
                            "Item with id \"101\" cannot be selected because it is not a shop item!"));
  EXPECT_EQ(PlayerData::SelectedArmor(), "100");
}

TEST_F(InventoryTest, GachaBoxesGrantCasesAndAKeyByTheirCodeAndLightTheMapBadge) {
  int badges = 0;
  Models::LootBoxLinks::Current().showMapNotification = [&] { ++badges; };
  struct Case {
    const char* code;
    int common, uncommon, rare, keys;
  };
  // Each count is the fresh default plus the grant, the defaults being 1 common, 1 uncommon, 0
  // rare and 2 keys. Code "200" adds 3 common cases, "300" adds 2 uncommon, "400" adds 1 rare,
  // each with one key; "250" matches none and adds nothing.
  const std::vector<Case> cases = {
      {"200", 1 + 3, 1, 0, 2 + 1},
      {"300", 1, 1 + 2, 0, 2 + 1},
      {"400", 1, 1, 0 + 1, 2 + 1},
      {"250", 1, 1, 0, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.code);
    // Returns the case and key counts to their defaults, so that grants don't pile up from one
    // code to the next.
    engine::StoredPreferences::Current().DeleteAll();
    badges = 0;
    Models::GachaLootBox box;
    box.rewardId = test.code;
    box.adRewardId = test.code;
    box.Collect();
    EXPECT_EQ(badges, 0) << "a plain claim grants nothing";
    EXPECT_EQ(PlayerData::KeyCount(), 2);
    // The badge is lit once even for code "250", which grants nothing.
    box.CollectWithAd();
    EXPECT_EQ(PlayerData::CommonBoxCount(), test.common);
    EXPECT_EQ(PlayerData::UnCommonBoxCount(), test.uncommon);
    EXPECT_EQ(PlayerData::RareBoxCount(), test.rare);
    EXPECT_EQ(PlayerData::KeyCount(), test.keys);
    EXPECT_EQ(badges, 1);
  }
}

}  // namespace
