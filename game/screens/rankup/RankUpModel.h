#pragma once
// Models::RankUpModel: the state of the popup of a new rank reached.

#include <functional>

namespace ViewModels {
class RankUpViewModel;
}

namespace Models {

class RankUpModel {
 public:
  // Takes the rank-up view model from the scene's screen registry.
  RankUpModel();

  // Closes the popup; CloseAction runs once it has closed.
  void Close();

  ViewModels::RankUpViewModel* _viewModel = nullptr;
  // Set by the screen manager when it opens the screen; run when the popup closes.
  std::function<void()> CloseAction;
};

}  // namespace Models
