#pragma once
// Models::GachaModel: the state of the gacha cases screen.

#include <functional>

namespace Models {

class GachaModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the screen.
  std::function<void()> CloseAction;
};

}  // namespace Models
