#pragma once
// Models::ItemSettings: the defaults of one item kind (ItemManager keeps one per ItemType), and
// Models::LockShopItemwAdsModel: one step of the shop's watch-an-ad unlock ladder.

#include <memory>
#include <string>

#include "game/foundation/ItemData.h"
#include "platform/serialization/FieldCodecs.h"

namespace Models {

struct ItemSettings {
  std::string defaultWeaponId;
  std::string defaultArmorId;
  float rotationSpeed = 0;

  static void DeclareFields(engine::FieldList<ItemSettings>& fields);
};

// The constructor sets nothing; the shop fills every field.
struct LockShopItemwAdsModel {
  std::string itemId;
  std::shared_ptr<ItemData> item;
  int unlockAdCount = 0;   // ads needed
  int currentAdCount = 0;  // ads watched
  bool isUnlockable = false;  // the next step to unlock
  bool isUnlocked = false;
};

}  // namespace Models
