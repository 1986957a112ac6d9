#pragma once
// Models::RankUpModel: the state of the popup of a new rank reached.

#include <functional>

namespace Models {

class RankUpModel {
 public:
  // Set by the screen manager when it opens the screen; run when the popup closes.
  std::function<void()> CloseAction;
};

}  // namespace Models
