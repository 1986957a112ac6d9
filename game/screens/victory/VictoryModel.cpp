#include "game/screens/victory/VictoryModel.h"

#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

void VictoryModel::InitializeAdStateTracking() {
  CanWatchAd.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded());
}

void VictoryModel::PointUpdate() {
  TotalKill.Value(0);
  EarnedMoney.Value(0);
  HeadMoney.Value(0);
  ExMoney.Value(0);
  OneShotMoney.Value(0);
  LevelComplete.Value(0);
}

}  // namespace Models
