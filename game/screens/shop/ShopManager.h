#pragma once
// Managers::ShopManager: the catalogue of everything the player can own or equip, keyed by item
// id. Gameplay finds the equipped weapon's and armor's entries through it, grants items and
// records the equipped ones.
//
//   if (const Models::ShopItemModel* entry = Managers::ShopManager::Instance()->Find(id)) ...
//
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/ItemData.h"
#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/base/Signal.h"

namespace Enumerations {

enum class ShopItemCategory { SniperGun = 0, Armor = 1, GachaItem = 2 };

}  // namespace Enumerations

namespace Models {

// One catalogue entry.
class ShopItemModel {
 public:
  engine::AssetRef<ItemData> item;
  int cost = 0;
  int rewardAdCount = 0;  // rewarded ads watched so far towards an ad unlock; in memory only
  int showLevelId = 0;    // the level from which the item is open in the shop
  Enumerations::ShopItemCategory category = Enumerations::ShopItemCategory::SniperGun;

  static void DeclareFields(engine::FieldList<ShopItemModel>& fields) {
    fields.Add("item", &ShopItemModel::item)
        .Add("cost", &ShopItemModel::cost)
        .Add("showLevelId", &ShopItemModel::showLevelId)
        .Add("category", &ShopItemModel::category);
  }
};

// One step of an unlock-with-ads ladder of the shop.
class LockShopItemwAdsModel {
 public:
  std::string itemId;
  bool isUnlockable = false;  // the step that can be unlocked now
  bool isUnlocked = false;
  std::shared_ptr<ItemData> item;
  int unlockAdCount = 0;   // ads needed
  int currentAdCount = 0;  // ads watched
};

}  // namespace Models

namespace Managers {

class ShopManager : public Utilities::SingletonBehaviour<ShopManager> {
 public:
  static void DeclareFields(engine::FieldList<ShopManager>& fields) {
    fields.Add("shopEntries", &ShopManager::shopEntries);
  }

  // Raised by UnlockItem with the item's id.
  static engine::Sink<void(const std::string&)> ItemUnlocked();
  // Raised by SetSelected.
  static engine::Sink<void(Enumerations::ShopItemCategory, const std::string&)> ItemSelected();

  // Builds the working lists from the catalogue: the weapon, armor and gacha entries by their
  // item's type (weapons and armors stably by showLevelId), and the two unlock-with-ads ladders,
  // one step per weapon (armor) with a showLevelId of at least 1, in that order; the step at the
  // stored unlocked count (PlayerData WeaponUnlockedCount, ArmorUnlockedCount) is unlockable.
  // Called again, it builds them anew.
  void Initialize();
  // The entry of `itemId`, or none; changes nothing.
  const Models::ShopItemModel* Find(std::string_view itemId) const;
  // Adds one of the item to the game's inventory, then raises ItemUnlocked.
  void UnlockItem(const std::string& itemId);
  // Records the equipped weapon (with its stats) or armor, then raises ItemSelected. Other
  // categories store nothing.
  void SetSelected(Enumerations::ShopItemCategory category, const std::string& itemId);

  std::map<std::string, Models::ShopItemModel> shopEntries;
  std::vector<Models::ShopItemModel> weaponItemList;
  std::vector<Models::ShopItemModel> armorItemList;
  std::vector<Models::ShopItemModel> gachaItemList;
  std::vector<Models::LockShopItemwAdsModel> weaponLockedItemList;
  std::vector<Models::LockShopItemwAdsModel> armorLockedItemList;
};

}  // namespace Managers
