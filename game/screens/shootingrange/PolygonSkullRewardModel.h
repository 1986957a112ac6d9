#pragma once
// Models::PolygonSkullRewardModel: the state of the shooting range's skull-reward popup.

#include <functional>

#include "game/foundation/Subject.h"

namespace Models {

class PolygonSkullRewardModel {
 public:
  // CanWatchAd = whether a rewarded video is loaded now.
  void InitializeAdState();

  Utilities::Subject<bool> CanWatchAd{false};
  // Run when the player leaves the popup.
  std::function<void()> closeAction;
};

}  // namespace Models
