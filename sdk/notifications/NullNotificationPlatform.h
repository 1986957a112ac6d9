#pragma once
// NullNotificationPlatform: a notification platform that does nothing and knows no notification;
// one per run, made on first use. The module never installs it.

#include "sdk/notifications/INotificationPlatform.h"

namespace QuillmoorGames::WistaneModule {

class NullNotificationPlatform final : public INotificationPlatform {
 public:
  static NullNotificationPlatform& Instance();

  engine::Sink<void(int, const std::string&)> NotificationReceived() override { return received_; }
  engine::Sink<void(int, const std::string&)> NotificationClicked() override { return clicked_; }
  void CancelAllScheduledNotifications() override {}
  void ScheduleNotification(const Models::NotificationInfo&) override {}
  void CancelNotification(int) override {}
  bool ValidateNotification(int) override { return false; }
  void CancelAllDeliveredNotifications() override {}

 private:
  engine::Signal<void(int, const std::string&)> received_;
  engine::Signal<void(int, const std::string&)> clicked_;
};

}  // namespace QuillmoorGames::WistaneModule
