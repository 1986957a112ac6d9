#include "game/screens/shop/ShopControls.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "platform/engine/EngineLocal.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/inventory/Fendrel.h"

namespace Managers {
namespace {

struct ShopControlsEvents {
  engine::Signal<void(bool)> noAdsBought;
};

}  // namespace

engine::Sink<void(bool)> ShopControls::NoAdsBought() { return engine::EngineLocal<ShopControlsEvents>::Get().noAdsBought; }

void ShopControls::InvokeNoAdsBought() {
  using QuillmoorGames::FendrelModule::Fendrel;
  using QuillmoorGames::TolvaneModule::Tolvane;
  Models::PlayerData::SetNoAdsPurchased(true);
  engine::EngineLocal<ShopControlsEvents>::Get().noAdsBought.Emit(true);
  if (auto config = Tolvane::Config()) {
    if (auto item = config->NoAdsItem(); item && !Fendrel::HasItem(item->Id())) Fendrel::AddItem(item->Id(), 1);
  }
  LevelManager* levels = LevelManager::Instance();
  if (LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr) level->InGameAdNoAdsControl();
  Tolvane::Banner().Hide();
  Tolvane::Banner().Destroy();
}

}  // namespace Managers
