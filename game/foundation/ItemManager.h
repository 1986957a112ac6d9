#pragma once
// Managers::ItemManager: the defaults of each item kind, set with the game's assets. In a scene file
// the field "itemSettings" is an object keyed by the kind's name:
//   "itemSettings": { "SniperGun": { "defaultWeaponId": "0", "rotationSpeed": 30 } }
// A key that names no kind is left out with a Warning.

#include <map>
#include <string>

#include "game/foundation/ItemSettings.h"
#include "game/foundation/ItemType.h"
#include "game/foundation/SingletonBehaviour.h"

namespace Managers {

class ItemManager : public Utilities::SingletonBehaviour<ItemManager> {
 public:
  std::map<Models::ItemType, Models::ItemSettings> itemSettings;

  // The settings of `itemType`; none when there are none.
  const Models::ItemSettings* GetItemSettings(Models::ItemType itemType) const;

  static void DeclareFields(engine::FieldList<ItemManager>& fields);
};

}  // namespace Managers
