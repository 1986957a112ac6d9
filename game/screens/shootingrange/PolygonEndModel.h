#pragma once
// Models::PolygonEndModel: the state of the shooting range's end popup.

#include <functional>

namespace Models {

class PolygonEndModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player leaves the popup.
  std::function<void()> CloseAction;
};

}  // namespace Models
