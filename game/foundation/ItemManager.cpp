#include "game/foundation/ItemManager.h"

namespace Managers {

const Models::ItemSettings* ItemManager::GetItemSettings(Models::ItemType itemType) const {
  const auto found = itemSettings.find(itemType);
  return found == itemSettings.end() ? nullptr : &found->second;
}

}  // namespace Managers
