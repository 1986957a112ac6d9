#include "game/screens/shop/ShopModel.h"

#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

void ShopModel::Initialize() { CanWatchAds.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded()); }

}  // namespace Models
