#pragma once
// Models::GachaModel: the state and actions of the gacha cases screen.

#include <functional>

namespace ViewModels {
class GachaViewModel;
}  // namespace ViewModels

namespace Models {

class GachaModel {
 public:
  // Closes the screen; once it has closed, CloseAction runs.
  void Close();
  // The shop over the screen; when the shop closes, the top bar shows the money, the "not enough"
  // panel closes and the case screen opens again.
  void OpenShop();
  // Hides the "not enough" panel; the key and content canvases go back to sorting order 1.
  void NotEnoughClose();

  // Set by the screen manager when it opens the screen; run when the player closes the screen.
  std::function<void()> CloseAction;
  // The screen's view model, set when it binds.
  ViewModels::GachaViewModel* viewModel = nullptr;
};

}  // namespace Models
