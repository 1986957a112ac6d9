#pragma once
// Managers::ShopManager: the catalogue of everything the player can own or equip (weapons, armors
// and the case-and-key packs of the gacha page), keyed by item id. It finds entries, tells what is
// owned and affordable, buys with coins, grants items, records the equipped weapon and armor in
// the player record, and keeps the two unlock-with-ads ladders.
//
//   auto* shop = Managers::ShopManager::Instance();
//   if (!shop->Initialize()) return;                       // once per start, after the inventory
//   for (Models::ShopItemModel* entry : shop->Search([](const Models::ShopItemModel& e) {
//          return e.Category() == Enumerations::ShopItemCategory::Armor; })) ...
//   if (auto [bought, entry] = shop->BuyItem("3"); bought) ...
//
// The lists built by Initialize and the results of Search point into shopEntries: they stay valid
// until the catalogue itself changes (Initialize again after changing it). The catalogue, each
// entry's ad count and shown level, CanBuy and the ladders live in memory only.
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/foundation/ItemData.h"
#include "game/foundation/ItemSettings.h"
#include "game/foundation/SingletonBehaviour.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"

namespace Enumerations {

enum class ShopItemCategory { SniperGun = 0, Armor = 1, GachaItem = 2 };

}  // namespace Enumerations

namespace Models {

// One catalogue entry, edited with the scene.
class ShopItemModel {
 public:
  // Also the field-by-field form, in field order: {item, cost, rewardAdCount, showLevelId, category}.
  ShopItemModel(engine::AssetRef<ItemData> item = {}, int cost = 0, int rewardAdCount = 0, int showLevelId = 0,
                Enumerations::ShopItemCategory category = Enumerations::ShopItemCategory::SniperGun)
      : item(std::move(item)), cost(cost), rewardAdCount(rewardAdCount), showLevelId(showLevelId), category(category) {}
  explicit ShopItemModel(std::shared_ptr<ItemData> item) : item(std::move(item)) {}

  std::shared_ptr<ItemData> Item() const { return item.get(); }
  int Cost() const { return cost; }
  int ShowLevelId() const { return showLevelId; }
  Enumerations::ShopItemCategory Category() const { return category; }
  int RewardAdCount() const { return rewardAdCount; }
  void RewardAdCount(int count) { rewardAdCount = count; }

  engine::AssetRef<ItemData> item;
  int cost = 0;           // price in coins
  int rewardAdCount = 0;  // rewarded ads watched so far towards an ad unlock; in memory only
  // The level from which the item is open in the shop; 0 or less: open from the start. Drops to 0
  // at run time once the item is opened early or shown as open.
  int showLevelId = 0;
  Enumerations::ShopItemCategory category = Enumerations::ShopItemCategory::SniperGun;

  static void DeclareFields(engine::FieldList<ShopItemModel>& fields) {
    fields.Add("item", &ShopItemModel::item)
        .Add("cost", &ShopItemModel::cost)
        .Add("showLevelId", &ShopItemModel::showLevelId)
        .Add("category", &ShopItemModel::category);
  }
};

}  // namespace Models

namespace Managers {

class ShopManager : public Utilities::SingletonBehaviour<ShopManager> {
 public:
  using Entries = std::vector<Models::ShopItemModel*>;
  using Ladder = std::vector<Models::LockShopItemwAdsModel>;

  // The ids the code itself names: the fallbacks of the equipped weapon and armor and the entry the
  // gacha page opens on.
  static constexpr std::string_view kFallbackWeaponId = "0";
  static constexpr std::string_view kFallbackArmorId = "100";
  static constexpr std::string_view kGachaPageId = "1Case";

  static void DeclareFields(engine::FieldList<ShopManager>& fields) {
    fields.Add("defaultWeaponId", &ShopManager::defaultWeaponId)
        .Add("defaultArmorId", &ShopManager::defaultArmorId)
        .Add("defaultGachaId", &ShopManager::defaultGachaId)
        .Add("shopEntries", &ShopManager::shopEntries);
  }

  // Raised by UnlockItem with the item's id.
  static engine::Sink<void(const std::string&)> ItemUnlocked();
  // Raised by SetSelected.
  static engine::Sink<void(Enumerations::ShopItemCategory, const std::string&)> ItemSelected();

  // Builds the working lists from the catalogue: the weapon, armor and gacha entries by their
  // item's type (weapons and armors stably by showLevelId; other items in no list), clears CanBuy
  // on every catalogue item, and builds both ladders from the stored unlocked counts. Logs an Error
  // for each of "0" (a weapon), "100" (an armor) and "1Case" (a gacha entry) that is missing. When
  // the default weapon has no entry it logs "[Shop Manager] Default item is invalid!
  // Initialization failed..." as an Error and gives false. Otherwise, on a first run (the
  // inventory holds no default weapon) it grants one default weapon and armor and equips the
  // weapon; while the inventory module is not ready that grant does nothing and is tried again at
  // the next start.
  bool Initialize();

  // The entry of `itemId`, or none.
  Models::ShopItemModel* Find(std::string_view itemId);
  const Models::ShopItemModel* Find(std::string_view itemId) const;
  // The weapon, armor and gacha entries for which the predicate holds (all when it is empty),
  // stably by showLevelId, as a new list.
  Entries Search(const std::function<bool(const Models::ShopItemModel&)>& predicate) const;

  // The inventory module owns the id.
  bool IsUnlocked(std::string_view id) const;
  // The id is the equipped armor (Armor) or weapon (SniperGun); false for any other category.
  bool IsSelected(Enumerations::ShopItemCategory category, std::string_view id) const;
  // The entry exists, is open for buying (CanBuy) and the player's coins reach its cost.
  bool CanCoverCost(std::string_view itemId) const;
  // Buys the entry by its item's type: a coin pack (gachaItemCoin) adds its keys or cases, a
  // gachaItem pays and grants nothing, any other type is granted; a coin purchase needs Coin >=
  // cost and sets the top bar's money. (false, none) for an unknown id or too few coins, and then
  // nothing changes. CanBuy is not tested here.
  std::pair<bool, Models::ShopItemModel*> BuyItem(std::string_view id);
  // Adds one of the item to the game's inventory, then raises ItemUnlocked.
  void UnlockItem(const std::string& itemId);
  // Equips: SniperGun stores the weapon and its stats (an id that is no catalogue weapon logs an
  // Error and changes nothing), Armor stores the armor, GachaItem shows the gacha box and its
  // counters and stores nothing; each then raises ItemSelected. Any other value does nothing.
  void SetSelected(Enumerations::ShopItemCategory category, const std::string& itemId);
  // The equipped entry of a page: the gacha page's "1Case" (refreshing the store's counters); the
  // stored armor or weapon, repaired to "100" or "0" (and stored) when the catalogue lacks it; "0"
  // for any other value. None when even that entry is missing.
  Models::ShopItemModel* GetSelectedItem(Enumerations::ShopItemCategory category);
  // The item record of an entry, or none.
  std::shared_ptr<Models::ItemData> GetSelectedPreview(std::string_view selectedId) const;

  // Appends one ladder step per entry with a showLevelId of at least 1, in order, each needing one
  // ad; the step at position `unlockedCount` is unlockable unless the ladder already holds an
  // unlockable step. Does nothing without a ladder.
  static void AddLockedItemAtInit(const Entries& shopItemModels, Ladder* lockShopItemwAdsModels, int unlockedCount);
  // Rebuild one ladder from its sorted list and the stored count.
  void AddLockedWeaponItemInit();
  void AddLockedArmorItemInit();

  // Granted and selected on the first run.
  std::string defaultWeaponId;
  std::string defaultArmorId;
  std::string defaultGachaId;
  std::map<std::string, Models::ShopItemModel> shopEntries;
  Entries weaponItemList;
  Entries armorItemList;
  Entries gachaItemList;
  Ladder weaponLockedItemList;
  Ladder armorLockedItemList;
};

}  // namespace Managers
