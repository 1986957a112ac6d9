#pragma once
// Models::RateUsModel: the store-rating request after a victory.

#include <functional>

namespace Models {

class RateUsModel {
 public:
  // The lowest star count that asks the store for a review.
  static constexpr int PassThreshold = 5;

  // Runs CloseAction when set; the popup itself is closed by that action (the opener's).
  void Close() {
    if (CloseAction) CloseAction();
  }

  // Set by the screen manager when it opens the screen.
  std::function<void()> CloseAction;
};

}  // namespace Models
