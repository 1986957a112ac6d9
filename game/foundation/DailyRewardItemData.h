#pragma once
// The daily reward's records: DailyRewardItemData is one day (an item, or coins when coinReward is
// above 0), a settings asset; DailyCoinItemData marks a day widget of the daily-reward popup.

#include "game/foundation/ItemData.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/engine/SettingsAsset.h"

namespace Models {

class DailyRewardItemData : public engine::SettingsAsset {
 public:
  engine::AssetRef<ItemData> rewardedItem;  // none: a coin day
  int coinReward = 0;

  static void DeclareFields(engine::FieldList<DailyRewardItemData>& fields);
};

class DailyCoinItemData : public engine::Component {};

}  // namespace Models
