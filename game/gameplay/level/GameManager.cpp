#include "game/gameplay/level/GameManager.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/Utilities.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/Tolvane.h"

namespace Managers {

void GameManager::ShowInterstitial(const std::string& tag) {
  using QuillmoorGames::TolvaneModule::Tolvane;
  if (!Tolvane::Interstitial().IsLoaded() || Models::PlayerData::NoAdsPurchased()) {
    Utilities::Print(this, "<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay");
    return;
  }
  Tolvane::Interstitial().Show(tag);
}

}  // namespace Managers
