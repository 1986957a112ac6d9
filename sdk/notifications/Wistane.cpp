/*
 * Starts the local-notification module and passes calls and events between the game and the phone.
 * Initialize waits for the remote config module, then CheckPermission either fails the start,
 * waits for the user's answer or goes on to Continue, which makes the platform and loads the
 * store. The static calls that schedule or cancel do nothing until the module is ready. A tap
 * comes back from the platform, goes to the listeners and may be sent on as an analytics event.
 * Coroutines check the lifetime token after each wait before they touch the object.
 */
#include "sdk/notifications/Wistane.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/corvane/ICorvaneAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/module/WaitForModule.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/notifications/android/AndroidNotificationPlatform.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/storage/Kordin.h"

namespace QuillmoorGames::WistaneModule {

using Toskel::InitializationResult;

namespace {

// An event parameter from the tapped notification's JSON.
std::optional<OndrelModule::ParameterValue> ParameterFrom(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) return value.get<double>();
  if (value.is_null()) return std::nullopt;
  return value.dump();
}

}  // namespace

// Has to be called before CheckPermission runs; with no service by then the start fails with
// NoService.
void Wistane::SetPermissionService(std::shared_ptr<INotificationPermissionService> service) {
  Instance().permissions_ = std::move(service);
}

// The object offers itself as a push token source as soon as it exists, before Initialize.
Wistane::Wistane() { OndrelModule::PushTokenSource::Offer(*this); }

void Wistane::Initialize(SetResult setResult) {
  // Kept in a member because the outcome is reported later, from the permission check or from
  // Continue.
  setResult_ = std::move(setResult);
  Toskel::WaitForModule(CavishModule::Cavish::Instance(), "Wistane", *logger_,
                        lifetime().Guard([this](InitializationResult) { CheckPermission(); }));
}

// Runs at the start and again when WaitForPendingRequest sees an answer, so an answer to an
// earlier prompt is judged by the same switch.
void Wistane::CheckPermission() {
  if (!permissions_) {
    logger_->Error("There is no notification service on this device");
    SetFailureReason(Toskel::FailureReason::NoService);
    setResult_(InitializationResult::FailedToInitialize);
    return;
  }
  switch (permissions_->Status()) {
    case PermissionStatus::NotRequested:
      Toskel::Coroutines::Extensions::Start(RequestPermission());
      return;
    case PermissionStatus::Allowed:
      Continue();
      return;
    case PermissionStatus::RequestPending:
      // Asked before this start and not answered yet: the answer decides, once it comes.
      Toskel::Coroutines::Extensions::Start(WaitForPendingRequest());
      return;
    case PermissionStatus::Denied:
    case PermissionStatus::DeniedDontAskAgain:
    case PermissionStatus::NotificationsBlockedForApp:
      break;
  }
  // Reached for the three refusals, and for a status outside the list, since the switch has no
  // default.
  SetFailureReason(Toskel::FailureReason::Disabled);
  setResult_(InitializationResult::FailedToInitialize);
}

// Measures real seconds from startedAt and expires once the bound is reached, not only when it is
// passed. The bound is read on each call, from the config or else from a default WistaneConfig.
// Callers leave their loop on true, so a wait warns once.
bool Wistane::PermissionWaitExpired(double startedAt) {
  std::shared_ptr<WistaneConfig> config = Config();
  const double bound = config ? config->PermissionRequestTimeout : WistaneConfig{}.PermissionRequestTimeout;
  if (engine::Time::realSecondsSinceStart() - startedAt < bound) return false;
  logger_->WarnFormat("The notification permission got no answer within {0} seconds; the start goes on", bound);
  return true;
}

engine::Routine Wistane::RequestPermission() {
  // The token is copied into the coroutine before it first suspends, because the object may be
  // gone when it resumes and its members can't be read then.
  const engine::CancellationToken gone = lifetime().token();
  const auto startedAt = engine::DeviceTime::UtcNow();
  const double waitStarted = engine::Time::realSecondsSinceStart();
  std::shared_ptr<IPermissionRequest> request = permissions_->RequestPermission();
  // A null request ends the loop at once. An answer of any kind, a refusal included, or the
  // timeout leads on to Continue.
  while (request && request->Status() == PermissionStatus::RequestPending && !PermissionWaitExpired(waitStarted)) {
    auto nextFrame = engine::NextFrame();
    co_await nextFrame;
    if (gone.isCancellationRequested()) co_return;
  }
  logger_->DebugFormat("PermissionRequest: {0}", request ? request->Status() : PermissionStatus::NotRequested);
  // Covers the whole wait, so after a timeout it holds the time waited rather than the time of an
  // answer.
  userResponseDuration_ = std::chrono::duration<double>(engine::DeviceTime::UtcNow() - startedAt).count();
  Continue();
}

engine::Routine Wistane::WaitForPendingRequest() {
  const engine::CancellationToken gone = lifetime().token();
  const double waitStarted = engine::Time::realSecondsSinceStart();
  while (permissions_->Status() == PermissionStatus::RequestPending) {
    if (PermissionWaitExpired(waitStarted)) {
      // After a timeout the status is still pending, and CheckPermission would only start this
      // wait again; so the start goes on directly.
      Continue();
      co_return;
    }
    auto nextFrame = engine::NextFrame();
    co_await nextFrame;
    if (gone.isCancellationRequested()) co_return;
  }
  CheckPermission();
}

engine::Task<void> Wistane::Continue() {
  const engine::CancellationToken gone = lifetime().token();
  try {
    // The callbacks hold a plain this, and the platform is owned by this object. It exists before
    // the store is loaded, so platform_ being set does not mean the module is ready, and a tap can
    // arrive in between.
    platform_ = std::make_unique<Android::AndroidNotificationPlatform>(
        [this](int id, const std::string& data) { OnNotificationClicked(id, data); },
        [this](int id, const std::string& data) { OnNotificationReceived(id, data); });
    auto load = KordinModule::Kordin::PlayerPrefsAsync(std::string(StoreId), {}, /*autosave*/ true);
    std::shared_ptr<KordinModule::KordinPlayerPrefs> store = co_await load;
    if (gone.isCancellationRequested()) co_return;
    store_ = std::move(store);
  } catch (const std::exception& error) {
    // The load may fail after the object is gone, so this check comes before the logger and the
    // result callback are used.
    if (gone.isCancellationRequested()) co_return;
    logger_->Error("Notification platform or store failed: " + std::string(error.what()));
    setResult_(InitializationResult::FailedToInitialize);
    co_return;
  }
  // Success is reported through the main-thread dispatcher, not from wherever the load resumed,
  // and the guard covers the time it spends in the queue.
  Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue(
      std::function<void()>(lifetime().Guard([this] { setResult_(InitializationResult::Initialized); })));
}

std::shared_ptr<Builder::INotificationBuilder> Wistane::GetBuilder() {
  return std::make_shared<Builder::ConcreteNotificationBuilder>();
}

void Wistane::ScheduleNotification(const Models::NotificationInfo& notification) {
  Wistane& module = Instance();
  if (!module.Ready() || !module.platform_) return;
  // The old notification with this id is cancelled before the new one is scheduled; the other way
  // round would cancel the new one.
  if (notification.OverrideIfExists) CancelNotification(notification.Id);
  const Models::NotificationInfo copy = notification;
  module.platform_->ScheduleNotification(copy);
  module.logger_->DebugFormat("Scheduled Notification ID: {0}", notification.Id);
}

void Wistane::CancelNotification(int id) {
  Wistane& module = Instance();
  if (!module.Ready() || !module.platform_) return;
  module.platform_->CancelNotification(id);
  module.logger_->DebugFormat("Canceled Notification ID: {0}", id);
}

void Wistane::CancelAllScheduledNotifications() {
  Wistane& module = Instance();
  if (!module.Ready() || !module.platform_) return;
  module.platform_->CancelAllScheduledNotifications();
  module.logger_->Debug("All scheduled notifications are canceled.");
}

void Wistane::CancelAllDisplayedNotifications() {
  Wistane& module = Instance();
  if (!module.Ready() || !module.platform_) return;
  module.platform_->CancelAllDeliveredNotifications();
  module.logger_->Debug("All displayed notifications are canceled.");
}

bool Wistane::ValidateNotification(int id) {
  Wistane& module = Instance();
  // Asks as soon as a platform exists, without waiting for the module to be ready, and is false
  // before that.
  return module.platform_ && module.platform_->ValidateNotification(id);
}

bool Wistane::IsNotificationTimeInvalid(Models::DateTime target) {
  std::shared_ptr<WistaneConfig> config = Config();
  const WistaneConfig defaults;
  const WistaneConfig& window = config ? *config : defaults;
  const bool past = Models::LocalNow().ticks - target.ticks > 0;
  const double hour = Models::HourOfDay(target);
  return past && (hour < window.timeRangeStart || hour > window.timeRangeEnd);
}

engine::Sink<void(int, const std::string&)> Wistane::NotificationClicked() { return Instance().clicked_; }
engine::Sink<void(int, const std::string&)> Wistane::NotificationReceived() { return Instance().received_; }
INotificationPlatform* Wistane::Platform() { return Instance().platform_.get(); }

std::vector<Models::ScheduledNotification> Wistane::ScheduledNotifications() {
  Wistane& module = Instance();
  // The list is read from the store once and then kept in memory. The empty answer given before
  // the store is loaded is not kept, so a later call still reads the saved list.
  if (!module.scheduled_) {
    // Until the store is loaded there is nothing to read; the list is taken from it once it is.
    if (!module.store_) return {};
    module.scheduled_ =
        module.store_->Get<std::vector<Models::ScheduledNotification>>(std::string(ScheduledNotificationsKey), {});
  }
  return *module.scheduled_;
}

void Wistane::SetScheduledNotifications(std::vector<Models::ScheduledNotification> notifications) {
  Wistane& module = Instance();
  // Replaces the list in memory at once, but it is written only if the store is already loaded.
  module.scheduled_ = std::move(notifications);
  SaveNotifications();
}

void Wistane::SaveNotifications() {
  Wistane& module = Instance();
  if (!module.store_) return;
  // Goes through ScheduledNotifications, which loads the saved list if none is in memory, so an
  // early save writes that list back instead of an empty one.
  module.store_->Set(std::string(ScheduledNotificationsKey), ScheduledNotifications());
}

void Wistane::OnNotificationClicked(int id, const std::string& data) {
  logger_->DebugFormat("{0} ID: {1}; Data: {2}", "OnNotificationClicked", id, data);
  // Listeners hear of each tap first, before the data is parsed, so they are served even when it
  // is empty or not JSON.
  clicked_.Emit(id, data);
  if (data.empty()) return;
  try {
    const nlohmann::json event = nlohmann::json::parse(data);
    if (!event.is_object()) return;
    const auto name = event.find("Name");
    if (name == event.end() || !name->is_string() || name->get<std::string>().empty()) return;
    const std::string eventName = name->get<std::string>();
    OndrelModule::EventParameters parameters;
    if (const auto given = event.find("Parameters"); given != event.end() && given->is_object()) {
      for (const auto& [key, value] : given->items()) {
        // With "Parameters" of {"level": 3, "note": null}, level is sent as 3 and note is left
        // out.
        if (auto parameter = ParameterFrom(value)) parameters.emplace(key, std::move(*parameter));
      }
    }
    // Without parameters the services get a null pointer, not an empty map.
    const OndrelModule::EventParameters* sent = parameters.empty() ? nullptr : &parameters;
    using namespace OndrelModule::Services;
    std::shared_ptr<OndrelModule::OndrelConfig> catalogue = OndrelModule::Ondrel::Config();
    // The catalogue decides only about the Adjust service. An event it doesn't list is logged as
    // an error, but Firebase and Corvane are still tried below.
    if (catalogue && catalogue->events.contains(eventName)) {
      if (auto* attribution = OndrelModule::Ondrel::ServiceToSend<Adjust::IAdjustAnalyticsService>(*logger_, eventName)) {
        attribution->SendCustom(eventName, sent);
      }
    } else {
      logger_->Error(eventName + " doesn't exist in OndrelEvents.");
    }
    if (auto* firebase = OndrelModule::Ondrel::ServiceToSend<Firebase::IFirebaseAnalyticsService>(*logger_, eventName)) {
      firebase->SendCustom(eventName, sent);
    }
    if (auto* corvane = OndrelModule::Ondrel::ServiceToSend<Corvane::ICorvaneAnalyticsService>(*logger_, eventName)) {
      corvane->SendCustom(eventName, sent);
    }
  } catch (const std::exception& error) {
    // Data that is not JSON, or a service that throws, is only logged, and the tapped notification
    // is still taken off the display below.
    logger_->Error(error.what());
    logger_->Error(engine::DescribeException(std::current_exception()));
  }
  if (!Ready()) return;
  // Removing one displayed notification is not part of INotificationPlatform, so the cast asks
  // whether this platform offers it and skips the step if not.
  if (auto* android = dynamic_cast<IAndroidNotificationPlatformExtensions*>(platform_.get())) {
    android->CancelDisplayedNotification(id);
  }
}

void Wistane::OnNotificationReceived(int id, const std::string& data) {
  logger_->DebugFormat("{0} ID: {1}; Data: {2}", "OnNotificationReceived", id, data);
  received_.Emit(id, data);
}

void WistaneDebugger::InitializeOptionalParameters() {
  AddOptionalButton(
      "LogScheduledNotifications",
      [] {
        // Works on a copy of the list, which is empty until the store is loaded or a list is set.
        const std::vector<Models::ScheduledNotification> list = Wistane::ScheduledNotifications();
        Utilities::ILog& logger = Wistane::Instance().Logger();
        logger.DebugFormat("Scheduled Notifications Count: {0}", list.size());
        for (const Models::ScheduledNotification& entry : list) logger.Debug(entry.ToString());
      },
      0);
  AddOptionalButton("ValidateNotifications", [] {}, 0);
  AddOptionalButton("CancelAllScheduledNotifications", [] { Wistane::CancelAllScheduledNotifications(); }, 0);
}

}  // namespace QuillmoorGames::WistaneModule
