#pragma once
// Models::MapSettingsModel: the state of the hub map's settings popup.

#include <functional>

namespace Models {

class MapSettingsModel {
 public:
  // Set by the screen manager when it opens the screen; run when the player closes the popup.
  std::function<void()> CloseAction;
};

}  // namespace Models
