#pragma once
// Models::CrossPromoModel: the state of the cross-promotion screen.

#include <functional>

namespace Models {

class CrossPromoModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the screen.
  std::function<void()> CloseAction;
};

}  // namespace Models
