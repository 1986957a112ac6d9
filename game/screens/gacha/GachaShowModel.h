#pragma once
// Models::GachaShowModel: the state and actions of the prize show, the popup that reveals the
// prize of a case over the case screen.

#include <functional>

#include "game/foundation/Subject.h"

namespace ViewModels {
class GachaShowViewModel;
}  // namespace ViewModels

namespace Models {

class GachaShowModel {
 public:
  // Opens the prize show; once it has opened, FillPercentage is 1.
  static void GachaBox();
  // The continue button: closes the popup (running CloseAction once closed), hides the coin note,
  // and the top bar shows the money at the stored balance.
  void Continue();

  // Stays at 1: the reveal runs once per opening, when the view model subscribes.
  Utilities::Subject<float> FillPercentage{1.0f};
  // The view's screen blocker.
  Utilities::Subject<bool> Locked{false};
  std::function<void()> CloseAction;
  // The popup's view model, set when it binds.
  ViewModels::GachaShowViewModel* viewModel = nullptr;
};

}  // namespace Models
