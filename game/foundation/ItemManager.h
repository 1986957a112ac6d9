#pragma once
// Managers::ItemManager: the defaults of each item kind, set with the game's assets.

#include <map>

#include "game/foundation/ItemSettings.h"
#include "game/foundation/ItemType.h"
#include "game/foundation/SingletonBehaviour.h"

namespace Managers {

class ItemManager : public Utilities::SingletonBehaviour<ItemManager> {
 public:
  std::map<Models::ItemType, Models::ItemSettings> itemSettings;

  // The settings of `itemType`; none when there are none.
  const Models::ItemSettings* GetItemSettings(Models::ItemType itemType) const;
};

}  // namespace Managers
