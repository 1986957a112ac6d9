#include "game/screens/shop/ShopModel.h"

#include <memory>
#include <utility>

#include "game/foundation/ItemData.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

void ShopModel::Initialize() { CanWatchAds.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded()); }

void ShopModel::Close() {
  UIModule* module = UIModule::Instance();
  auto* shop = module ? module->Get<ViewModels::ShopViewModel>() : nullptr;
  if (!shop) return;
  shop->Close([this] {
    UIModule* module = UIModule::Instance();
    if (auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr) topBar->Model->ShowMoney.Value(false);
    if (auto action = std::exchange(customCloseAction, {})) action();
  });
}

void ShopModel::UnlockGachaCoin(const std::string& item) {
  const Managers::ShopManager* shop = Managers::ShopManager::Instance();
  const ShopItemModel* entry = shop ? shop->Find(item) : nullptr;
  if (auto pack = entry ? std::dynamic_pointer_cast<GachaItem>(entry->Item()) : nullptr) {
    if (pack->gachaItemType == GachaItemType::Case) {
      PlayerData::SetRareBoxCount(PlayerData::RareBoxCount() + pack->count);
    } else {
      PlayerData::SetKeyCount(PlayerData::KeyCount() + pack->count);
    }
  }
  if (Managers::StoreScene* store = Managers::StoreScene::Instance()) store->GachaStoreCountChange();
}

}  // namespace Models
