#pragma once
// Models::NoInternetConnectionModel: the no-internet popup's state.

#include <functional>

namespace Models {

class NoInternetConnectionModel {
 public:
  // Runs CloseAction when set.
  void Close() {
    if (CloseAction) CloseAction();
  }

  // True while the popup is open (bound).
  bool Opened = false;
  // Run by Close; nothing in the game sets it.
  std::function<void()> CloseAction;
};

}  // namespace Models
