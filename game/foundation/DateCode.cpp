/*
 * Packs a date into one 64-bit code written as decimal text, and reads it back. The low 62 bits
 * count 100-nanosecond ticks since 0001-01-01 and the top two give the kind. Local and Utc store
 * the UTC instant, while Unspecified stores a civil time as given. Decode adds the device's offset
 * to a local code, so the same text can show another wall time in another zone.
 */
#include "game/foundation/DateCode.h"

#include <charconv>
#include <ctime>

namespace Models {

namespace {

// Top two bits: 00 is unspecified, 01 is UTC, and 10 or 11 is local.
constexpr std::uint64_t kKindShift = 62;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << kKindShift) - 1;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
// Local ticks that fall below zero once the offset is taken off are kept below this ceiling.
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << kKindShift;
constexpr std::int64_t kTicksPerDay = DateCode::kTicksPerSecond * 86'400;

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 0 for March, 31 for
  // April, 61 for May.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const std::int64_t daysSinceUnix = era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
  return daysSinceUnix + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// The inverse of DaysFromCivil. Day 0 becomes z = 306, counted from 1 March of year 0; that gives
// mp = 10 and so 1 January of year 1.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  const std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so dividing by 365 does not move the last day of a
  // leap year into the next year.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

// Printed as signed, so a code with the local bit set reads as a negative number.
std::string Text(std::uint64_t code) { return std::to_string(static_cast<std::int64_t>(code)); }

}  // namespace

CivilTime DateValue::Civil() const { return DateCode::CivilOf(ticks); }

std::optional<std::int64_t> DateCode::TicksOf(const CivilTime& time) {
  if (time.year < 1 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1 || time.hour < 0 ||
      time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 || time.second > 59) {
    return std::nullopt;
  }
  // The day's upper limit is tested by converting there and back. A day past the month's end
  // returns as a smaller one: 30 February 2023 comes back as 2 March.
  const std::int64_t days = DaysFromCivil(time.year, static_cast<unsigned>(time.month), static_cast<unsigned>(time.day));
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  if (day != time.day) return std::nullopt;  // February 30th and the like
  const std::int64_t seconds = days * 86'400 + time.hour * 3600 + time.minute * 60 + time.second;
  return seconds * kTicksPerSecond;
}

// Expects ticks of zero or more, since division rounds toward zero. Fractions of a second are
// dropped.
CivilTime DateCode::CivilOf(std::int64_t ticks) {
  CivilTime time;
  const std::int64_t days = ticks / kTicksPerDay;
  CivilFromDays(days, time.year, time.month, time.day);
  const std::int64_t secondOfDay = (ticks % kTicksPerDay) / kTicksPerSecond;
  time.hour = static_cast<int>(secondOfDay / 3600);
  time.minute = static_cast<int>(secondOfDay / 60 % 60);
  time.second = static_cast<int>(secondOfDay % 60);
  return time;
}

std::int64_t DateCode::TicksOf(TimePoint instant) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch());
  return kUnixEpochTicks + sinceEpoch.count() / 100;
}

// Takes UTC ticks, not local ones, because the offset depends on the instant when daylight saving
// applies. Falls back to 0 when the conversion fails.
std::int64_t DateCode::LocalOffsetAt(std::int64_t utcTicks) {
  const std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

std::string DateCode::Local(TimePoint instant) {
  std::int64_t ticks = TicksOf(instant);
  // The local wall clock of an instant a few hours after 0001-01-01 UTC can lie before it.
  if (ticks < 0) ticks += kTicksCeiling;
  return Text(static_cast<std::uint64_t>(ticks) | kLocalBit);
}

std::string DateCode::Utc(TimePoint instant) {
  // The mask keeps the ticks out of the two kind bits.
  return Text((static_cast<std::uint64_t>(TicksOf(instant)) & kTicksMask) | kUtcBit);
}

std::optional<std::string> DateCode::Unspecified(const CivilTime& time) {
  const std::optional<std::int64_t> ticks = TicksOf(time);
  if (!ticks) return std::nullopt;
  return Text(static_cast<std::uint64_t>(*ticks));
}

std::optional<DateValue> DateCode::Decode(std::string_view text) {
  std::int64_t code = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, code);
  // The whole text must be one number: empty, overflowing or trailing input is refused.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;

  const auto bits = static_cast<std::uint64_t>(code);
  std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
  DateValue value;
  if (bits & kLocalBit) {
    // Bit 62 beside the local bit marks an ambiguous daylight-saving hour; the instant is the same.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    // Up to a day below zero is let through, because the offset added next may bring the wall time
    // back into range.
    if (ticks < -kTicksPerDay || ticks > kMaxTicks) return std::nullopt;
    // With an offset of two hours, 10:00 UTC becomes 12:00. The range check below then applies to
    // the shifted value.
    ticks += LocalOffsetAt(ticks);
    value.kind = DateKind::Local;
  } else {
    value.kind = (bits & kUtcBit) ? DateKind::Utc : DateKind::Unspecified;
  }
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  value.ticks = ticks;
  return value;
}

}  // namespace Models
