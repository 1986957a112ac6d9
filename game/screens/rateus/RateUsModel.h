#pragma once
// Models::RateUsModel: the state of the store-rating request after a victory.

#include <functional>

namespace Models {

class RateUsModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the popup.
  std::function<void()> CloseAction;
};

}  // namespace Models
