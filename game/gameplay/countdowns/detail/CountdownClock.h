#pragma once
// What the three countdowns share: the device's local wall clock in date ticks, the end of the
// local day, and the "HH:MM:SS" text of a span.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace countdowns {

inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;

// Now on the device's local wall clock, in date ticks.
std::int64_t LocalNowTicks();
// The code (kind 0) of today's local date at 23:59:59.
std::string EndOfTodayCode();
// The code (kind 0) of `ticks`; empty when out of range.
std::string CodeOf(std::int64_t ticks);
// The ticks of a stored date; none when it is empty or does not read.
std::optional<std::int64_t> Read(std::string_view code);
// "{hours}:{minutes}:{seconds}" of `spanTicks`, each part two digits at least, the hours without
// whole days; a negative span gives negative parts ("-01:-02:-03").
std::string SpanText(std::int64_t spanTicks);

}  // namespace countdowns
