#pragma once
// Wistane: the SDK module for local notifications. At its start it waits for remote settings (so
// its settings carry their remote values) and asks the operating system for the permission to
// post notifications; then it sets up the notification platform and its store, schedules,
// cancels and checks notifications, and turns taps on them into analytics events.
//
//   Wistane::SetPermissionService(phoneNotifications);   // the phone's notification service
//   Wistane::Instance().Initialize();                    // the start-up chain, after remote settings
//   Wistane::GetBuilder()->WithId(7).WithTitle("Back in action").WithDeliveryDelay(Models::Hours(20))->Build();
//
// Start (after the module base's gates; the settings say whether it needs the network):
//   - Warn "Cavish is required for Wistane. Will continue after Cavish initialization" while the
//     remote-settings module is not ready; the start goes on at its final state, whichever it is.
//   - without a permission service: FailedToInitialize with NoService;
//   - by the permission status: NotRequested shows the system prompt in a routine on
//     CoroutineManager and goes on whatever the user answers (Debug "PermissionRequest: {0}", the
//     time the user took is UserResponseDuration); Allowed goes on; Denied, DeniedDontAskAgain and
//     NotificationsBlockedForApp fail the start with Disabled; a request already pending is waited
//     for and then checked again. A prompt (or a pending request) that gets no answer within the
//     settings' PermissionRequestTimeout seconds of real time is a Warn, and the start goes on.
//   - going on makes the Android platform, loads the store "Wistane" on a worker and queues
//     Initialized on the main-thread dispatcher; what fails there is an Error and FailedToInitialize.
//
// Scheduling, cancelling and the clean-up after a tap need Initialized (before, they are ignored);
// a tap is turned into analytics whenever the platform reports it. Main thread.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"
#include "sdk/analytics/PushTokenSource.h"
#include "sdk/core/contracts/IUserResponseHandler.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/notifications/INotificationPlatform.h"
#include "sdk/notifications/NotificationPermission.h"
#include "sdk/notifications/WistaneConfig.h"
#include "sdk/notifications/builder/NotificationBuilder.h"
#include "sdk/notifications/models/ScheduledNotification.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::WistaneModule {

class WistaneDebugger;

class Wistane : public Toskel::Module<Wistane, WistaneConfig, WistaneDebugger>,
                public Toskel::IUserResponseHandler,
                public OndrelModule::IPushTokenSource {
 public:
  // Offers itself to the attribution service as the source of the push token.
  Wistane();

  static constexpr std::string_view StoreId = "Wistane";
  static constexpr std::string_view ScheduledNotificationsKey = "ScheduledNotifications";

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  // Seconds the user spent on the permission prompt.
  double UserResponseDuration() const override { return userResponseDuration_; }

  // The push token the attribution service sends when it is not empty; nothing sets it.
  static const std::string& DeviceToken() { return Instance().deviceToken_; }
  void WhenTokenKnown(std::function<void()> callback) override { WhenInitialized(std::move(callback)); }
  const std::string& PushToken() const override { return deviceToken_; }

  // The phone's notification permission; none: the device has no notifications.
  static void SetPermissionService(std::shared_ptr<INotificationPermissionService> service);

  // A builder over an empty record.
  static std::shared_ptr<Builder::INotificationBuilder> GetBuilder();
  // Nothing while the module is not ready. With OverrideIfExists the id is cancelled first; then
  // the platform schedules a copy, and Debug "Scheduled Notification ID: {0}" follows in any case.
  static void ScheduleNotification(const Models::NotificationInfo& notification);
  static void CancelNotification(int id);
  static void CancelAllScheduledNotifications();
  static void CancelAllDisplayedNotifications();
  // Whether the platform still has the id scheduled; false without a platform.
  static bool ValidateNotification(int id);
  // A past delivery time whose local hour lies outside the daily window of the settings.
  static bool IsNotificationTimeInvalid(Models::DateTime target);

  static engine::Sink<void(int, const std::string&)> NotificationClicked();
  static engine::Sink<void(int, const std::string&)> NotificationReceived();
  // The platform in use; none until the start has gone past the permission.
  static INotificationPlatform* Platform();

  // What was scheduled, read from the store on first use; setting it stores it.
  static std::vector<Models::ScheduledNotification> ScheduledNotifications();
  static void SetScheduledNotifications(std::vector<Models::ScheduledNotification> notifications);
  static void SaveNotifications();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void CheckPermission();
  engine::Routine RequestPermission();
  engine::Routine WaitForPendingRequest();
  engine::Task<void> Continue();
  void OnNotificationClicked(int id, const std::string& data);
  void OnNotificationReceived(int id, const std::string& data);
  bool PermissionWaitExpired(double startedAt);

  SetResult setResult_;
  std::shared_ptr<INotificationPermissionService> permissions_;
  std::unique_ptr<INotificationPlatform> platform_;
  std::shared_ptr<KordinModule::KordinPlayerPrefs> store_;
  std::optional<std::vector<Models::ScheduledNotification>> scheduled_;
  engine::Signal<void(int, const std::string&)> clicked_;
  engine::Signal<void(int, const std::string&)> received_;
  std::string deviceToken_;
  double userResponseDuration_ = 0;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Wistane");
};

// The module's page on the debug options panel: the base's options and three buttons.
class WistaneDebugger : public Toskel::ModuleDebugger<WistaneDebugger, Wistane, WistaneConfig> {
 protected:
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::WistaneModule
