#pragma once
// AndroidNotificationPlatform: the local-notification module's platform over the phone's
// notification service, with one channel ("<application id>_notifications", "<product name>
// Notification Channel", "Application local notifications", default importance 3).
//
// Made, it registers for arrivals, registers its channel, initializes the service and looks at the
// intent that opened the app; it looks again at every later change of PauseStateManager.Paused.
// An intent is handed to the click delegate once: the same intent, read again at a later pause
// change, is not a new tap (a new arrival of that notification makes it one again).
//
// Scheduling takes the delivery time of the record (GetDeliveryDate); a past time outside the
// daily window of the settings is refused with the Error "Notification {0} won't be scheduled due
// to invalid delivery date: {1}". What is scheduled is kept in the module's list (and store); the
// list is not pruned when a notification is delivered. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/os/Notifications.h"
#include "sdk/notifications/INotificationPlatform.h"

namespace QuillmoorGames::WistaneModule::Android {

class AndroidNotificationPlatform final : public INotificationPlatform, public IAndroidNotificationPlatformExtensions {
 public:
  AndroidNotificationPlatform(NotificationDelegate onClicked, NotificationDelegate onReceived);

  engine::Sink<void(int, const std::string&)> NotificationReceived() override { return received_; }
  engine::Sink<void(int, const std::string&)> NotificationClicked() override { return clicked_; }
  void CancelAllScheduledNotifications() override;
  void ScheduleNotification(const Models::NotificationInfo& notification) override;
  void CancelNotification(int id) override;
  bool ValidateNotification(int id) override;
  void CancelAllDeliveredNotifications() override;
  void CancelDisplayedNotification(int id) override;

  const os::NotificationChannel& channel() const { return channel_; }

 private:
  void CheckLastNotificationIntent();

  os::NotificationChannel channel_;
  engine::Signal<void(int, const std::string&)> received_;
  engine::Signal<void(int, const std::string&)> clicked_;
  engine::ScopedConnection clickDelegate_;
  engine::ScopedConnection receiveDelegate_;
  engine::ScopedConnection arrivals_;
  engine::ScopedConnection pauses_;
  std::optional<os::NotificationIntent> handled_;
};

}  // namespace QuillmoorGames::WistaneModule::Android
