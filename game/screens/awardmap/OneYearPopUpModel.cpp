/*
 * Reaches the popup's screen through the UI module and closes it from the model's side, tolerating
 * a missing module or screen.
 */
#include "game/screens/awardmap/OneYearPopUpModel.h"

#include "game/foundation/PlayerData.h"
#include "game/screens/awardmap/OneYearPopUpViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

OneYearPopUpModel::OneYearPopUpModel() {
  UIModule* module = UIModule::Instance();
  viewModel = module ? module->Get<ViewModels::OneYearPopUpViewModel>() : nullptr;
}

void OneYearPopUpModel::Close() {
  if (ViewModels::OneYearPopUpViewModel* screen = viewModel.get()) screen->Close({});
  // Recorded even when no view model was found.
  PlayerData::SetDidAwardTutorialOpen(true);
}

}  // namespace Models
