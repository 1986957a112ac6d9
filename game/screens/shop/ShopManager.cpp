/*
 * Keeps the shop catalogue and carries out what the player does with it. Initialize sorts
 * shopEntries into typed lists of pointers and builds the ad ladders from them; searches and
 * ladder rebuilds read those lists, while lookups by id go straight to the map. Buying checks
 * coins, charges and then grants through UnlockItem, and equipping goes through SetSelected, which
 * writes the player record. Both announce the result through signals kept outside the manager, so
 * a listener can connect before a manager exists.
 */
#include "game/screens/shop/ShopManager.h"

#include <algorithm>
#include <charconv>

#include "game/foundation/CrashlyticsUtility.h"
#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/shop/ShopModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/EngineLocal.h"
#include "sdk/inventory/Fendrel.h"

namespace Managers {
namespace {

using Enumerations::ShopItemCategory;
using Models::PlayerData;

struct ShopEvents {
  engine::Signal<void(const std::string&)> unlocked;
  engine::Signal<void(ShopItemCategory, const std::string&)> selected;
};

ShopEvents& Events() { return engine::EngineLocal<ShopEvents>::Get(); }

// The crash reports know weapons by number; an id that is not one is left out of them.
template <class Setter>
void ReportId(const std::string& id, Setter set) {
  int number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  // The whole id must be a number: "12" reports 12, while "1Case" stops at the C, leaves `end`
  // short of the last character and reports nothing. An empty id fails with an error code.
  if (error == std::errc() && end == id.data() + id.size()) set(number);
}

const char* ZoomTypeName(Models::ZoomMecanicType type) {
  switch (type) {
    case Models::ZoomMecanicType::oldType:
      return "oldType";
    case Models::ZoomMecanicType::newType:
      return "newType";
    case Models::ZoomMecanicType::Default:
      break;
  }
  return "Default";
}

template <class Record>
bool Holds(const Models::ShopItemModel* entry) {
  // The kind of an entry is told by its item's class, not by its category field. A missing entry
  // or an entry without an item gives false.
  return entry && std::dynamic_pointer_cast<Record>(entry->Item()) != nullptr;
}

void SortByShowLevel(ShopManager::Entries& entries) {
  // Stable, so entries of equal level keep the order they came in. From the catalogue map that is
  // the text order of the ids, where "10" stands before "2".
  std::stable_sort(entries.begin(), entries.end(), [](const Models::ShopItemModel* a, const Models::ShopItemModel* b) {
    return a->showLevelId < b->showLevelId;
  });
}

template <class Screen>
Screen* FindScreen() {
  UIModule* module = UIModule::Instance();
  return module ? module->template Get<Screen>() : nullptr;
}

// Takes the cost off the player's coins and shows the new balance on the top bar.
void Charge(int cost) {
  // Does not test the balance, so the caller must have compared it with the cost first, as BuyItem
  // does.
  PlayerData::SetCoin(PlayerData::Coin() - cost);
  if (auto* topBar = FindScreen<ViewModels::TopBarViewModel>()) topBar->Model->Money.Value(PlayerData::Coin());
}

void LogError(const std::string& message) { engine::Log::Error({}, "[ShopManager] " + message); }

}  // namespace

engine::Sink<void(const std::string&)> ShopManager::ItemUnlocked() { return Events().unlocked; }

engine::Sink<void(ShopItemCategory, const std::string&)> ShopManager::ItemSelected() { return Events().selected; }

bool ShopManager::Initialize() {
  // The lists and ladders are appended to below, so a second call would double them without this.
  weaponItemList.clear();
  armorItemList.clear();
  gachaItemList.clear();
  weaponLockedItemList.clear();
  armorLockedItemList.clear();
  for (auto& [id, entry] : shopEntries) {
    std::shared_ptr<Models::ItemData> item = entry.Item();
    if (std::dynamic_pointer_cast<Models::WeaponItem>(item)) {
      // The address of a map entry stays valid while other entries are added or removed, which is
      // what lets the lists hold plain pointers.
      weaponItemList.push_back(&entry);
    } else if (std::dynamic_pointer_cast<Models::ArmorItem>(item)) {
      armorItemList.push_back(&entry);
    } else if (std::dynamic_pointer_cast<Models::GachaItem>(item)) {
      gachaItemList.push_back(&entry);
    }
    // Every item starts closed for buying, and CanCoverCost refuses it until CanBuy is set, as the
    // ad ladder does when a step is completed.
    if (item) item->CanBuy = false;
  }
  SortByShowLevel(weaponItemList);
  SortByShowLevel(armorItemList);
  // Must follow the sorting: a step's position on the ladder is its place in the sorted list, and
  // the stored count is compared with that position.
  AddLockedItemAtInit(weaponItemList, &weaponLockedItemList, PlayerData::WeaponUnlockedCount());
  AddLockedItemAtInit(armorItemList, &armorLockedItemList, PlayerData::ArmorUnlockedCount());

  // The fallbacks of the equipped items and the gacha page name these entries.
  if (!Holds<Models::WeaponItem>(Find(kFallbackWeaponId))) {
    LogError("the catalogue has no weapon \"" + std::string(kFallbackWeaponId) + "\"; an equipped weapon it lacks has no fallback");
  }
  if (!Holds<Models::ArmorItem>(Find(kFallbackArmorId))) {
    LogError("the catalogue has no armor \"" + std::string(kFallbackArmorId) + "\"; an equipped armor it lacks has no fallback");
  }
  if (!Holds<Models::GachaItem>(Find(kGachaPageId))) {
    LogError("the catalogue has no gacha entry \"" + std::string(kGachaPageId) + "\"; the gacha page has none to open on");
  }

  // The three checks above just log; a missing default weapon is what makes the start fail, since
  // the first-run grant below needs its entry.
  const Models::ShopItemModel* defaultWeapon = Find(defaultWeaponId);
  if (!defaultWeapon) {
    engine::Log::Error({}, "[Shop Manager] Default item is invalid! Initialization failed...");
    return false;
  }
  InventoryManager* inventory = InventoryManager::Instance();
  // Owning the default weapon marks a player who has started before, so the grant and the
  // equipping below are not repeated over a later choice.
  if (!inventory || inventory->GetQuantity(defaultWeaponId) > 0) return true;
  inventory->AddItem(defaultWeaponId, 1);
  inventory->AddItem(defaultArmorId, 1);
  SetSelected(defaultWeapon->Category(), defaultWeaponId);
  return true;
}

Models::ShopItemModel* ShopManager::Find(std::string_view itemId) {
  // The map is keyed by std::string with the default ordering, so the view has to be copied into a
  // string for the lookup.
  const auto found = shopEntries.find(std::string(itemId));
  return found == shopEntries.end() ? nullptr : &found->second;
}

const Models::ShopItemModel* ShopManager::Find(std::string_view itemId) const {
  const auto found = shopEntries.find(std::string(itemId));
  return found == shopEntries.end() ? nullptr : &found->second;
}

ShopManager::Entries ShopManager::Search(const std::function<bool(const Models::ShopItemModel&)>& predicate) const {
  Entries found;
  found.reserve(weaponItemList.size() + armorItemList.size() + gachaItemList.size());
  for (const Entries* list : {&weaponItemList, &armorItemList, &gachaItemList}) {
    for (Models::ShopItemModel* entry : *list) {
      if (!predicate || predicate(*entry)) found.push_back(entry);
    }
  }
  // Merges the three lists by level. Entries of equal level come out as weapons, then armors, then
  // gacha entries, because the lists were joined in that order.
  SortByShowLevel(found);
  return found;
}

bool ShopManager::IsUnlocked(std::string_view id) const { return QuillmoorGames::FendrelModule::Fendrel::HasItem(id); }

bool ShopManager::IsSelected(ShopItemCategory category, std::string_view id) const {
  switch (category) {
    case ShopItemCategory::Armor:
      return id == PlayerData::SelectedArmor();
    case ShopItemCategory::SniperGun:
      return id == PlayerData::SelectedGun();
    default:
      return false;
  }
}

bool ShopManager::CanCoverCost(std::string_view itemId) const {
  const Models::ShopItemModel* entry = Find(itemId);
  if (!entry) return false;
  std::shared_ptr<Models::ItemData> item = entry->Item();
  return PlayerData::Coin() >= entry->Cost() && item && item->CanBuy;
}

std::pair<bool, Models::ShopItemModel*> ShopManager::BuyItem(std::string_view id) {
  Models::ShopItemModel* entry = Find(id);
  std::shared_ptr<Models::ItemData> item = entry ? entry->Item() : nullptr;
  if (!item) return {false, nullptr};
  using Type = Models::ItemData::Type;
  // Leaves before the coin test: no coins are taken and nothing is granted here, so the caller
  // adds the contents itself, as ShopModel::UnlockGacha does.
  if (item->itemType == Type::gachaItem) return {true, entry};
  // Tested before anything is written, so a refusal has no effect. At a cost of 500, 499 coins are
  // refused and 500 coins are accepted and leave 0.
  if (PlayerData::Coin() < entry->Cost()) return {false, nullptr};
  Charge(entry->Cost());
  if (item->itemType == Type::gachaItemCoin) {
    auto* shop = FindScreen<ViewModels::ShopViewModel>();
    if (shop && shop->Model) {
      // The contents are added by the shop's model, which also hides the buy button and refreshes
      // the store's counters.
      shop->Model->UnlockGachaCoin(item->Id());
    } else {
      // No shop screen to hand the pack to: it is still the player's.
      Models::ShopModel().UnlockGachaCoin(item->Id());
    }
  } else {
    UnlockItem(item->Id());
  }
  return {true, entry};
}

void ShopManager::UnlockItem(const std::string& itemId) {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->AddItem(itemId, 1);
  // Raised after the grant, so listeners run once the item has been handed to the inventory.
  Events().unlocked.Emit(itemId);
}

void ShopManager::SetSelected(ShopItemCategory category, const std::string& itemId) {
  using Utilities::CrashlyticsUtility;
  switch (category) {
    case ShopItemCategory::SniperGun: {
      const Models::ShopItemModel* entry = Find(itemId);
      auto weapon = entry ? std::dynamic_pointer_cast<Models::WeaponItem>(entry->Item()) : nullptr;
      if (!weapon) {
        LogError("\"" + itemId + "\" is no weapon of the catalogue; the equipped weapon stays");
        // Returns instead of breaking, so a refused weapon raises no ItemSelected.
        return;
      }
      // The old id has to be reported before SetSelectedGun overwrites it below.
      ReportId(PlayerData::SelectedGun(), CrashlyticsUtility::SetPreviouslySelectedWeapon);
      ReportId(itemId, CrashlyticsUtility::SetCurrentlySelectedWeapon);
      PlayerData::SetSelectedGun(itemId);
      // The record holds a copy of the weapon's stats beside its id, so a change of weapon has to
      // write them together.
      PlayerData::SetGunStability(weapon->gunStability);
      PlayerData::SetGunDamage(weapon->gunDamege);
      PlayerData::SetGunAmmo(weapon->gunAmmo);
      PlayerData::SetZoomType(ZoomTypeName(weapon->zoomType));
      break;
    }
    case ShopItemCategory::Armor:
      ReportId(PlayerData::SelectedArmor(), CrashlyticsUtility::SetPreviouslySelectedWeapon);
      ReportId(itemId, CrashlyticsUtility::SetCurrentlySelectedWeapon);
      PlayerData::SetSelectedArmor(itemId);
      break;
    case ShopItemCategory::GachaItem:
      if (auto* shop = FindScreen<ViewModels::ShopViewModel>()) shop->ClosedFeaturesPanel();
      if (StoreScene* store = StoreScene::Instance()) store->GachaStoreCountChange();
      break;
    default:
      // An unknown category skips the signal at the end, because nothing was selected.
      return;
  }
  Events().selected.Emit(category, itemId);
}

Models::ShopItemModel* ShopManager::GetSelectedItem(ShopItemCategory category) {
  // Looks up the stored id and, when the catalogue lacks it, writes the fallback into the player
  // record. A stored weapon "57" without an entry becomes "0" there, and the entry of "0" is
  // returned. Asking for the selected item can therefore change the record.
  const auto equipped = [this](const std::string& stored, std::string_view fallback, const char* line,
                               void (*store)(std::string)) -> Models::ShopItemModel* {
    Models::ShopItemModel* entry = Find(stored);
    engine::Log::Info({}, std::string(line) + (entry ? "ShopItemModel" : ""));
    if (entry) return entry;
    store(std::string(fallback));
    return Find(fallback);
  };
  switch (category) {
    case ShopItemCategory::GachaItem:
      if (StoreScene* store = StoreScene::Instance()) store->GachaStoreCountChange();
      return Find(kGachaPageId);
    case ShopItemCategory::Armor:
      return equipped(PlayerData::SelectedArmor(), kFallbackArmorId, "ShopManager.Instance.Find(PlayerData.SelectedArmor): ",
                      &PlayerData::SetSelectedArmor);
    case ShopItemCategory::SniperGun:
      return equipped(PlayerData::SelectedGun(), kFallbackWeaponId, "ShopManager.Instance.Find(PlayerData.SelectedGun): ",
                      &PlayerData::SetSelectedGun);
    default:
      return Find(kFallbackWeaponId);
  }
}

std::shared_ptr<Models::ItemData> ShopManager::GetSelectedPreview(std::string_view selectedId) const {
  const Models::ShopItemModel* entry = Find(selectedId);
  return entry ? entry->Item() : nullptr;
}

void ShopManager::AddLockedItemAtInit(const Entries& shopItemModels, Ladder* lockShopItemwAdsModels, int unlockedCount) {
  if (!lockShopItemwAdsModels) return;
  Ladder& ladder = *lockShopItemwAdsModels;
  // The ladder may arrive with steps on it. One that is already unlockable keeps its place, so
  // that this call does not open a second.
  bool unlockableHeld = std::any_of(ladder.begin(), ladder.end(), [](const auto& step) { return step.isUnlockable; });
  int position = 0;
  for (const Models::ShopItemModel* entry : shopItemModels) {
    // Entries open from the start take no step and do not advance the position.
    if (entry->showLevelId < 1) continue;
    Models::LockShopItemwAdsModel step;
    step.item = entry->Item();
    step.itemId = step.item ? step.item->Id() : std::string();
    step.unlockAdCount = 1;
    step.currentAdCount = 0;
    step.isUnlocked = false;
    // With levels 0, 3, 5 and 8 the steps are those of 3, 5 and 8 at positions 0, 1 and 2; an
    // unlockedCount of 1 makes the step of level 5 unlockable. A count of 3 or more matches no
    // position, and no step is opened.
    step.isUnlockable = position == unlockedCount && !unlockableHeld;
    unlockableHeld = unlockableHeld || step.isUnlockable;
    ladder.push_back(std::move(step));
    ++position;
  }
}

void ShopManager::AddLockedWeaponItemInit() {
  // AddLockedItemAtInit appends, and an unlockable step left from before would keep the new one
  // from being opened, so the ladder is emptied first.
  weaponLockedItemList.clear();
  AddLockedItemAtInit(weaponItemList, &weaponLockedItemList, PlayerData::WeaponUnlockedCount());
}

void ShopManager::AddLockedArmorItemInit() {
  // Emptied for the same reason as the weapon ladder: the builder appends and respects an
  // unlockable step it finds.
  armorLockedItemList.clear();
  AddLockedItemAtInit(armorItemList, &armorLockedItemList, PlayerData::ArmorUnlockedCount());
}

}  // namespace Managers
