#pragma once
// The daily missions' day, shared by the level loader and the mission countdown.
//
//   countdowns::MissionDay day = countdowns::ResetDailyMissionsWhenDue();
//   if (day.deadline) ShowLeft(*day.deadline - countdowns::LocalNowTicks());
//
// The deadline lives in PlayerData::LastDailyMissionDate on the device's local clock. Never set
// (or unreadable), it becomes today at 23:59:59. Once now is past it the four daily counts and
// claimed flags are cleared, the mission screen is refreshed when it is registered, and the
// deadline moves on by one day from the old one (not from now), so a long absence catches up one
// day per call.

#include <array>
#include <cstdint>
#include <optional>

namespace countdowns {

// The threshold (and the counter's cap) of each mission: kills, head shots, explosions, shots
// without a miss.
inline constexpr std::array<int, 4> kMissionThresholds{30, 25, 12, 25};

struct MissionDay {
  std::optional<std::int64_t> deadline;  // in force after the call, in local date ticks
  bool reset = false;                    // the missions were reset
  bool screenRefreshed = false;          // ... and the mission screen was there to show it
};

MissionDay ResetDailyMissionsWhenDue();

// The mission screen's claim buttons (interactable exactly when not claimed and at the threshold)
// and counters (the count, capped at the threshold) from the player record; false when the screen
// is not registered.
bool RefreshMissionScreen();

}  // namespace countdowns
