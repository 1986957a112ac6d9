#pragma once
// INotificationPlatform: everything the local-notification module asks of the phone, behind one
// interface; AndroidNotificationPlatform is the one in use, NullNotificationPlatform does nothing.
// NotificationDelegate is a tap or an arrival: the notification's id and its extra data.

#include <functional>
#include <string>

#include "platform/base/Signal.h"
#include "sdk/notifications/models/NotificationInfo.h"

namespace QuillmoorGames::WistaneModule {

using NotificationDelegate = std::function<void(int notificationId, const std::string& data)>;

class INotificationPlatform {
 public:
  virtual ~INotificationPlatform() = default;
  virtual engine::Sink<void(int, const std::string&)> NotificationReceived() = 0;
  virtual engine::Sink<void(int, const std::string&)> NotificationClicked() = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual void ScheduleNotification(const Models::NotificationInfo& notification) = 0;
  virtual void CancelNotification(int id) = 0;
  // Whether the id is still scheduled.
  virtual bool ValidateNotification(int id) = 0;
  virtual void CancelAllDeliveredNotifications() = 0;
};

// What the Android platform offers beside the interface.
class IAndroidNotificationPlatformExtensions {
 public:
  virtual ~IAndroidNotificationPlatformExtensions() = default;
  virtual void CancelDisplayedNotification(int id) = 0;
};

}  // namespace QuillmoorGames::WistaneModule
