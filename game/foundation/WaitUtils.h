#pragma once
// Utilities::WaitUtils: hosts delayed actions on its own scene object.
//
//   Utilities::WaitUtils::Instance()->WaitAndDo(1.5f, [] { ClaimReward(); });
//
// The wait runs on real (unscaled) time. If the WaitUtils object is destroyed first, the action
// never runs; a missing action does nothing when the time is up.

#include <functional>

#include "game/foundation/SingletonBehaviour.h"

namespace Utilities {

class WaitUtils : public SingletonBehaviour<WaitUtils> {
 public:
  void WaitAndDo(float timeInSeconds, std::function<void()> action);
};

}  // namespace Utilities
