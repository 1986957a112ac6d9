#pragma once
// Models::DateCode: the player record's dates, kept as the decimal text of a signed 64-bit code.
//
//   PlayerData::SetLastPolygonDate(DateCode::Local(engine::DeviceClock::Now()));
//   if (std::optional<DateValue> reopens = DateCode::Decode(PlayerData::LastPolygonDate())) { ... }
//
// Bits 0 to 61 hold ticks (100-nanosecond intervals since 0001-01-01 00:00:00), bits 62 and 63 the
// kind: 0 a time without zone (built from explicit values), 1 universal time, 2 local time. A local
// code holds the ticks of the same instant in universal time, so it stays right across a change of
// the zone or of daylight-saving time; decoding adds back the zone offset in force at that instant.
//
// Decode never throws: an empty text (never set), a text that is not a whole number, and ticks
// outside 0001-01-01 .. 9999-12-31 all give none.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Models {

enum class DateKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day, as a person reads it.
struct CivilTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// A decoded date: `ticks` as its kind reads them (local wall-clock ticks for a local date).
struct DateValue {
  std::int64_t ticks = 0;
  DateKind kind = DateKind::Unspecified;

  CivilTime Civil() const;
  friend bool operator==(const DateValue&, const DateValue&) = default;
};

class DateCode {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // 9999-12-31 23:59:59.9999999.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // The code of `instant` as a local time (kind 2).
  static std::string Local(TimePoint instant);
  // The code of `instant` as a universal time (kind 1).
  static std::string Utc(TimePoint instant);
  // The code of an explicit date and time without zone (kind 0). None for a date out of range.
  static std::optional<std::string> Unspecified(const CivilTime& time);

  static std::optional<DateValue> Decode(std::string_view text);

  // Ticks of a civil date and time; none when out of range.
  static std::optional<std::int64_t> TicksOf(const CivilTime& time);
  static CivilTime CivilOf(std::int64_t ticks);
  // The universal ticks of `instant`.
  static std::int64_t TicksOf(TimePoint instant);
  // The local zone's offset from universal time at the instant of `utcTicks`, in ticks.
  static std::int64_t LocalOffsetAt(std::int64_t utcTicks);
};

}  // namespace Models
