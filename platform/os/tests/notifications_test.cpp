/*
 * Runs the notification service against a phone whose clock the tests move by hand and whose data
 * lives in a temporary folder. A test schedules through NotificationService, advances the clock
 * and runs a frame, as due notifications are delivered while a frame runs. PhoneNotifications
 * plays the user's part: it sets the permission, answers the prompt and taps. Making a second
 * engine on the same folder stands for the next run of the game.
 */
#include "platform/os/Notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace os {
namespace {

class PhoneNotificationsTest : public ::testing::Test {
 protected:
  PhoneNotificationsTest() {
    // A writable array, because mkdtemp puts the unique name into it in place.
    char pattern[] = "/tmp/notifications_test_XXXXXX";
    folder = mkdtemp(pattern);
    Make();
  }
  ~PhoneNotificationsTest() override {
    engine.reset();
    std::filesystem::remove_all(folder);
  }
  void Make() {
    // The old engine goes before the new one is built, so two never live side by side and the new
    // one finds what the old one left in the folder. The channel and the service are set up anew
    // for each engine.
    engine.reset();
    engine::ApplicationSettings settings;
    settings.dataPath = folder;
    engine = std::make_unique<engine::Engine>(settings);
    engine->SetClock(&clock);
    NotificationService::RegisterNotificationChannel({"game", "Game", "Local", 3});
    NotificationService::Initialize();
  }
  // The delay counts from the manual clock's local time, so zero minutes means due in the next
  // frame.
  Notification Due(std::chrono::minutes in, std::string data) {
    Notification notification;
    notification.Title = "Come back";
    notification.FireTime = clock.LocalNow() + in;
    notification.IntentData = std::move(data);
    return notification;
  }

  engine::LogCapture log;
  // Declared before the engine, which keeps a pointer to it, so the clock outlives the engine.
  engine::ManualDeviceClock clock{engine::ManualDeviceClock::TimePoint{std::chrono::hours(24 * 365 * 50)},
                                  std::chrono::minutes(120)};
  std::string folder;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(PhoneNotificationsTest, DueNotificationsShowOnTheDeviceClockAndRepeat) {
  PhoneNotifications::Current().SetPermission(NotificationPermission::Allowed);
  std::vector<int> arrived;
  engine::ScopedConnection spy =
      NotificationService::NotificationReceived().Connect([&](const NotificationIntent& intent) { arrived.push_back(intent.Id); });
  Notification daily = Due(std::chrono::minutes(10), "daily");
  daily.RepeatInterval = std::chrono::hours(24);
  NotificationService::SendNotificationWithExplicitID(daily, "game", 1);
  NotificationService::SendNotificationWithExplicitID(Due(std::chrono::minutes(30), "once"), "game", 2);
  // Nobody registered this channel, so the notification is dropped: it never arrives, though it
  // would be due first, and its status stays Unknown.
  NotificationService::SendNotificationWithExplicitID(Due(std::chrono::minutes(1), "lost"), "no channel", 3);
  engine->RunFrame(0.1);
  EXPECT_TRUE(arrived.empty());
  // At 15 minutes only the daily one (10) is due; 20 minutes later, at 35, the single one (30)
  // follows. The daily one is next due after 24 hours and 10 minutes, so it does not arrive twice.
  clock.Advance(std::chrono::minutes(15));
  engine->RunFrame(0.1);
  EXPECT_EQ(arrived, std::vector<int>{1});
  EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(1), NotificationStatus::Scheduled) << "repeats";
  clock.Advance(std::chrono::minutes(20));
  engine->RunFrame(0.1);
  EXPECT_EQ(arrived, (std::vector<int>{1, 2}));
  EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(2), NotificationStatus::Delivered);
  EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(3), NotificationStatus::Unknown);
}

TEST_F(PhoneNotificationsTest, ATapLeavesTheGameAndComesBackWithTheIntent) {
  PhoneNotifications& phone = PhoneNotifications::Current();
  phone.SetPermission(NotificationPermission::Allowed);
  NotificationService::SendNotificationWithExplicitID(Due(std::chrono::minutes(0), "{\"Name\":\"x\"}"), "game", 5);
  // The notification has to be showing before it can be tapped, and this frame shows it.
  engine->RunFrame(0.1);
  std::vector<std::string> seen;
  engine::ScopedConnection pause = engine->applicationPauseChanged().Connect([&](bool paused) {
    const auto intent = NotificationService::GetLastNotificationIntent();
    seen.push_back(std::string(paused ? "paused" : "resumed") + (intent ? " with intent" : ""));
  });
  engine::ScopedConnection focus = engine->applicationFocusChanged().Connect(
      [&](bool focused) { seen.push_back(focused ? "focus back" : "focus lost"); });
  EXPECT_FALSE(NotificationService::GetLastNotificationIntent().has_value());
  // A tap on an id that is not showing is refused and raises no event, or the list below would
  // have more than four entries.
  EXPECT_FALSE(phone.Tap(6));
  ASSERT_TRUE(phone.Tap(5));
  // The intent is not there yet when the game pauses but is when it resumes, so a resume handler
  // can read it before focus is back.
  EXPECT_EQ(seen, (std::vector<std::string>{"focus lost", "paused", "resumed with intent", "focus back"}));
  EXPECT_EQ(NotificationService::GetLastNotificationIntent()->IntentData, "{\"Name\":\"x\"}");
}

TEST_F(PhoneNotificationsTest, ThePromptsAnswerIsKeptForTheNextRun) {
  PhoneNotifications& phone = PhoneNotifications::Current();
  EXPECT_EQ(NotificationService::PermissionStatus(), NotificationPermission::NotRequested);
  phone.SetPromptAnswer(NotificationPermission::Denied, 0.5);
  NotificationPermissionRequest request = NotificationService::RequestPermission();
  EXPECT_EQ(request.Status(), NotificationPermission::RequestPending);
  // Runs past the half second the prompt takes to answer, in steps of 0.1.
  engine->RunFor(0.6, 0.1);
  EXPECT_EQ(request.Status(), NotificationPermission::Denied);
  NotificationService::SendNotificationWithExplicitID(Due(std::chrono::minutes(1), ""), "game", 1);
  EXPECT_EQ(NotificationService::CheckScheduledNotificationStatus(1), NotificationStatus::Unknown) << "not allowed";

  Make();
  EXPECT_EQ(NotificationService::PermissionStatus(), NotificationPermission::Denied);
  EXPECT_EQ(NotificationService::RequestPermission().Status(), NotificationPermission::Denied) << "no second prompt";
  EXPECT_EQ(PhoneNotifications::Current().promptsShown(), 0);

  // The stored refusal would keep a new prompt from showing. With no answer set, the prompt stays
  // open and the request is still pending after 30 seconds.
  PhoneNotifications::Current().SetPermission(NotificationPermission::NotRequested);
  PhoneNotifications::Current().SetPromptAnswer(std::nullopt);
  NotificationPermissionRequest unanswered = NotificationService::RequestPermission();
  engine->RunFor(30, 1);
  EXPECT_EQ(unanswered.Status(), NotificationPermission::RequestPending);
}

}  // namespace
}  // namespace os
