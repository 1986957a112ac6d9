#pragma once
// Models::MissionModel: the state of the daily missions screen.

#include <functional>

namespace Models {

class MissionModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the screen.
  std::function<void()> CloseAction;
};

}  // namespace Models
