#pragma once
// The phone's local-notification service, as the game's notification package calls it: the
// permission to post notifications, channels, notifications sent with an explicit id for a local
// time, their scheduled status, the cancels, the arrival callback and the intent of the
// notification that last opened the app. Each call is logged with the tag "OS".
//
//   os::NotificationService::RegisterNotificationChannel({"app_notifications", "App", "Local", 3});
//   os::NotificationService::Initialize();
//   os::NotificationService::SendNotificationWithExplicitID(notification, "app_notifications", 7);
//   if (auto intent = os::NotificationService::GetLastNotificationIntent()) Open(intent->Id, intent->IntentData);
//
// The phone's side (PhoneNotifications, tests and tools): the permission and how the system
// prompt is answered; notifications fall due on the engine's device clock (local time) and show,
// raising the arrival callback; a tap on a shown one takes the app to the background and back, as
// on a phone (focus lost, paused, the intent set, resumed, focus back). The permission is kept in
// the persistent-data folder ("os/notification_permission"), as the phone keeps it between runs.
// One per engine; main thread.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Signal.h"
#include "platform/engine/Time.h"

namespace os {

// The permission to post notifications; the values are fixed.
enum class NotificationPermission : std::int32_t {
  NotRequested = 0,
  Allowed = 1,
  Denied = 2,
  DeniedDontAskAgain = 3,
  RequestPending = 4,
  NotificationsBlockedForApp = 5,
};
std::string_view ToString(NotificationPermission permission);

enum class NotificationStatus : std::int32_t { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

struct NotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
  int Importance = 3;
};

// One notification as sent; FireTime is local time on the device clock.
struct Notification {
  std::string Title;
  std::string Text;
  engine::DeviceClock::TimePoint FireTime{};
  std::optional<std::chrono::system_clock::duration> RepeatInterval;
  std::string SmallIcon;
  std::string LargeIcon;
  bool ShouldAutoCancel = false;
  std::string IntentData;
};

struct NotificationIntent {
  int Id = 0;
  std::string Channel;
  std::string IntentData;
};

// A request for the permission: the system prompt is up from its making until Status() leaves
// RequestPending.
class NotificationPermissionRequest {
 public:
  NotificationPermission Status() const;

 private:
  friend class NotificationService;
  friend class PhoneNotifications;
  struct Prompt;
  std::shared_ptr<const Prompt> prompt_;
};

class NotificationService {
 public:
  static NotificationPermission PermissionStatus();
  // Shows the system prompt, unless the permission was answered already.
  static NotificationPermissionRequest RequestPermission();
  static void RegisterNotificationChannel(const NotificationChannel& channel);
  static void Initialize();
  // A notification with this id replaces the one scheduled or shown with it. Not delivered
  // before Initialize, on a channel not registered, or without the permission.
  static void SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId, int id);
  static NotificationStatus CheckScheduledNotificationStatus(int id);
  static void CancelScheduledNotification(int id);
  static void CancelAllScheduledNotifications();
  static void CancelDisplayedNotification(int id);
  static void CancelAllDisplayedNotifications();
  // The notification whose tap last opened the app; none before any tap. Reported for as long
  // as the app runs, as the system keeps the launch intent.
  static std::optional<NotificationIntent> GetLastNotificationIntent();
  // A notification that falls due while the app runs.
  static engine::Sink<void(const NotificationIntent&)> NotificationReceived();
};

// The phone's side of notifications.
class PhoneNotifications {
 public:
  struct Entry {
    int Id = 0;
    std::string Channel;
    os::Notification Notification;
  };

  static PhoneNotifications& Current();
  explicit PhoneNotifications(engine::Engine& engine);
  PhoneNotifications(const PhoneNotifications&) = delete;
  PhoneNotifications& operator=(const PhoneNotifications&) = delete;

  NotificationPermission permission() const { return permission_; }
  void SetPermission(NotificationPermission permission);
  // How the user answers the prompt: `answer` after `delaySeconds` of real time, or never (none).
  // Allowed after 1 s unless set.
  void SetPromptAnswer(std::optional<NotificationPermission> answer, double delaySeconds = 0);
  int promptsShown() const { return promptsShown_; }

  bool initialized() const { return initialized_; }
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
  std::vector<Entry> scheduled() const;
  std::vector<Entry> shown() const;
  // A tap on a shown notification; false when none shows with that id.
  bool Tap(int id);

 private:
  friend class NotificationService;
  friend class NotificationPermissionRequest;
  void DeliverDue();
  void Keep() const;

  engine::Engine* engine_;
  NotificationPermission permission_ = NotificationPermission::NotRequested;
  std::optional<NotificationPermission> promptAnswer_ = NotificationPermission::Allowed;
  double promptDelay_ = 1.0;
  std::shared_ptr<NotificationPermissionRequest::Prompt> prompt_;
  int promptsShown_ = 0;
  bool initialized_ = false;
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Entry> scheduled_;
  std::map<int, Entry> shown_;
  std::optional<NotificationIntent> lastIntent_;
  engine::Signal<void(const NotificationIntent&)> received_;
  engine::SystemHandle delivery_;
};

}  // namespace os
