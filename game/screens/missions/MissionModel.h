#pragma once
// Models::MissionModel: the state of the missions screen.

#include <functional>

namespace ViewModels {
class MissionViewModel;
}

namespace Models {

class MissionModel {
 public:
  // Takes the missions view model from the scene's screen registry.
  MissionModel();

  // Turns the pages to the one the hub map would open next and closes the screen, without a
  // completion action.
  void Close();

  ViewModels::MissionViewModel* viewModel = nullptr;
  // Set by the screen manager when it opens the screen; the screen never runs it.
  std::function<void()> CloseAction;
};

}  // namespace Models
