/*
 * Closes the entry popup found through the UI module and then runs the action held by that popup's
 * own model.
 */
#include "game/screens/shootingrange/PolygonEnterModel.h"

#include "game/screens/shootingrange/PolygonEnterViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

void PolygonEnterModel::Close() {
  UIModule* module = UIModule::Instance();
  auto* popup = module ? module->Get<ViewModels::PolygonEnterViewModel>() : nullptr;
  if (!popup) return;
  popup->Close([popup] {
    if (!popup->Model) return;
    // Taken out and cleared before the call, so a new action set while this one runs isn't wiped.
    std::function<void()> action = std::move(popup->Model->customCloseAction);
    popup->Model->customCloseAction = nullptr;
    if (action) action();
  });
}

}  // namespace Models
