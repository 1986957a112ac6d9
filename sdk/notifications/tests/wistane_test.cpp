/*
 * Tests how the module starts: what it waits for, which permission states let it go on, and what
 * it logs on the way. A probe permission service stands in for the phone, and a test sets the
 * status on the service or on the request it handed out. The usual path is to finish remote
 * settings, call Initialize, change a status if the case needs it, and let SettleStart run frames
 * until the state is final. Checks made directly after Initialize, with no frame between, show
 * which decisions fall within that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/notifications/tests/ReadyRemoteSettings.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::WistaneModule {
namespace {

using namespace Toskel::testing;
using CavishModule::Cavish;
using CavishModule::Attributes::RemoteSettingAttribute;
using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;

constexpr const char* kCavishWait = "Cavish is required for Wistane. Will continue after Cavish initialization";

// The phone's notification permission, answered by the test.
class ProbePermissions : public INotificationPermissionService {
 public:
  struct Request : IPermissionRequest {
    PermissionStatus status = PermissionStatus::RequestPending;
    PermissionStatus Status() const override { return status; }
  };
  PermissionStatus Status() const override { return status; }
  // Keeps the request it hands out, so a test answers the prompt by setting prompt->status. A null
  // prompt means that the module never asked.
  std::shared_ptr<IPermissionRequest> RequestPermission() override {
    prompt = std::make_shared<Request>();
    return prompt;
  }
  // The service's own status, separate from that of the request: answering a prompt does not
  // change it, so a test that needs both sets both.
  PermissionStatus status = PermissionStatus::NotRequested;
  std::shared_ptr<Request> prompt;
};

class WistaneStart : public ShippedContentFixture {
 protected:
  // The permissions member has its own initializer and therefore exists before this body runs.
  WistaneStart() { Wistane::SetPermissionService(permissions); }
  std::vector<Line> Lines() const { return LinesOf(capture, "Wistane"); }
  // The module's lines with the seconds of its completion line cut off: the store loads on a
  // worker, whose answer is picked up in the frame it ends in or the next, so the last hundredth
  // is the machine's (the tests bound InitializationDuration instead).
  std::vector<Line> LinesWithoutDuration() const {
    std::vector<Line> lines = Lines();
    for (Line& line : lines) {
      // "completed in" is 12 characters long, so the cut drops the space and the number:
      // "Initialization completed in 0.02" would become "Initialization completed in". Lines
      // without this text, such as the failure line, stay whole.
      if (auto at = line.text.find("completed in "); at != std::string::npos) line.text.resize(at + 12);
    }
    return lines;
  }
  // Going on past the permission loads the store on a worker; this runs frames until the start
  // has its final state.
  void SettleStart() {
    // Twenty frames suffice once the permission is settled; this is not meant to outlast an
    // unanswered prompt.
    for (int frame = 0; frame < 20 && !IsFinal(Wistane::Instance().State().Value()); ++frame) {
      engine::Tasks::WaitForWorkers();
      RunFrame();
    }
  }

  std::shared_ptr<ProbePermissions> permissions = std::make_shared<ProbePermissions>();
};

TEST_F(WistaneStart, TheShippedSettingsOfferEveryWindowFieldToRemoteSettingsWithTheAssetsValue) {
  std::shared_ptr<WistaneConfig> shipped = Wistane::Config();
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->AutoInitialize);
  EXPECT_FALSE(shipped->InternetRequired);
  EXPECT_FLOAT_EQ(shipped->timeRangeStart, 7);
  EXPECT_FLOAT_EQ(shipped->timeRangeEnd, 22);
  std::vector<std::string> keys;
  for (const engine::Field& field : engine::FieldsOf<WistaneConfig>()) {
    if (const auto* mark = field.Attribute<RemoteSettingAttribute>()) {
      keys.push_back(mark->Name());
      EXPECT_TRUE(mark->UseAsDefault()) << mark->Name();
    }
  }
  // The list is compared in order, so adding, renaming or moving a marked field changes the
  // result.
  EXPECT_EQ(keys, (std::vector<std::string>{"notificationsEnabled", "manualNotificationPermissionRequest",
                                            "notificationTimeRangeStart", "notificationTimeRangeEnd"}));
}

TEST_F(WistaneStart, TheLoadTimeHookHandsTheSettingsToRemoteSettings) {
  Cavish::PreInitialize();
  Wistane::Inject();
  const auto registered = Cavish::ConfigList();
  EXPECT_NE(std::find(registered.begin(), registered.end(), Wistane::Config()), registered.end());
  EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(Wistane::Instance().State().Value(), R::NotInitialized);  // the start-up chain starts it
}

TEST_F(WistaneStart, WaitsForRemoteSettingsAndThenGoesByThePermission) {
  struct Case {
    PermissionStatus status;
    R state;
    F reason;
  };
  const std::vector<Case> cases = {
      {PermissionStatus::Allowed, R::Initialized, F::Unknown},
      {PermissionStatus::Denied, R::FailedToInitialize, F::Disabled},
      {PermissionStatus::DeniedDontAskAgain, R::FailedToInitialize, F::Disabled},
      {PermissionStatus::NotificationsBlockedForApp, R::FailedToInitialize, F::Disabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.status));
    // Each case needs a module that has not started yet, so the state is reset and the case's own
    // permission service is put in place before Initialize.
    FreshState::Reset();
    capture.Clear();
    auto phone = std::make_shared<ProbePermissions>();
    phone->status = c.status;
    Wistane::SetPermissionService(phone);
    Wistane& module = Wistane::Instance();
    module.Initialize();
    RunSeconds(1);
    // Even a denied permission leaves the module Initializing here: it is judged after remote
    // settings have ended, not before.
    EXPECT_EQ(module.State().Value(), R::Initializing);

    FinishRemoteSettings(false);
    SettleStart();
    EXPECT_EQ(module.State().Value(), c.state);
    EXPECT_EQ(module.FailureReason(), c.reason);
    // These four statuses are answers already, so no prompt may be shown.
    EXPECT_EQ(phone->prompt, nullptr);
    const std::vector<Line> lines = Lines();
    // The start line, the wait line and one line for the outcome.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], Warn(kCavishWait));
  }
}

TEST_F(WistaneStart, RemoteSettingsReadyFirstLetTheStartGoOnWithoutWaiting) {
  // With remote settings ready beforehand the wait line is missing from the log, unlike after
  // FinishRemoteSettings(false), which ends them as failed.
  FinishRemoteSettings(true);
  ASSERT_TRUE(Cavish::Instance().Ready());
  permissions->status = PermissionStatus::Allowed;
  Wistane::Instance().Initialize();
  SettleStart();
  EXPECT_EQ(Wistane::Instance().State().Value(), R::Initialized);
  EXPECT_EQ(LinesWithoutDuration(), (std::vector<Line>{Info("Initializing..."), Info("Initialization completed in")}));
  EXPECT_LE(Wistane::Instance().InitializationDuration(), 0.035);
}

TEST_F(WistaneStart, AskingForThePermissionGoesOnWhateverTheAnswerAndTimesIt) {
  FinishRemoteSettings(false);  // final, though not ready: the wait line still shows
  Wistane& module = Wistane::Instance();
  module.Initialize();
  // The prompt exists without a frame having run, so the request is made within Initialize.
  ASSERT_NE(permissions->prompt, nullptr);
  RunSeconds(3);
  EXPECT_EQ(module.State().Value(), R::Initializing);

  permissions->prompt->status = PermissionStatus::Denied;
  // The new status is noticed in this frame. It adds 0.01 to the 3 seconds already waited, which
  // gives the 3.01 checked below.
  RunFrame();
  SettleStart();
  EXPECT_EQ(module.State().Value(), R::Initialized);  // refused in the prompt: this run goes on
  EXPECT_NEAR(module.UserResponseDuration(), 3.01, 1e-9);
  EXPECT_EQ(LinesWithoutDuration(), (std::vector<Line>{Info("Initializing..."), Warn(kCavishWait), Debug("PermissionRequest: Denied"),
                                        Info("Initialization completed in")}));
  // Allows 3.014 to 3.036 seconds: the wait for the answer plus the few frames that loading the
  // store may take.
  EXPECT_NEAR(module.InitializationDuration(), 3.025, 0.011);

  // The next start finds the refusal.
  FreshState::Reset();
  permissions->status = PermissionStatus::Denied;
  Wistane::SetPermissionService(permissions);
  // The reset also undid remote settings, so they have to be finished again before this start can
  // get as far as the permission.
  FinishRemoteSettings(false);
  Wistane::Instance().Initialize();
  EXPECT_EQ(Wistane::Instance().FailureReason(), F::Disabled);
}

TEST_F(WistaneStart, ARequestPendingFromBeforeIsWaitedForAndThenDecides) {
  // Pending on the service itself, with no request made by this run: the module watches the
  // service's status and goes by what it becomes.
  permissions->status = PermissionStatus::RequestPending;
  FinishRemoteSettings(false);
  Wistane& module = Wistane::Instance();
  module.Initialize();
  RunSeconds(2);
  EXPECT_EQ(module.State().Value(), R::Initializing);
  permissions->status = PermissionStatus::Allowed;
  RunFrame();
  SettleStart();
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(permissions->prompt, nullptr);  // no second prompt
}

TEST_F(WistaneStart, WithoutANotificationServiceTheStartFailsWithNoService) {
  Wistane::SetPermissionService(nullptr);
  FinishRemoteSettings(false);
  Wistane::Instance().Initialize();
  // No frame is run before this check, so the failure is decided within Initialize, after the
  // remote settings wait line.
  EXPECT_EQ(Wistane::Instance().State().Value(), R::FailedToInitialize);
  EXPECT_EQ(Wistane::Instance().FailureReason(), F::NoService);
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."), Warn(kCavishWait),
                                        Error("There is no notification service on this device"),
                                        Error("Initialization failed with reason: NoService. It took 0 seconds.")}));
}

TEST_F(WistaneStart, WhenTheSettingsNeedTheNetworkAnOfflineStartWaitsForItsReturn) {
  Wistane::Config()->InternetRequired = true;
  permissions->status = PermissionStatus::Allowed;
  // Remote settings are finished while still online, so the missing network is the one thing left
  // to stop the module.
  FinishRemoteSettings(false);
  SetOnline(false);
  Wistane& module = Wistane::Instance();
  module.Initialize();
  // The start fails at once, but this failure is not the end: the return of the network starts the
  // module again.
  EXPECT_EQ(module.FailureReason(), F::NoInternet);

  SetOnline(true);
  RunFrame();
  SettleStart();
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_TRUE(module.LateInitialized());
  // The first attempt stops before it reaches remote settings, so the wait line appears once, in
  // the late start.
  EXPECT_EQ(LinesWithoutDuration(), (std::vector<Line>{Warn("App is offline, will initialize again after being online."),
                                        Error("Initialization failed with reason: NoInternet. It took 0 seconds."),
                                        Info("LateInitializing..."), Warn(kCavishWait),
                                        Info("Late Initialization completed in")}));
  EXPECT_LE(module.InitializationDuration(), 0.035);
}

}  // namespace
}  // namespace QuillmoorGames::WistaneModule
