/*
 * Binds the item and coin fields of a daily reward to their serialized names.
 */
#include "game/foundation/DailyRewardItemData.h"

namespace Models {

void DailyRewardItemData::DeclareFields(engine::FieldList<DailyRewardItemData>& fields) {
  fields.Add("rewardedItem", &DailyRewardItemData::rewardedItem).Add("coinReward", &DailyRewardItemData::coinReward);
}

}  // namespace Models
