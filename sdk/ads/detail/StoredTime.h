#pragma once
// A UTC time as the module store keeps it (a DateTime of 100-nanosecond ticks since 0001-01-01,
// kind Utc) and back. Times outside the store's range are held at its ends.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "sdk/core/utilities/DateTimeUtility.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::TolvaneModule::detail {

using TimePoint = Toskel::Utilities::DateTimeUtility::TimePoint;

// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621355968000000000;

inline KordinModule::DateTime ToStoredTime(TimePoint time) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const std::int64_t sinceEpoch = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
  const std::int64_t ticks = std::clamp<std::int64_t>(sinceEpoch, -kUnixEpochTicks,
                                                      KordinModule::DateTime::kMaxTicks - kUnixEpochTicks) +
                             kUnixEpochTicks;
  return {ticks, KordinModule::DateTimeKind::Utc};
}

inline TimePoint FromStoredTime(const KordinModule::DateTime& stored) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Ticks(stored.ticks - kUnixEpochTicks)));
}

}  // namespace QuillmoorGames::TolvaneModule::detail
