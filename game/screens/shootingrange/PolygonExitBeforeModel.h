#pragma once
// Models::PolygonExitBeforeModel: the popup for leaving the shooting range before its last shot.

#include <functional>

#include "game/foundation/Subject.h"

namespace Models {

class PolygonExitBeforeModel {
 public:
  // Closes the popup, no callback.
  void Close();

  // Whether a rewarded video is loaded (while the popup is up).
  Utilities::Subject<bool> CanWatchAd{true};
  // Set by the screen manager when it opens the screen; the popup never runs it.
  std::function<void()> CloseAction;
};

}  // namespace Models
