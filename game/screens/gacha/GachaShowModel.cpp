/*
 * Opens the prize show and, on continue, closes it and brings the top bar up to date.
 */
#include "game/screens/gacha/GachaShowModel.h"

#include "game/foundation/PlayerData.h"
#include "game/screens/gacha/GachaShowViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

void GachaShowModel::GachaBox() {
  UIModule* module = UIModule::Instance();
  auto* screen = module ? module->Get<ViewModels::GachaShowViewModel>() : nullptr;
  if (!screen || !screen->Model) return;
  // The handle is resolved again once the opening ends, since the screen or its model may be gone
  // by then.
  screen->Open([show = engine::Ref(screen)] {
    if (ViewModels::GachaShowViewModel* opened = show.get(); opened && opened->Model) {
      opened->Model->FillPercentage.Value(1.0f);
    }
  });
}

void GachaShowModel::Continue() {
  if (viewModel) viewModel->Close(CloseAction);
  Views::GachaShowView* shown = viewModel ? viewModel->View() : nullptr;
  if (engine::ui::Text* note = shown ? shown->coinTutorialText.get() : nullptr) note->sceneObject().SetActive(false);
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  if (topBar && topBar->Model) {
    // The balance is written before the money is shown, so the bar doesn't appear with the amount
    // from before the prize.
    topBar->Model->Money.Value(PlayerData::Coin());
    topBar->Model->ShowMoney.Value(true);
  }
}

}  // namespace Models
