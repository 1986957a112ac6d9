#include "game/screens/defeat/DefeatModel.h"

#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

void DefeatModel::InitializeAdState() {
  CanWatchAd.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded());
}

}  // namespace Models
