#pragma once
// Models::DefeatModel: the state of the popup of a lost level.

#include <functional>

#include "game/foundation/Subject.h"

namespace Models {

class DefeatModel {
 public:
  // CanWatchAd = whether a rewarded video is loaded now.
  void InitializeAdState();

  // Whether the rewarded continue can be offered.
  Utilities::Subject<bool> CanWatchAd{false};
  // Run when the player leaves the popup.
  std::function<void()> closeAction;
  // The player continued the level with a rewarded video: the gun's reset reads and clears it
  // (and gives the extra shots); a restart from the settings clears it.
  bool AdSuccess = false;
};

}  // namespace Models
