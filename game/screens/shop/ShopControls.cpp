/*
 * Applies the no-ads state everywhere it shows: the saved flag, the inventory, the loaded level,
 * the banner and its frame.
 */
#include "game/screens/shop/ShopControls.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "platform/engine/Engine.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/inventory/Fendrel.h"

namespace Managers {

void ShopControls::InvokeNoAdsBought() {
  using QuillmoorGames::FendrelModule::Fendrel;
  using QuillmoorGames::TolvaneModule::Tolvane;
  Models::PlayerData::SetNoAdsPurchased(true);
  if (auto config = Tolvane::Config()) {
    // The HasItem check keeps a repeated call from adding a second item; a missing config or item
    // skips this step, and the flag above is stored all the same.
    if (auto item = config->NoAdsItem(); item && !Fendrel::HasItem(item->Id())) Fendrel::AddItem(item->Id(), 1);
  }
  // Only a level manager that is there has a level loaded; asking its Instance would make one.
  LevelManager* levels = engine::FindFirstOfType<LevelManager>();
  if (LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr) level->InGameAdNoAdsControl();
  Tolvane::Banner().Hide();
  Tolvane::Banner().Destroy();
  UIManager* ui = engine::FindFirstOfType<UIManager>();
  // The outline belongs to the UI and not to the ad, so destroying the banner does not remove it.
  if (Views::BannerView* banner = ui ? ui->_bannerView.get() : nullptr) {
    if (banner->BannerOutLine) banner->BannerOutLine.SetActive(false);
  }
}

}  // namespace Managers
