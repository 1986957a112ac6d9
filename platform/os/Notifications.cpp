// The phone stand-in's local notifications: permission and prompt, delivery on the device clock, taps.

#include "platform/os/Notifications.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/async/Task.h"

namespace os {
namespace {

constexpr const char* kTag = "OS";
constexpr const char* kPermissionFile = "os/notification_permission";

void Log(const std::string& call) { engine::Log::Info(kTag, call); }

// Gives an empty path when the engine has no data folder; reading and keeping the permission then
// both do nothing.
std::filesystem::path PermissionPath() {
  const std::string& folder = engine::Application::dataPath();
  return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kPermissionFile;
}

std::optional<NotificationPermission> ReadKeptPermission() {
  const std::filesystem::path path = PermissionPath();
  if (path.empty()) return std::nullopt;
  std::ifstream file(path);
  int value = -1;
  // A missing file or one that does not start with a number counts as never asked, without a
  // warning; only a number that is out of place gets one.
  if (!(file >> value)) return std::nullopt;
  // RequestPending is refused although it lies within the range: a newly started engine has no
  // open prompt that could ever answer it.
  if (value < 0 || value > static_cast<int>(NotificationPermission::NotificationsBlockedForApp) ||
      value == static_cast<int>(NotificationPermission::RequestPending)) {
    engine::Log::Warning(kTag, "The kept notification permission in " + path.string() + " is damaged; not requested");
    return std::nullopt;
  }
  return static_cast<NotificationPermission>(value);
}

std::string Describe(int id, const std::string& channel, const Notification& notification) {
  return std::to_string(id) + " on \"" + channel + "\": \"" + notification.Title + "\", \"" + notification.Text +
         "\", data \"" + notification.IntentData + "\"";
}

}  // namespace

std::string_view ToString(NotificationPermission permission) {
  switch (permission) {
    case NotificationPermission::NotRequested: return "NotRequested";
    case NotificationPermission::Allowed: return "Allowed";
    case NotificationPermission::Denied: return "Denied";
    case NotificationPermission::DeniedDontAskAgain: return "DeniedDontAskAgain";
    case NotificationPermission::RequestPending: return "RequestPending";
    case NotificationPermission::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
  }
  return "?";
}

// The prompt of one request; the request reads the phone's answer once it came.
struct NotificationPermissionRequest::Prompt {
  bool answered = false;
  NotificationPermission answer = NotificationPermission::RequestPending;
};

NotificationPermission NotificationPermissionRequest::Status() const {
  // A request that opened no prompt follows the phone's current permission. One that did reports
  // its own prompt's answer, which stays the same even if the permission is changed afterwards.
  if (!prompt_) return PhoneNotifications::Current().permission();
  return prompt_->answered ? prompt_->answer : NotificationPermission::RequestPending;
}

PhoneNotifications& PhoneNotifications::Current() { return engine::EngineLocal<PhoneNotifications>::Get(); }

PhoneNotifications::PhoneNotifications(engine::Engine& engine) : engine_(&engine) {
  // The member is set directly instead of through SetPermission, which would write the value just
  // read back to the file.
  if (auto kept = ReadKeptPermission()) permission_ = *kept;
  delivery_ = engine.AddSystem(engine::FrameStage::Update, -1, [this] { DeliverDue(); });
}

void PhoneNotifications::SetPermission(NotificationPermission permission) {
  permission_ = permission;
  Keep();
}

// This affects prompts opened from now on. One already showing copied its answer and delay when it
// opened, and with no answer set a prompt stays pending.
void PhoneNotifications::SetPromptAnswer(std::optional<NotificationPermission> answer, double delaySeconds) {
  promptAnswer_ = answer;
  promptDelay_ = delaySeconds;
}

void PhoneNotifications::Keep() const {
  const std::filesystem::path path = PermissionPath();
  // A pending request is not a decision, so the file keeps the last settled value while a prompt
  // is up.
  if (path.empty() || permission_ == NotificationPermission::RequestPending) return;
  std::error_code error;
  // An error here needs no handling of its own: the file then fails to open, the write fails, and
  // the check below logs the warning.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::trunc);
  file << static_cast<int>(permission_) << '\n';
  if (!file) engine::Log::Warning(kTag, "The notification permission could not be kept in " + path.string());
}

std::vector<PhoneNotifications::Entry> PhoneNotifications::scheduled() const {
  std::vector<Entry> entries;
  for (const auto& [id, entry] : scheduled_) entries.push_back(entry);
  return entries;
}

std::vector<PhoneNotifications::Entry> PhoneNotifications::shown() const {
  std::vector<Entry> entries;
  for (const auto& [id, entry] : shown_) entries.push_back(entry);
  return entries;
}

// Runs in each Update and works in two passes: the first takes what is due out of the schedule or
// moves it on, the second shows it and raises the callback. Handlers may send or cancel
// notifications, which changes scheduled_, so none is called while that map is being walked.
// Notifications due in the same frame show in order of id, not of FireTime.
void PhoneNotifications::DeliverDue() {
  if (scheduled_.empty()) return;
  const auto now = engine_->clock().LocalNow();
  std::vector<Entry> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->second.Notification.FireTime > now) {
      ++it;
      continue;
    }
    // The copy is taken before a repeat moves FireTime, so the shown entry keeps the time it was
    // due.
    due.push_back(it->second);
    Entry& entry = it->second;
    const auto& repeat = entry.Notification.RepeatInterval;
    // An interval of zero or less is treated as no repeat, since the loop below would never get
    // past now with it. Missed repeats collapse into one: due at 10:00, hourly, and seen at 12:30,
    // it shows once and is next due at 13:00.
    if (repeat && repeat->count() > 0) {
      while (entry.Notification.FireTime <= now) entry.Notification.FireTime += *repeat;
      ++it;
    } else {
      it = scheduled_.erase(it);
    }
  }
  for (const Entry& entry : due) {
    // The entry goes into shown_ before the callback, so a handler can already cancel it there or
    // find its status.
    shown_[entry.Id] = entry;
    Log("Notification " + Describe(entry.Id, entry.Channel, entry.Notification) + " shows");
    received_.Emit(NotificationIntent{entry.Id, entry.Channel, entry.Notification.IntentData});
  }
}

bool PhoneNotifications::Tap(int id) {
  auto found = shown_.find(id);
  if (found == shown_.end()) return false;
  // A copy is needed because the erase below invalidates the iterator, and the entry is still used
  // for the intent. Without ShouldAutoCancel the notification stays shown and can be tapped again.
  const Entry entry = found->second;
  if (entry.Notification.ShouldAutoCancel) shown_.erase(found);
  Log("Notification " + std::to_string(id) + " tapped");
  // The user leaves the game for the notification shade and comes back through the notification.
  engine_->SetApplicationFocused(false);
  engine_->SetApplicationPaused(true);
  // The intent is set before the app resumes, so code that reacts to the resume or the regained
  // focus already reads this tap from GetLastNotificationIntent.
  lastIntent_ = NotificationIntent{entry.Id, entry.Channel, entry.Notification.IntentData};
  engine_->SetApplicationPaused(false);
  engine_->SetApplicationFocused(true);
  return true;
}

NotificationPermission NotificationService::PermissionStatus() {
  const NotificationPermission permission = PhoneNotifications::Current().permission();
  Log("NotificationService.PermissionStatus -> " + std::string(ToString(permission)));
  return permission;
}

// An answered permission gives a request without a prompt, whose Status is that permission.
// Otherwise the first call opens the prompt and later calls join it, so two requests in a row
// raise promptsShown by one and both get the same answer.
NotificationPermissionRequest NotificationService::RequestPermission() {
  PhoneNotifications& phone = PhoneNotifications::Current();
  NotificationPermissionRequest request;
  if (phone.permission_ != NotificationPermission::NotRequested &&
      phone.permission_ != NotificationPermission::RequestPending) {
    Log("NotificationService.RequestPermission() -> " + std::string(ToString(phone.permission_)) + ", no prompt");
    return request;
  }
  if (!phone.prompt_) {
    phone.prompt_ = std::make_shared<NotificationPermissionRequest::Prompt>();
    ++phone.promptsShown_;
    // Set directly, as SetPermission would be for a settled answer; PermissionStatus reports
    // RequestPending from here until the answer comes.
    phone.permission_ = NotificationPermission::RequestPending;
    Log("NotificationService.RequestPermission(): the system prompt shows");
    if (phone.promptAnswer_) {
      std::weak_ptr<NotificationPermissionRequest::Prompt> prompt = phone.prompt_;
      engine::Delay(phone.promptDelay_).ContinueWith([prompt, &phone, answer = *phone.promptAnswer_](const auto&) {
        auto open = prompt.lock();
        // The answer applies only while this same prompt is still the open one.
        if (!open || phone.prompt_ != open) return;
        // The prompt is closed before the permission is stored, so by the time the answer is
        // logged the waiting requests and PermissionStatus agree.
        open->answered = true;
        open->answer = answer;
        phone.prompt_.reset();
        phone.SetPermission(answer);
        Log("The user answered the notification prompt: " + std::string(ToString(answer)));
      });
    }
  } else {
    Log("NotificationService.RequestPermission(): the system prompt is up already");
  }
  request.prompt_ = phone.prompt_;
  return request;
}

void NotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  Log("NotificationService.RegisterNotificationChannel(\"" + channel.Id + "\", \"" + channel.Name + "\", \"" +
      channel.Description + "\", " + std::to_string(channel.Importance) + ")");
  // Registering an id again replaces the channel; notifications refer to it by id alone and are
  // not touched.
  PhoneNotifications::Current().channels_[channel.Id] = channel;
}

void NotificationService::Initialize() {
  Log("NotificationService.Initialize()");
  PhoneNotifications::Current().initialized_ = true;
}

void NotificationService::SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId,
                                                         int id) {
  PhoneNotifications& phone = PhoneNotifications::Current();
  Log("NotificationService.SendNotificationWithExplicitID(" + Describe(id, channelId, notification) + ")");
  // The three checks come before any change, so a dropped send leaves an earlier notification with
  // the same id as it was, scheduled or shown.
  if (!phone.initialized_) return Log("Notification " + std::to_string(id) + " dropped: the service is not initialized");
  if (!phone.channels_.contains(channelId)) {
    return Log("Notification " + std::to_string(id) + " dropped: no channel \"" + channelId + "\"");
  }
  if (phone.permission_ != NotificationPermission::Allowed) {
    return Log("Notification " + std::to_string(id) + " dropped: notifications are not allowed");
  }
  // The shown one is removed at once, even if the new one is due much later. A FireTime already
  // past is accepted and delivered at the next Update.
  phone.shown_.erase(id);
  phone.scheduled_[id] = PhoneNotifications::Entry{id, channelId, notification};
}

NotificationStatus NotificationService::CheckScheduledNotificationStatus(int id) {
  PhoneNotifications& phone = PhoneNotifications::Current();
  // The schedule is looked at first, so a repeating notification that has already shown still
  // reports Scheduled, because its next round is waiting. After it is cancelled there, the same id
  // reports Delivered while it is shown.
  const NotificationStatus status = phone.scheduled_.contains(id) ? NotificationStatus::Scheduled
                                    : phone.shown_.contains(id)   ? NotificationStatus::Delivered
                                                                  : NotificationStatus::Unknown;
  Log("NotificationService.CheckScheduledNotificationStatus(" + std::to_string(id) + ") -> " +
      std::to_string(static_cast<int>(status)));
  return status;
}

// Only the schedule is changed: a repeat stops, but one already shown stays until it is cancelled
// as displayed. An unknown id does nothing.
void NotificationService::CancelScheduledNotification(int id) {
  Log("NotificationService.CancelScheduledNotification(" + std::to_string(id) + ")");
  PhoneNotifications::Current().scheduled_.erase(id);
}

void NotificationService::CancelAllScheduledNotifications() {
  Log("NotificationService.CancelAllScheduledNotifications()");
  PhoneNotifications::Current().scheduled_.clear();
}

void NotificationService::CancelDisplayedNotification(int id) {
  Log("NotificationService.CancelDisplayedNotification(" + std::to_string(id) + ")");
  PhoneNotifications::Current().shown_.erase(id);
}

void NotificationService::CancelAllDisplayedNotifications() {
  Log("NotificationService.CancelAllDisplayedNotifications()");
  PhoneNotifications::Current().shown_.clear();
}

std::optional<NotificationIntent> NotificationService::GetLastNotificationIntent() {
  const std::optional<NotificationIntent>& intent = PhoneNotifications::Current().lastIntent_;
  Log("NotificationService.GetLastNotificationIntent() -> " +
      (intent ? std::to_string(intent->Id) + ", data \"" + intent->IntentData + "\"" : std::string("none")));
  // Reading does not clear the intent, so a caller that polls gets the same tap again and must
  // itself remember which one it has handled.
  return intent;
}

engine::Sink<void(const NotificationIntent&)> NotificationService::NotificationReceived() {
  return PhoneNotifications::Current().received_;
}

}  // namespace os
