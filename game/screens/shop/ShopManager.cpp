#include "game/screens/shop/ShopManager.h"

#include <algorithm>
#include <charconv>

#include "game/foundation/CrashlyticsUtility.h"
#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "platform/engine/EngineLocal.h"

namespace Managers {
namespace {

struct ShopEvents {
  engine::Signal<void(const std::string&)> unlocked;
  engine::Signal<void(Enumerations::ShopItemCategory, const std::string&)> selected;
};

// The crash reports know weapons by number; an id that is not one is left out of them.
template <class Setter>
void ReportId(const std::string& id, Setter set) {
  int number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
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

// One ladder step per entry with a showLevelId of at least 1; the step at `unlockedCount` is the
// unlockable one.
std::vector<Models::LockShopItemwAdsModel> Ladder(const std::vector<Models::ShopItemModel>& entries, int unlockedCount) {
  std::vector<Models::LockShopItemwAdsModel> ladder;
  int position = 0;
  for (const Models::ShopItemModel& entry : entries) {
    if (entry.showLevelId < 1) continue;
    Models::LockShopItemwAdsModel step;
    step.item = entry.item.get();
    step.itemId = step.item ? step.item->Id() : std::string();
    step.unlockAdCount = 1;
    step.isUnlockable = position == unlockedCount;
    ladder.push_back(std::move(step));
    ++position;
  }
  return ladder;
}

}  // namespace

void ShopManager::Initialize() {
  weaponItemList.clear();
  armorItemList.clear();
  gachaItemList.clear();
  for (const auto& [id, entry] : shopEntries) {
    std::shared_ptr<Models::ItemData> item = entry.item.get();
    if (std::dynamic_pointer_cast<Models::WeaponItem>(item)) {
      weaponItemList.push_back(entry);
    } else if (std::dynamic_pointer_cast<Models::ArmorItem>(item)) {
      armorItemList.push_back(entry);
    } else if (std::dynamic_pointer_cast<Models::GachaItem>(item)) {
      gachaItemList.push_back(entry);
    }
  }
  const auto byShowLevel = [](const Models::ShopItemModel& a, const Models::ShopItemModel& b) {
    return a.showLevelId < b.showLevelId;
  };
  std::stable_sort(weaponItemList.begin(), weaponItemList.end(), byShowLevel);
  std::stable_sort(armorItemList.begin(), armorItemList.end(), byShowLevel);
  weaponLockedItemList = Ladder(weaponItemList, Models::PlayerData::WeaponUnlockedCount());
  armorLockedItemList = Ladder(armorItemList, Models::PlayerData::ArmorUnlockedCount());
}

engine::Sink<void(const std::string&)> ShopManager::ItemUnlocked() {
  return engine::EngineLocal<ShopEvents>::Get().unlocked;
}

engine::Sink<void(Enumerations::ShopItemCategory, const std::string&)> ShopManager::ItemSelected() {
  return engine::EngineLocal<ShopEvents>::Get().selected;
}

const Models::ShopItemModel* ShopManager::Find(std::string_view itemId) const {
  const auto found = shopEntries.find(std::string(itemId));
  return found == shopEntries.end() ? nullptr : &found->second;
}

void ShopManager::UnlockItem(const std::string& itemId) {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->AddItem(itemId, 1);
  engine::EngineLocal<ShopEvents>::Get().unlocked.Emit(itemId);
}

void ShopManager::SetSelected(Enumerations::ShopItemCategory category, const std::string& itemId) {
  using Models::PlayerData;
  using Utilities::CrashlyticsUtility;
  switch (category) {
    case Enumerations::ShopItemCategory::SniperGun: {
      ReportId(PlayerData::SelectedGun(), CrashlyticsUtility::SetPreviouslySelectedWeapon);
      ReportId(itemId, CrashlyticsUtility::SetCurrentlySelectedWeapon);
      PlayerData::SetSelectedGun(itemId);
      const Models::ShopItemModel* entry = Find(itemId);
      auto weapon = entry ? std::dynamic_pointer_cast<Models::WeaponItem>(entry->item.get()) : nullptr;
      if (weapon) {
        PlayerData::SetGunStability(weapon->gunStability);
        PlayerData::SetGunDamage(weapon->gunDamege);
        PlayerData::SetGunAmmo(weapon->gunAmmo);
        PlayerData::SetZoomType(ZoomTypeName(weapon->zoomType));
      }
      break;
    }
    case Enumerations::ShopItemCategory::Armor:
      ReportId(PlayerData::SelectedArmor(), CrashlyticsUtility::SetPreviouslySelectedWeapon);
      ReportId(itemId, CrashlyticsUtility::SetCurrentlySelectedWeapon);
      PlayerData::SetSelectedArmor(itemId);
      break;
    case Enumerations::ShopItemCategory::GachaItem:
      break;
    default:
      return;
  }
  engine::EngineLocal<ShopEvents>::Get().selected.Emit(category, itemId);
}

}  // namespace Managers
