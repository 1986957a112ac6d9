/*
 * Stands between the module and the phone's notification service in both directions. Outgoing
 * records are converted, sent under their own id and entered in the module's list, which the
 * cancelling methods keep in step. Incoming arrivals and taps go through two signals to the
 * delegates given at construction; taps are not pushed but found by reading the last intent, with
 * handled_ remembering the one already reported.
 */
#include "sdk/notifications/android/AndroidNotificationPlatform.h"

#include "platform/engine/Application.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/notifications/Wistane.h"

namespace QuillmoorGames::WistaneModule::Android {
namespace {

using Models::DateTime;
using Models::LocalDateTime;

// Compares by content, since each read of the intent gives a separate value: the same id with
// other data counts as another tap.
bool SameIntent(const os::NotificationIntent& a, const os::NotificationIntent& b) {
  return a.Id == b.Id && a.Channel == b.Channel && a.IntentData == b.IntentData;
}

}  // namespace

AndroidNotificationPlatform::AndroidNotificationPlatform(NotificationDelegate onClicked, NotificationDelegate onReceived) {
  // The delegates are connected before the look at the end of the constructor, which may emit at
  // once; connected later, they would miss the tap that opened the app.
  clickDelegate_ = clicked_.Connect(std::move(onClicked));
  receiveDelegate_ = received_.Connect(std::move(onReceived));
  channel_ = os::NotificationChannel{engine::Application::identifier() + "_notifications",
                                     engine::Application::productName() + " Notification Channel",
                                     "Application local notifications", 3};
  // The call marked init is skipped, because the constructor makes its own first look once the
  // service is initialized. The scoped connection is a member, so this callback ends with the
  // platform whose pointer it captures.
  pauses_ = Toskel::Managers::PauseStateManager::Paused().Subscribe([this](bool init, const bool&) {
    if (!init) CheckLastNotificationIntent();
  });
  arrivals_ = os::NotificationService::NotificationReceived().Connect([this](const os::NotificationIntent& intent) {
    if (handled_ && handled_->Id == intent.Id) handled_.reset();  // shown anew: a tap on it is a new one
    received_.Emit(intent.Id, intent.IntentData);
  });
  os::NotificationService::RegisterNotificationChannel(channel_);
  os::NotificationService::Initialize();
  CheckLastNotificationIntent();
}

void AndroidNotificationPlatform::CheckLastNotificationIntent() {
  const std::optional<os::NotificationIntent> intent = os::NotificationService::GetLastNotificationIntent();
  if (!intent) return;
  // The phone reports the intent that opened the app for as long as the app runs.
  if (handled_ && SameIntent(*handled_, *intent)) return;
  // Remembered before the signal goes out, so a look started from within a click handler does not
  // report the same intent again.
  handled_ = intent;
  clicked_.Emit(intent->Id, intent->IntentData);
}

void AndroidNotificationPlatform::ScheduleNotification(const Models::NotificationInfo& notification) {
  // Taken once and used for the check, the fire time, the log and the list: with a delay, each
  // call of GetDeliveryDate reads the clock again and would give a slightly later time.
  const DateTime target = notification.GetDeliveryDate();
  Utilities::ILog& logger = Wistane::Instance().Logger();
  if (Wistane::IsNotificationTimeInvalid(target)) {
    logger.ErrorFormat("Notification {0} won't be scheduled due to invalid delivery date: {1}", notification.Id,
                       LocalDateTime{target});
    return;
  }
  os::Notification record;
  record.Title = notification.Title;
  record.Text = notification.Body;
  record.FireTime = Models::ToTimePoint(target);
  if (notification.RepeatInterval) {
    // Ticks are first named as a duration of their own ratio, so the cast does the scaling to the
    // system clock's unit.
    record.RepeatInterval = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<std::int64_t, std::ratio<1, Models::kTicksPerSecond>>(notification.RepeatInterval->ticks));
  }
  // Empty strings are not copied, which leaves these fields of the record as the service made
  // them.
  if (!notification.ExtraData.empty()) record.IntentData = notification.ExtraData;
  if (!notification.SmallIcon.empty()) record.SmallIcon = notification.SmallIcon;
  if (!notification.LargeIcon.empty()) record.LargeIcon = notification.LargeIcon;
  record.ShouldAutoCancel = notification.ShouldAutoCancel;
  os::NotificationService::SendNotificationWithExplicitID(record, channel_.Id, notification.Id);
  logger.InfoFormat("Notification {0} scheduled! ({1:G})", notification.Id, LocalDateTime{target});

  // The getter returns a copy, so the changed list has to be handed back whole to be kept and
  // stored.
  std::vector<Models::ScheduledNotification> list = Wistane::ScheduledNotifications();
  list.push_back({notification.Id, notification.RepeatInterval.has_value(), target});
  Wistane::SetScheduledNotifications(std::move(list));
}

void AndroidNotificationPlatform::CancelNotification(int id) {
  os::NotificationService::CancelScheduledNotification(id);
  std::vector<Models::ScheduledNotification> list = Wistane::ScheduledNotifications();
  // Removes every entry with the id, so one scheduled several times leaves nothing behind.
  std::erase_if(list, [id](const Models::ScheduledNotification& entry) { return entry.Id == id; });
  Wistane::SetScheduledNotifications(std::move(list));
}

void AndroidNotificationPlatform::CancelAllScheduledNotifications() {
  os::NotificationService::CancelAllScheduledNotifications();
  Wistane::SetScheduledNotifications({});
}

bool AndroidNotificationPlatform::ValidateNotification(int id) {
  // Asks the phone and not the stored list, which may still name notifications that were delivered
  // long ago.
  return os::NotificationService::CheckScheduledNotificationStatus(id) == os::NotificationStatus::Scheduled;
}

void AndroidNotificationPlatform::CancelAllDeliveredNotifications() {
  os::NotificationService::CancelAllDisplayedNotifications();
}

void AndroidNotificationPlatform::CancelDisplayedNotification(int id) {
  os::NotificationService::CancelDisplayedNotification(id);
}

}  // namespace QuillmoorGames::WistaneModule::Android
