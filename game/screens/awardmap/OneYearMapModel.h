#pragma once
// Models::OneYearMapModel: the state of the event award map.

#include <functional>

namespace Models {

class OneYearMapModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the screen.
  std::function<void()> CloseAction;
};

}  // namespace Models
