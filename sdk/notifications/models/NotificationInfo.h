#pragma once
// What the local-notification module works with: a notification as the game describes it
// (NotificationInfo), the local date-times and time spans of its delivery, and the text those
// date-times take on the log.
//
//   NotificationInfo info;
//   info.Id = 7;
//   info.DeliveryDelay = Models::Hours(3);
//   Models::DateTime when = info.GetDeliveryDate();      // now + 3 h, local time
//   logger.InfoFormat("Notification {0} scheduled! ({1:G})", info.Id, Models::LocalDateTime{when});
//
// A date-time is the store's (100-nanosecond ticks since 0001-01-01), here always local time on
// the device clock; the smallest one (year 1) stands for "no date".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Time.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::WistaneModule::Models {

using DateTime = KordinModule::DateTime;
using TimeSpan = KordinModule::TimeSpan;

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr TimeSpan Seconds(double seconds) { return TimeSpan{static_cast<std::int64_t>(seconds * kTicksPerSecond)}; }
constexpr TimeSpan Minutes(double minutes) { return Seconds(minutes * 60); }
constexpr TimeSpan Hours(double hours) { return Seconds(hours * 3600); }

// The device clock's local time now.
DateTime LocalNow();
DateTime ToDateTime(engine::DeviceClock::TimePoint local);
engine::DeviceClock::TimePoint ToTimePoint(DateTime local);
// A local date-time of the proleptic calendar (month and day from 1, hours 0..23).
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
DateTime Add(DateTime time, TimeSpan span);
// Hours since the day's midnight, with minutes as a fraction (11:30 gives 11.5).
double HourOfDay(DateTime time);

// A local date-time as the composite formatter writes it: "G" (and no spec) gives the general
// form "MM/dd/yyyy HH:mm:ss".
struct LocalDateTime {
  DateTime value;
};
void AppendFormatted(std::string& out, const LocalDateTime& time, std::string_view spec);

// A notification as the game describes it.
struct NotificationInfo {
  int Id = 0;
  std::string Title;
  std::string SubTitle;  // not shown on Android
  std::string Body;
  std::string SmallIcon;  // empty: the platform's default
  std::string LargeIcon;  // empty: the platform's default
  std::string ExtraData;  // handed back when the notification is tapped
  bool ShowInForeground = false;  // not used on Android
  bool OverrideIfExists = false;  // cancel a scheduled notification with the same id first
  std::optional<DateTime> DeliveryDate;
  std::optional<TimeSpan> DeliveryDelay;
  std::optional<TimeSpan> RepeatInterval;
  bool ShouldAutoCancel = false;

  // Now plus the delay when one is set (a delay wins over a date); else the date; else year 1.
  DateTime GetDeliveryDate() const;
};

}  // namespace QuillmoorGames::WistaneModule::Models
