#pragma once
// LevelTimeStat: one level's play-time measurement, kept by LevelUtility's level timer: when it
// started and stopped, and the pauses in between.
//
// Each moment holds the device's UTC time (for log lines and readers) and a reading of the
// monotonic clock (engine::Time::realSecondsSinceStart). Duration is taken from the monotonic
// readings, so moving the device clock during a level changes nothing.

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Time.h"

namespace QuillmoorGames::GameUtilities {

struct LevelTimeStamp {
  engine::DeviceClock::TimePoint utc;
  double monotonicSeconds = 0;

  // Now, on both clocks of the current engine.
  static LevelTimeStamp Now();
};

class LevelTimeStat {
 public:
  std::optional<LevelTimeStamp> StartTime;
  std::optional<LevelTimeStamp> EndTime;
  // Completed pauses, in order.
  std::vector<std::pair<LevelTimeStamp, LevelTimeStamp>> PauseIntervals;

  // Seconds played: 0 without StartTime or EndTime; else EndTime - StartTime minus the parts of
  // the pauses that fall between them (pauses recorded before a restart of the timer count only
  // from the new start). Never negative.
  double Duration() const;
  // The same, also subtracting a pause that began at `openPauseStart` and is still running.
  double Duration(std::optional<LevelTimeStamp> openPauseStart) const;
};

}  // namespace QuillmoorGames::GameUtilities
