#pragma once
// Models::PolygonEnterModel: the state of the shooting range's entry popup.

#include <functional>

namespace Models {

class PolygonEnterModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the popup.
  std::function<void()> customCloseAction;
};

}  // namespace Models
