#pragma once
// Models::OneYearPopUpModel: the state of the award popup, which introduces the award map once.

#include <functional>

#include "platform/engine/Component.h"

namespace ViewModels {
class OneYearPopUpViewModel;
}

namespace Models {

class OneYearPopUpModel {
 public:
  // Takes the popup's view model from the screen registry.
  OneYearPopUpModel();

  // Closes the popup without running CloseAction and records that its tutorial was seen
  // (PlayerData::DidAwardTutorialOpen).
  void Close();

  engine::Ref<ViewModels::OneYearPopUpViewModel> viewModel;
  // Stored by the screen manager when it opens the popup; not run.
  std::function<void()> CloseAction;
};

}  // namespace Models
