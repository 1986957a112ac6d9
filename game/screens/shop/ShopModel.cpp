#include "game/screens/shop/ShopModel.h"

#include <utility>

#include "game/screens/shop/ShopViewModel.h"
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

}  // namespace Models
