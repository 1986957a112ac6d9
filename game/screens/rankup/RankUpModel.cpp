/*
 * Looks up the popup's view model once, at construction, and passes it CloseAction on Close;
 * without one, Close does nothing.
 */
#include "game/screens/rankup/RankUpModel.h"

#include "game/screens/rankup/RankUpViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

RankUpModel::RankUpModel() {
  UIModule* module = UIModule::Instance();
  _viewModel = module ? module->Get<ViewModels::RankUpViewModel>() : nullptr;
}

void RankUpModel::Close() {
  if (_viewModel) _viewModel->Close(CloseAction);
}

}  // namespace Models
