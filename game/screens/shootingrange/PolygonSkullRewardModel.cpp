#include "game/screens/shootingrange/PolygonSkullRewardModel.h"

#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

void PolygonSkullRewardModel::InitializeAdState() {
  CanWatchAd.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded());
}

}  // namespace Models
