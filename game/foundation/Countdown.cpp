/*
 * Keeps the time left as a banked amount plus a running stretch since start. The first block banks
 * the stretch and the last unblock begins a new one, so nested holders pause it once.
 */
#include "game/foundation/Countdown.h"

#include "platform/engine/Engine.h"

namespace Utilities {

// Now() reads clock_, so clock_ must stay declared before start in the class.
Countdown::Countdown(double durationSeconds, const engine::DeviceClock* clock)
    : clock_(clock), start(Now()), remaining(durationSeconds) {}

Countdown::TimePoint Countdown::Now() const {
  if (clock_) return clock_->UtcNow();
  if (engine::Engine* current = engine::Engine::Current()) return current->clock().UtcNow();
  return std::chrono::system_clock::now();
}

double Countdown::RemainingSeconds() const {
  if (blockerCount > 0) return remaining.count();
  return (remaining - std::chrono::duration_cast<Span>(Now() - start)).count();
}

void Countdown::SetBlockState(bool state) {
  if (state) {
    // A 10 s countdown first blocked after 4 s banks 6 s; later blocks must not subtract again.
    if (blockerCount == 0) remaining -= std::chrono::duration_cast<Span>(Now() - start);
    ++blockerCount;
    return;
  }
  if (blockerCount == 1) start = Now();
  if (blockerCount > 0) --blockerCount;
}

}  // namespace Utilities
