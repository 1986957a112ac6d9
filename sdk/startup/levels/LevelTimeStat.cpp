#include "sdk/startup/levels/LevelTimeStat.h"

#include <algorithm>

namespace QuillmoorGames::GameUtilities {

LevelTimeStamp LevelTimeStamp::Now() { return {engine::DeviceTime::UtcNow(), engine::Time::realSecondsSinceStart()}; }

double LevelTimeStat::Duration() const { return Duration(std::nullopt); }

double LevelTimeStat::Duration(std::optional<LevelTimeStamp> openPauseStart) const {
  if (!StartTime || !EndTime) return 0;
  const double start = StartTime->monotonicSeconds;
  const double end = EndTime->monotonicSeconds;
  // Only the part of a pause inside the measured span counts, so a pause kept from before a timer
  // restart cannot push the result below zero.
  auto overlap = [&](double from, double to) { return std::max(0.0, std::min(to, end) - std::max(from, start)); };
  double paused = 0;
  for (const auto& [pauseStart, pauseEnd] : PauseIntervals) {
    paused += overlap(pauseStart.monotonicSeconds, pauseEnd.monotonicSeconds);
  }
  if (openPauseStart) paused += overlap(openPauseStart->monotonicSeconds, end);
  return std::max(0.0, end - start - paused);
}

}  // namespace QuillmoorGames::GameUtilities
