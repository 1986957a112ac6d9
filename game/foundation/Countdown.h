#pragma once
// Utilities::Countdown: a wall-clock countdown that holders can pause (the defeat screen's continue
// offer, paused while the app is in the background or no rewarded ad can be watched).
//
//   Utilities::Countdown offer(10);
//   offer.SetBlockState(true);   ...   offer.SetBlockState(false);
//   if (offer.Finished()) Close();
//
// It runs on the device's universal time (the current engine's device clock, or the one given),
// not the network-corrected clock. Each SetBlockState(true) must be matched by a
// SetBlockState(false) before it runs again; an unblock without a block changes nothing.

#include <chrono>

#include "platform/engine/Time.h"

namespace Utilities {

class Countdown {
 public:
  // `clock` outlives the countdown; none reads the current engine's device clock.
  explicit Countdown(double durationSeconds, const engine::DeviceClock* clock = nullptr);

  // What is left, in seconds; negative once the time is up. Frozen while blocked.
  double RemainingSeconds() const;
  // True once RemainingSeconds is below 0 (exactly 0 is not finished).
  bool Finished() const { return RemainingSeconds() < 0; }
  void SetBlockState(bool state);

 private:
  using TimePoint = engine::DeviceClock::TimePoint;
  using Span = std::chrono::duration<double>;
  TimePoint Now() const;

  const engine::DeviceClock* clock_;
  TimePoint start;
  Span remaining;
  int blockerCount = 0;
};

}  // namespace Utilities
