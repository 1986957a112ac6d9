#pragma once
// Models::PolygonExitBeforeModel: the state of the popup of leaving the shooting range early.

#include <functional>

namespace Models {

class PolygonExitBeforeModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player leaves the popup.
  std::function<void()> CloseAction;
};

}  // namespace Models
