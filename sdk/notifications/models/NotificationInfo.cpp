/*
 * Converts between local times counted in ticks from 0001-01-01 and the device clock's time points
 * around 1970, and picks a notification's delivery time. Both sides hold local time, so no
 * time-zone shift is applied. Dates split into a day number and the ticks within that day, which
 * the other functions build on.
 */
#include "sdk/notifications/models/NotificationInfo.h"

#include <algorithm>
#include <cstdio>

namespace QuillmoorGames::WistaneModule::Models {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Days from 0001-01-01 to 1970-01-01 in the proleptic calendar.
constexpr std::int64_t kDaysBeforeUnixEpoch = 719162;
constexpr std::int64_t kTicksAtUnixEpoch = kDaysBeforeUnixEpoch * kTicksPerDay;

}  // namespace

DateTime ToDateTime(engine::DeviceClock::TimePoint local) {
  const auto since = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
      local.time_since_epoch());
  return DateTime{kTicksAtUnixEpoch + since.count(), KordinModule::DateTimeKind::Local};
}

engine::DeviceClock::TimePoint ToTimePoint(DateTime local) {
  // The clock's time points span some 290 years around 1970; dates beyond are held at that edge.
  constexpr std::int64_t kReach = 9'000'000'000'000'000'000 / 100;
  // Tick 0 lies 719162 days before 1970, far beyond the reach, and is held about 285 years before
  // it. The limit of 9e16 ticks is 9e18 nanoseconds, just under the 64-bit maximum of about
  // 9.22e18.
  const std::int64_t ticks = std::clamp(local.ticks - kTicksAtUnixEpoch, -kReach, kReach);
  const std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>> since(ticks);
  return engine::DeviceClock::TimePoint(std::chrono::duration_cast<engine::DeviceClock::TimePoint::duration>(since));
}

DateTime LocalNow() { return ToDateTime(engine::DeviceTime::LocalNow()); }

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  // A day past the end of its month carries over: 30 February 2023 becomes 2 March. The month must
  // be 1 to 12, otherwise the result is unspecified.
  const sys_days date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)};
  const std::int64_t dayNumber = date.time_since_epoch().count() + kDaysBeforeUnixEpoch;
  return DateTime{dayNumber * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * kTicksPerSecond,
                  KordinModule::DateTimeKind::Local};
}

DateTime Add(DateTime time, TimeSpan span) { return DateTime{time.ticks + span.ticks, time.kind}; }

double HourOfDay(DateTime time) {
  // Seconds are dropped: 07:30:59 is 450 minutes and gives 7.5.
  const std::int64_t minutes = (time.ticks % kTicksPerDay) / (kTicksPerSecond * 60);
  return static_cast<double>(minutes / 60) + static_cast<double>(minutes % 60) / 60.0;
}

// The format argument is ignored, so "{1}" and "{1:G}" print alike. Second 47109 of a day comes
// out as 13:05:09.
void AppendFormatted(std::string& out, const LocalDateTime& time, std::string_view) {
  const std::int64_t dayNumber = time.value.ticks / kTicksPerDay;
  const std::chrono::year_month_day date{sys_days(days(dayNumber - kDaysBeforeUnixEpoch))};
  const std::int64_t seconds = (time.value.ticks % kTicksPerDay) / kTicksPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  out += text;
}

DateTime NotificationInfo::GetDeliveryDate() const {
  // The delay wins over a date and is added to the present time, so the result moves with each
  // call. With neither set, tick 0 is returned, midnight of 0001-01-01.
  if (DeliveryDelay) return Add(LocalNow(), *DeliveryDelay);
  if (DeliveryDate) return *DeliveryDate;
  return DateTime{0, KordinModule::DateTimeKind::Local};
}

}  // namespace QuillmoorGames::WistaneModule::Models
