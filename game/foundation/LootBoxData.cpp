/*
 * Pays out loot boxes by two routes. Weapon and armor claims go through ClaimItem to the
 * inventory, while a gacha box's ad claim raises the case and key counts in the player record
 * directly. The screens' callbacks are looked up at each claim, so they can be set after a box is
 * created.
 */
#include "game/foundation/LootBoxData.h"

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace Models {

namespace {

// Adds the item when none is owned. An owned item is not added again; nothing is selected.
void ClaimItem(const std::string& itemId, int quantity) {
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  if (!inventory) return;
  // Ownership decides, not the amount: with 1 owned and a box quantity of 3, nothing is added.
  if (inventory->GetQuantity(itemId) <= 0) inventory->AddItem(itemId, quantity);
}

}  // namespace

LootBoxLinks& LootBoxLinks::Current() { return engine::EngineLocal<LootBoxLinks>::Get(); }

void WeaponLootBox::Collect() { ClaimItem(rewardId, quantity); }

void WeaponLootBox::CollectWithAd() { ClaimItem(adRewardId, quantity); }

void ArmorLootBox::Collect() { Claim(rewardId); }

void ArmorLootBox::CollectWithAd() { Claim(adRewardId); }

void ArmorLootBox::Claim(const std::string& itemId) const {
  ClaimItem(itemId, quantity);
  const LootBoxLinks& links = LootBoxLinks::Current();
  // The check follows the grant and only logs, so an item the shop does not list stays granted.
  // The callback is tested first because calling an empty std::function throws.
  if (links.isShopItem && !links.isShopItem(itemId)) {
    engine::Log::Error({}, "Item with id \"" + itemId + "\" cannot be selected because it is not a shop item!");
  }
}

// A plain claim of a gacha box grants nothing: only the ad claim is offered.
void GachaLootBox::Collect() {}

void GachaLootBox::CollectWithAd() {
  engine::Log::Debug({}, "GachaLootBox CollectWithAd: " + adRewardId);
  // The code is compared as text. With "300", 1 uncommon case and 4 keys become 3 and 5.
  if (adRewardId == "200") {
    PlayerData::SetCommonBoxCount(PlayerData::CommonBoxCount() + 3);
    PlayerData::SetKeyCount(PlayerData::KeyCount() + 1);
  } else if (adRewardId == "300") {
    PlayerData::SetUnCommonBoxCount(PlayerData::UnCommonBoxCount() + 2);
    PlayerData::SetKeyCount(PlayerData::KeyCount() + 1);
  } else if (adRewardId == "400") {
    PlayerData::SetRareBoxCount(PlayerData::RareBoxCount() + 1);
    PlayerData::SetKeyCount(PlayerData::KeyCount() + 1);
  }
  // This stands outside the branches, so the badge is lit even for a code that granted nothing.
  if (const LootBoxLinks& links = LootBoxLinks::Current(); links.showMapNotification) links.showMapNotification();
}

}  // namespace Models
