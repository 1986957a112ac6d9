/*
 * Closes the missions screen through the view model looked up once, at construction; without one,
 * Close does nothing.
 */
#include "game/screens/missions/MissionModel.h"

#include "game/screens/map/MapView.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

MissionModel::MissionModel() {
  UIModule* module = UIModule::Instance();
  viewModel = module ? module->Get<ViewModels::MissionViewModel>() : nullptr;
}

void MissionModel::Close() {
  if (!viewModel) return;
  Views::MissionView* view = viewModel->View();
  if (engine::ui::PagedScrollView* pages = view ? view->missionScrollSnap.get() : nullptr) {
    // The result is used as a page index, so the sniper page must be page 0 and the daily page 1.
    pages->ChangePage(Views::MapView::IsMissionReward());
  }
  viewModel->Close(nullptr);
}

}  // namespace Models
