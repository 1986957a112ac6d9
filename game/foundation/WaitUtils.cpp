/*
 * Delays a callback by handing it to a routine, which takes it by value and so keeps it through
 * the wait.
 */
#include "game/foundation/WaitUtils.h"

#include <utility>

namespace Utilities {

namespace {

engine::Routine WaitThenRun(float seconds, std::function<void()> action) {
  auto wait = engine::WaitRealSeconds(seconds);
  co_await wait;
  if (action) action();
}

}  // namespace

void WaitUtils::WaitAndDo(float timeInSeconds, std::function<void()> action) {
  StartRoutine(WaitThenRun(timeInSeconds, std::move(action)));
}

}  // namespace Utilities
