/*
 * Converts between stored date codes, date ticks and display text. Times are plain tick counts
 * that callers compare and subtract directly, and a failed conversion comes out as an empty string
 * or an empty optional.
 */
#include "game/gameplay/countdowns/detail/CountdownClock.h"

#include <cstdio>

#include "game/foundation/DateCode.h"
#include "platform/engine/Time.h"

namespace countdowns {

namespace {
std::string TwoDigits(std::int64_t part) {
  char text[24];
  // The sign is written separately because the width in %02lld counts it: -5 becomes "-05" this
  // way, not "-5".
  std::snprintf(text, sizeof text, part < 0 ? "-%02lld" : "%02lld", static_cast<long long>(part < 0 ? -part : part));
  return text;
}
}  // namespace

std::int64_t LocalNowTicks() { return Models::DateCode::TicksOf(engine::DeviceTime::LocalNow()); }

std::string EndOfTodayCode() {
  Models::CivilTime today = Models::DateCode::CivilOf(LocalNowTicks());
  today.hour = 23;
  today.minute = 59;
  today.second = 59;
  return Models::DateCode::Unspecified(today).value_or(std::string());
}

std::string CodeOf(std::int64_t ticks) {
  return Models::DateCode::Unspecified(Models::DateCode::CivilOf(ticks)).value_or(std::string());
}

std::optional<std::int64_t> Read(std::string_view code) {
  std::optional<Models::DateValue> date = Models::DateCode::Decode(code);
  if (!date) return std::nullopt;
  return date->ticks;
}

std::string SpanText(std::int64_t spanTicks) {
  const std::int64_t seconds = spanTicks / Models::DateCode::kTicksPerSecond;  // toward zero
  // 90061 seconds gives "01:01:01", as the whole day drops out at % 24.
  return TwoDigits(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

}  // namespace countdowns
