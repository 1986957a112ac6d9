#include "game/screens/victory/VictoryModel.h"

#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

void VictoryModel::InitializeAdStateTracking() {
  CanWatchAd.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded());
}

}  // namespace Models
