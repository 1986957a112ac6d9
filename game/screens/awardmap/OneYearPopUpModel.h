#pragma once
// Models::OneYearPopUpModel: the state of the award map's offer popup.

#include <functional>

namespace Models {

class OneYearPopUpModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the popup.
  std::function<void()> CloseAction;
};

}  // namespace Models
