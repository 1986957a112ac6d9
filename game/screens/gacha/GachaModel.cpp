/*
 * Closes the case screen and handles its detour to the shop. Both closing methods work through
 * viewModel, a pointer this class doesn't own, and do nothing while it is null.
 */
#include "game/screens/gacha/GachaModel.h"

#include "game/screens/UIManager.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {
namespace {

ViewModels::GachaViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::GachaViewModel>() : nullptr;
}

}  // namespace

void GachaModel::Close() {
  if (viewModel) viewModel->Close(CloseAction);
}

void GachaModel::OpenShop() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (!ui) return;
  // Captures nothing, so the screen is looked up afresh when the shop closes and may be gone by
  // then.
  ui->ShowShopPopup([] {
    UIModule* module = UIModule::Instance();
    auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
    if (topBar && topBar->Model) topBar->Model->ShowMoney.Value(true);
    ViewModels::GachaViewModel* screen = Screen();
    if (!screen || !screen->Model) return;
    // Done before Open, so the screen doesn't come back with the "not enough" panel still over it.
    screen->Model->NotEnoughClose();
    screen->Open({});
  });
}

void GachaModel::NotEnoughClose() {
  Views::GachaView* shown = viewModel ? viewModel->View() : nullptr;
  if (!shown) return;
  if (shown->notEnoughPanel) shown->notEnoughPanel.SetActive(false);
  if (auto* canvas = shown->keyCanvas.get()) canvas->setSortingOrder(1);
  if (auto* canvas = shown->contentCanvas.get()) canvas->setSortingOrder(1);
}

}  // namespace Models
