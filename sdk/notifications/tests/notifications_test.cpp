/*
 * Drives the notification module from its start through scheduling to taps, against a simulated
 * phone, a test clock and the Android permission service. Start brings remote settings to a final
 * state and then runs frames and workers until the module has one too; after that the builders
 * schedule, and the tests compare the phone's entries with the module's own list and its log. For
 * taps, three probes registered as analytics services write into one shared record, which shows
 * what was sent and in what order. The phone's permission and the stored list last across NextRun,
 * and the tests of a later start rest on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/StoredPreferences.h"
#include "platform/os/Notifications.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/tests/SilentAdjustAnalytics.h"
#include "sdk/analytics/tests/SilentCorvaneAnalytics.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/notifications/android/AndroidNotificationPermission.h"
#include "sdk/notifications/tests/ReadyRemoteSettings.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"

namespace QuillmoorGames::WistaneModule {
namespace {

using namespace Toskel::testing;
using Models::Hours;
using Models::MakeDateTime;
using Models::Minutes;
using Models::NotificationInfo;
using Models::ScheduledNotification;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using Texts = std::vector<std::string>;

// The three vendor services a tap reaches, recording what they were sent.
struct Sent {
  // One line per custom event, in the order of arrival: the service's label, then the event name.
  Texts events;
};
class ProbeAttribution final : public OndrelModule::testing::SilentAdjustAnalytics {
 public:
  explicit ProbeAttribution(std::shared_ptr<Sent> sent) : sent_(std::move(sent)) {}
  // Unlike the other two probes, this one also notes whether parameters came along, so
  // "attribution comeback_open with parameters" proves that the pointer was not null.
  void SendCustom(std::string_view name, const OndrelModule::EventParameters* parameters) override {
    sent_->events.push_back("attribution " + std::string(name) + (parameters ? " with parameters" : ""));
  }

 private:
  std::shared_ptr<Sent> sent_;
};
class ProbeFirebase final : public OndrelModule::testing::SilentFirebaseAnalytics {
 public:
  explicit ProbeFirebase(std::shared_ptr<Sent> sent) : sent_(std::move(sent)) {}
  void SendCustom(std::string_view name, const OndrelModule::EventParameters*) override {
    sent_->events.push_back("firebase " + std::string(name));
  }

 private:
  std::shared_ptr<Sent> sent_;
};
class ProbeCorvane final : public OndrelModule::testing::SilentCorvaneAnalytics {
 public:
  explicit ProbeCorvane(std::shared_ptr<Sent> sent) : sent_(std::move(sent)) {}
  void SendCustom(std::string_view name, const OndrelModule::EventParameters*) override {
    sent_->events.push_back("engine vendor " + std::string(name));
  }

 private:
  std::shared_ptr<Sent> sent_;
};

class Notifications : public ShippedContentFixture {
 protected:
  Notifications() {
    Toskel::Managers::PauseStateManager::Inject();  // as the first scene's load-time hook does
    // With this service in place the permission comes from the simulated phone, so tests steer it
    // through phone.SetPermission and phone.SetPromptAnswer.
    Wistane::SetPermissionService(std::make_shared<Android::AndroidNotificationPermission>());
    // 12:00 local time on the test clock's day.
    clock.Set(Models::ToTimePoint(MakeDateTime(2020, 6, 15, 12, 0)));
  }

  os::PhoneNotifications& phone = os::PhoneNotifications::Current();

  std::vector<Line> Lines() const { return LinesOf(capture, "Wistane"); }
  // Starts the module with remote settings done and runs until it has a final state.
  R Start() {
    // The module waits for remote settings, so they have to be final or the loop below would use
    // up its frames without a result.
    FinishRemoteSettings(false);
    Wistane::Instance().Initialize();
    // The bound keeps a start that never ends from hanging the test; it still has to leave room
    // for the two-second prompt answer used below. When it runs out, the state returned is not a
    // final one and the caller's check fails.
    for (int frame = 0; frame < 400 && !IsFinal(Wistane::Instance().State().Value()); ++frame) {
      // Part of the start runs on a worker; waiting here lets the next frame pick up its result
      // instead of racing it.
      engine::Tasks::WaitForWorkers();
      RunFrame();
    }
    return Wistane::Instance().State().Value();
  }
  void NextRun() {
    // The reset stands for a new process, so what the fixture's constructor set up for the module
    // has to be set up again. The clock is not set again, and the phone's permission stays as it
    // was.
    FreshState::Reset();
    Toskel::Managers::PauseStateManager::Inject();
    Wistane::SetPermissionService(std::make_shared<Android::AndroidNotificationPermission>());
  }
  std::vector<int> ScheduledIds() const {
    std::vector<int> ids;
    for (const auto& entry : Wistane::ScheduledNotifications()) ids.push_back(entry.Id);
    return ids;
  }
};

TEST_F(Notifications, BuildersSetTheRecordAndADelayBeatsADate) {
  phone.SetPermission(os::NotificationPermission::Allowed);
  ASSERT_EQ(Start(), R::Initialized);
  // Start has run frames since the constructor set the clock. Setting it back to 12:00 makes the
  // two-hour delay below end at exactly 14:00:00.
  clock.Set(Models::ToTimePoint(MakeDateTime(2020, 6, 15, 12, 0)));
  Wistane::GetBuilder()->WithId(3).WithTitle("Back").WithBody("Your rifle waits").WithExtraData("x")
      .WithDeliveryDate(MakeDateTime(2020, 6, 16, 9, 0))->Build();
  Wistane::GetBuilder()->WithId(4).WithDeliveryDate(MakeDateTime(2020, 6, 16, 9, 0));  // not built: nothing
  auto delayed = Wistane::GetBuilder();
  delayed->WithId(5).WithDeliveryDate(MakeDateTime(2030, 1, 1, 9, 0));
  // The delay is set after the date of 2030 and still decides: 12:00 plus 2 hours gives 14:00 on
  // the same day. Repeat is what makes this entry's Repeating flag true in the list.
  delayed->WithDeliveryDelay(Hours(2))->AutoCancel(true).Repeat(Hours(24)).Build();
  Wistane::GetBuilder()->WithId(6).Build();  // neither date nor delay: year 1

  const std::vector<os::PhoneNotifications::Entry> scheduled = phone.scheduled();
  // Four builders, two entries: 4 was never built, and 6 was refused for its year 1 date.
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].Id, 3);
  EXPECT_EQ(scheduled[0].Notification.Title, "Back");
  EXPECT_EQ(scheduled[0].Notification.Text, "Your rifle waits");
  EXPECT_EQ(scheduled[0].Notification.IntentData, "x");
  EXPECT_EQ(scheduled[1].Id, 5);
  EXPECT_EQ(Models::ToDateTime(scheduled[1].Notification.FireTime), MakeDateTime(2020, 6, 15, 14, 0));
  EXPECT_TRUE(scheduled[1].Notification.ShouldAutoCancel);
  EXPECT_EQ(scheduled[0].Channel, "com.test.app_notifications");
  EXPECT_EQ(Wistane::ScheduledNotifications(),
            (std::vector<ScheduledNotification>{{3, false, MakeDateTime(2020, 6, 16, 9, 0)},
                                                {5, true, MakeDateTime(2020, 6, 15, 14, 0)}}));
  const std::vector<Line> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), Info("Notification 5 scheduled! (06/15/2020 14:00:00)")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      Error("Notification 6 won't be scheduled due to invalid delivery date: 01/01/0001 00:00:00")),
            lines.end());
  // The debug line with the id is written even for the refused notification, so it is no proof
  // that anything was scheduled.
  EXPECT_NE(std::find(lines.begin(), lines.end(), Debug("Scheduled Notification ID: 6")), lines.end())
      << "said in every case";
}

TEST_F(Notifications, ThePastIsAcceptedOnlyInsideTheDailyWindow) {
  phone.SetPermission(os::NotificationPermission::Allowed);
  ASSERT_EQ(Start(), R::Initialized);
  struct Case {
    const char* name;
    Models::DateTime now;
    Models::DateTime target;
    bool scheduled;
  };
  // A past time passes only if its hour of day lies within the shipped window of 7 to 22, both
  // taken from the settings. 11:50 is about 11.83 and passes, 22:50 is about 22.83 and fails,
  // 06:59 is about 6.98 and fails, and exactly 22 still passes. Tomorrow at 03:00 lies outside the
  // window too, but a future time is accepted regardless.
  const std::vector<Case> cases = {
      {"10 minutes ago at 11:50", MakeDateTime(2020, 6, 15, 12, 0), MakeDateTime(2020, 6, 15, 11, 50), true},
      {"10 minutes ago at 22:50", MakeDateTime(2020, 6, 15, 23, 0), MakeDateTime(2020, 6, 15, 22, 50), false},
      {"exactly 22:00, past", MakeDateTime(2020, 6, 15, 22, 30), MakeDateTime(2020, 6, 15, 22, 0), true},
      {"06:59, past", MakeDateTime(2020, 6, 15, 8, 0), MakeDateTime(2020, 6, 15, 6, 59), false},
      {"tomorrow at 03:00", MakeDateTime(2020, 6, 15, 12, 0), MakeDateTime(2020, 6, 16, 3, 0), true},
  };
  int id = 100;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The clock also moves backwards between cases, for example from 23:00 to 22:30, so each case
    // has to set its own time.
    clock.Set(Models::ToTimePoint(test.now));
    // A fresh id per case, 101 to 105, keeps the status asked for below from being that of an
    // earlier case.
    Wistane::GetBuilder()->WithId(++id).WithDeliveryDate(test.target)->Build();
    EXPECT_EQ(os::NotificationService::CheckScheduledNotificationStatus(id) != os::NotificationStatus::Unknown,
              test.scheduled);
  }
}

TEST_F(Notifications, OverrideCancelsTheIdFirstAndTheListOutlivesTheRun) {
  phone.SetPermission(os::NotificationPermission::Allowed);
  ASSERT_EQ(Start(), R::Initialized);
  const auto tomorrow = MakeDateTime(2020, 6, 16, 10, 0);
  Wistane::GetBuilder()->WithId(8).WithDeliveryDate(tomorrow)->Build();
  Wistane::GetBuilder()->WithId(8).WithDeliveryDate(tomorrow)->Build();
  EXPECT_EQ(ScheduledIds(), (std::vector<int>{8, 8})) << "two entries without Override";
  // Override removes both earlier entries with id 8, not just one, and the new one takes their
  // place: {8, 8} becomes {8}, and 99 is then added behind it.
  Wistane::GetBuilder()->WithId(8).Override().WithDeliveryDate(tomorrow)->Build();
  Wistane::GetBuilder()->WithId(99).Override().WithDeliveryDate(tomorrow)->Build();  // unknown id: still scheduled
  EXPECT_EQ(ScheduledIds(), (std::vector<int>{8, 99}));
  EXPECT_TRUE(Wistane::ValidateNotification(99));

  NextRun();
  // The list is read after a full start, since the start is what loads the store.
  ASSERT_EQ(Start(), R::Initialized);
  EXPECT_EQ(ScheduledIds(), (std::vector<int>{8, 99})) << "kept in the store";
  Wistane::CancelNotification(8);
  EXPECT_EQ(ScheduledIds(), (std::vector<int>{99}));
  Wistane::CancelAllScheduledNotifications();
  EXPECT_TRUE(ScheduledIds().empty());
  // Cancelling also makes the id invalid, so the check that held for 99 before the new run now
  // fails.
  EXPECT_FALSE(Wistane::ValidateNotification(99));
}

TEST_F(Notifications, ThePromptAnsweredRefusedOrNeverAnswered) {
  // Answered: allowed after two seconds.
  phone.SetPromptAnswer(os::NotificationPermission::Allowed, 2.0);
  EXPECT_EQ(Start(), R::Initialized);
  EXPECT_EQ(phone.promptsShown(), 1);
  // The answer is noticed in a frame, not at the instant it is given, hence the tolerance.
  EXPECT_NEAR(Wistane::Instance().UserResponseDuration(), 2.0, 0.05);

  // Refused: this run goes on, the next start is Disabled.
  NextRun();
  // The phone still holds the answer of the previous part; without this the start would find the
  // permission allowed and show no prompt.
  phone.SetPermission(os::NotificationPermission::NotRequested);
  phone.SetPromptAnswer(os::NotificationPermission::Denied, 0.5);
  // A refusal given in the prompt does not fail the run that asked. The start after it finds the
  // permission already denied and ends as Disabled.
  EXPECT_EQ(Start(), R::Initialized);
  NextRun();
  EXPECT_EQ(Start(), R::FailedToInitialize);
  EXPECT_EQ(Wistane::Instance().FailureReason(), F::Disabled);

  // Never answered: the bound ends the wait.
  NextRun();
  phone.SetPermission(os::NotificationPermission::NotRequested);
  phone.SetPromptAnswer(std::nullopt);
  Wistane::Config()->PermissionRequestTimeout = 3;
  // These steps stand in for Start, which would run on to a final state and leave no chance to
  // look at the module while it waits.
  FinishRemoteSettings(false);
  Wistane::Instance().Initialize();
  // With a bound of 3 seconds the module must still wait at 2.5; the further second takes it to
  // 3.5, past the bound. The loop afterwards lets the rest of the start finish.
  RunSeconds(2.5);
  EXPECT_EQ(Wistane::Instance().State().Value(), R::Initializing);
  RunSeconds(1.0);
  for (int frame = 0; frame < 100 && !IsFinal(Wistane::Instance().State().Value()); ++frame) {
    engine::Tasks::WaitForWorkers();
    RunFrame();
  }
  EXPECT_EQ(Wistane::Instance().State().Value(), R::Initialized);
  const std::vector<Line> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      Warn("The notification permission got no answer within 3 seconds; the start goes on")),
            lines.end());
}

class NotificationTaps : public Notifications {
 protected:
  NotificationTaps() {
    // The shared record is a member with its own initializer, so it exists before this constructor
    // body hands it to the three probes. Their order here is the order the tests expect in the
    // record.
    OndrelModule::Ondrel::RegisterService(std::make_shared<ProbeAttribution>(sent));
    OndrelModule::Ondrel::RegisterService(std::make_shared<ProbeFirebase>(sent));
    OndrelModule::Ondrel::RegisterService(std::make_shared<ProbeCorvane>(sent));
    // Puts the name into the event catalogue. The attribution probe receives a tap's event only
    // when its name is there; the other two receive it either way.
    OndrelModule::Ondrel::Config()->events["comeback_open"] = OndrelModule::Models::AnalyticsEvent("cb", "cb1", "");
    phone.SetPermission(os::NotificationPermission::Allowed);
  }
  // Schedules a notification due in a minute, lets it show and taps it.
  void DeliverAndTap(int id, const std::string& data) {
    Wistane::GetBuilder()->WithId(id).WithExtraData(data).WithDeliveryDelay(Minutes(1))->Build();
    // Two minutes take the clock past the one-minute delay, and the frame after it lets the phone
    // show the notification; a tap before that would find nothing to tap.
    clock.Advance(std::chrono::minutes(2));
    RunFrame();
    // A failed ASSERT leaves this helper only; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(phone.Tap(id));
    RunFrame();
  }
  std::shared_ptr<Sent> sent = std::make_shared<Sent>();
};

TEST_F(NotificationTaps, ACatalogueEventReachesEachServiceOnceAcrossPauseChanges) {
  ASSERT_EQ(Start(), R::Initialized);
  std::vector<std::pair<int, std::string>> clicked;
  // The handler writes into clicked by reference. The connection is declared after the vector and
  // is therefore destroyed before it.
  engine::ScopedConnection spy =
      Wistane::NotificationClicked().Connect([&](int id, const std::string& data) { clicked.emplace_back(id, data); });
  DeliverAndTap(12, R"({"Name":"comeback_open","Parameters":{"day":3}})");
  for (int change = 0; change < 3; ++change) {  // the intent stays reported; later pauses are no taps
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    RunFrame();
  }
  // The whole list is compared, so an event sent again by one of the three pause changes would
  // show up as an extra entry.
  EXPECT_EQ(sent->events, (Texts{"attribution comeback_open with parameters", "firebase comeback_open",
                                 "engine vendor comeback_open"}));
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].first, 12);
  EXPECT_TRUE(phone.shown().empty()) << "the shown notification is removed after the tap";
}

TEST_F(NotificationTaps, WhatTheDataSaysDecidesWhatIsSent) {
  ASSERT_EQ(Start(), R::Initialized);
  struct Case {
    const char* name;
    std::string data;
    Texts sent;
    std::string error;  // a line the tap logs, or none
    bool cleanedUp;
  };
  // A name outside the catalogue still goes to two services and logs an error. Empty data and an
  // empty name send nothing and leave the notification on display, whereas bad JSON sends nothing
  // but has it removed.
  const std::vector<Case> cases = {
      {"a name not in the catalogue", R"({"Name":"mystery"})", {"firebase mystery", "engine vendor mystery"},
       "mystery doesn't exist in OndrelEvents.", true},
      {"no data", "", {}, "", false},
      {"an empty name", R"({"Name":""})", {}, "", false},
      {"bad JSON", "{not json", {}, "", true},
  };
  int id = 20;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The record and the captured log are shared by the cases; clearing them makes the comparison
    // and the count of two errors apply to this case alone.
    sent->events.clear();
    capture.Clear();
    DeliverAndTap(++id, test.data);
    EXPECT_EQ(sent->events, test.sent);
    if (!test.error.empty()) {
      const std::vector<Line> lines = Lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), Error(test.error)), lines.end());
    }
    if (std::string(test.name) == "bad JSON") {
      EXPECT_EQ(capture.Count(engine::LogType::Error), 2u) << "the message, then the stack";
    }
    EXPECT_EQ(phone.shown().empty(), test.cleanedUp);
    // Two of the cases leave their notification on display, which would spoil the next case's
    // check that nothing is shown.
    os::NotificationService::CancelAllDisplayedNotifications();
  }
}

TEST_F(NotificationTaps, ATapBeforeTheStartHasEndedIsSentButNotCleanedUp) {
  phone.SetPermission(os::NotificationPermission::NotRequested);
  phone.SetPromptAnswer(os::NotificationPermission::Allowed, 5.0);
  // A notification of an earlier run, tapped to open the app.
  os::NotificationService::RegisterNotificationChannel({"com.test.app_notifications", "n", "d", 3});
  os::NotificationService::Initialize();
  // The permission is allowed just long enough to show and tap the earlier notification; it then
  // goes back to NotRequested so that the start has to prompt.
  phone.SetPermission(os::NotificationPermission::Allowed);
  os::Notification earlier;
  earlier.IntentData = R"({"Name":"comeback_open"})";
  earlier.FireTime = engine::DeviceTime::LocalNow();
  os::NotificationService::SendNotificationWithExplicitID(earlier, "com.test.app_notifications", 40);
  RunFrame();
  ASSERT_TRUE(phone.Tap(40));
  phone.SetPermission(os::NotificationPermission::NotRequested);

  FinishRemoteSettings(false);
  Wistane::Instance().Initialize();
  RunSeconds(1);
  EXPECT_EQ(Wistane::Instance().State().Value(), R::Initializing);
  EXPECT_TRUE(sent->events.empty()) << "the platform is made after the permission";
  // One second has passed already, so five more take the run past the prompt's answer at 5
  // seconds.
  RunSeconds(5);
  for (int frame = 0; frame < 100 && !IsFinal(Wistane::Instance().State().Value()); ++frame) {
    engine::Tasks::WaitForWorkers();
    RunFrame();
  }
  // The name is in the catalogue, so each of the three probes gets it once.
  EXPECT_EQ(sent->events.size(), 3u) << "the intent that opened the app counts once the platform is there";
  EXPECT_EQ(phone.shown().size(), 1u) << "before Initialized nothing is cleaned up";
}

}  // namespace
}  // namespace QuillmoorGames::WistaneModule
