#pragma once
// Wistane: the SDK module for local notifications. At its start it waits for remote settings (so
// its settings carry their remote values) and asks the operating system for the permission to
// post notifications; later it schedules, cancels and checks notifications and turns taps on them
// into analytics events.
//
//   Wistane::SetPermissionService(phoneNotifications);   // the phone's notification service
//   Wistane::Instance().Initialize();                    // the start-up chain, after remote settings
//   Wistane::Instance().WhenReady([](InitializationResult) { ... });
//
// Start (after the module base's gates; the settings say whether it needs the network):
//   - Warn "Cavish is required for Wistane. Will continue after Cavish initialization" while the
//     remote-settings module is not ready; the start goes on at its final state, whichever it is.
//   - without a permission service: FailedToInitialize with NoService;
//   - by the permission status: NotRequested shows the system prompt in a routine on
//     CoroutineManager and goes on whatever the user answers (Debug "PermissionRequest: {0}", the
//     time the user took is UserResponseDuration); Allowed goes on; Denied, DeniedDontAskAgain and
//     NotificationsBlockedForApp fail the start with Disabled; a request already pending is waited
//     for and then checked again.
//   - going on queues Initialized on the main-thread dispatcher.
// Main thread.

#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "sdk/core/contracts/IUserResponseHandler.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/notifications/NotificationPermission.h"
#include "sdk/notifications/WistaneConfig.h"

namespace QuillmoorGames::WistaneModule {

class WistaneDebugger;

class Wistane : public Toskel::Module<Wistane, WistaneConfig, WistaneDebugger>, public Toskel::IUserResponseHandler {
 public:
  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  // Seconds the user spent on the permission prompt.
  double UserResponseDuration() const override { return userResponseDuration_; }

  // The push token the attribution service sends when it is not empty; nothing sets it.
  static const std::string& DeviceToken() { return Instance().deviceToken_; }

  // The phone's notification permission; none: the device has no notifications.
  static void SetPermissionService(std::shared_ptr<INotificationPermissionService> service);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void CheckPermission();
  engine::Routine RequestPermission();
  engine::Routine WaitForPendingRequest();
  void Continue();

  SetResult setResult_;
  std::shared_ptr<INotificationPermissionService> permissions_;
  std::string deviceToken_;
  double userResponseDuration_ = 0;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Wistane");
};

// The module's page on the debug options panel: the base's options.
class WistaneDebugger : public Toskel::ModuleDebugger<WistaneDebugger, Wistane, WistaneConfig> {
 protected:
  void InitializeOptionalParameters() override {}
};

}  // namespace QuillmoorGames::WistaneModule
