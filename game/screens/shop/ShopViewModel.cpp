#include "game/screens/shop/ShopViewModel.h"

#include "game/screens/shop/StoreScene.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"

namespace ViewModels {

void ShopViewModel::ItemVisionOnLevel(LevelBehaviour* currentLevel) {
  if (!currentLevel) return;
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<TopBarViewModel>() : nullptr;
  if (!topBar) engine::Log::Error({}, "[ShopViewModel] TopBarViewModel is not in the screen registry");
  const auto label = [topBar](bool shown, const char* text) {
    if (!topBar) return;
    topBar->Model->VisionButtonState.Value(shown);
    if (text) topBar->Model->VisionText.Value(text);
  };
  switch (currentLevel->levelVision) {
    case Models::Visions::Default:
    case Models::Visions::NightDefaultMode:
      label(false, nullptr);
      break;
    case Models::Visions::TrijiconThermal:
      label(true, "THERMAL VISION ACTIVE");
      break;
    case Models::Visions::VulcanMGNight:
      label(true, "NIGHT VISION ACTIVE");
      break;
    default:
      return;
  }
  VisionActive({});
}

void ShopViewModel::ClosedFeaturesPanel() {
  if (Managers::StoreScene* store = Managers::StoreScene::Instance()) store->GachaBoxSetActiveControl(true);
}

}  // namespace ViewModels
