// The engine vendor's and Admost's analytics services over their stand-ins.
#include <gtest/gtest.h>

// First: its helpers name QuillmoorGames::Utilities before the dispatcher's namespace exists.
#include "sdk/analytics/tests/AnalyticsFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/standins/admost/Admost.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/corvane/CorvaneAnalytics.h"
#include "sdk/analytics/services/admost/AdmostAnalyticsService.h"
#include "sdk/analytics/services/corvane/CorvaneAnalyticsService.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/bridges/QVAdmostBridge.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using R = Toskel::InitializationResult;
using F = Toskel::FailureReason;
using nlohmann::json;
using Services::Admost::AdmostAnalyticsService;
using Services::Corvane::AcquisitionKind;
using Services::Corvane::CorvaneAnalyticsService;
using Services::Corvane::ICorvaneAnalyticsService;
using Services::Corvane::StoreKind;
using vendor::corvane::CorvaneAnalytics;
using vendor::corvane::SentEvent;

// Debug lines reach the engine log as Info lines.
Line Debug(std::string text) { return Info(std::move(text)); }

// Adds a view of the captured log that holds only the lines tagged "Ondrel-Corvane", so that lines
// from other parts of the SDK do not upset the exact comparisons below.
class VendorAnalytics : public AnalyticsFixture {
 protected:
  std::vector<Line> CorvaneLines() const { return LinesOf(capture, "Ondrel-Corvane"); }
};

// Once the service is ready, a typed send must produce one vendor event at once, with the method's
// own arguments and the caller's data kept in two separate JSON objects.
TEST_F(VendorAnalytics, EveryStandardEventGoesOutWithItsArgumentsAndEventData) {
  CorvaneAnalyticsService& service = CorvaneAnalyticsService::Instance();
  service.Initialize();
  // Stops the test here if the service is not ready, since the sends would then be queued and each
  // case would fail for the same reason.
  ASSERT_TRUE(service.Ready());
  // The same two parameters, once as the caller passes them and once as the vendor must receive
  // them. The numbers and texts have to keep their JSON types.
  const EventParameters data = {{"coins", std::int32_t{20}}, {"mode", std::string("hard")}};
  const json dataJson = {{"coins", 20}, {"mode", "hard"}};
  // The member is the method name as the log line prints it, and the event is the name sent to the
  // vendor. The two can differ in wording: SendLevelEnd goes out as "level_complete" and
  // SendScreenView as "screen_visit".
  struct Case {
    const char* member;
    std::function<void(ICorvaneAnalyticsService&)> send;
    const char* event;
    json arguments;
  };
  // The level methods send one identifier: the index if there is one, otherwise the name.
  // SendLevelStart(4, "desert") therefore carries only level_index 4, and SendLevelEnd(nullopt,
  // "desert") only level_name. SendGameOver differs, as it sends both and leaves out just the
  // absent one. Store and currency kinds travel as numbers, Soft as 0 and Premium as 1. The prices
  // 0.5 and 2.5 are exact in binary, so widening from float to double does not disturb the
  // comparison.
  const std::vector<Case> cases = {
      {"SendGameStart", [&](auto& s) { s.SendGameStart(&data); }, "game_start", json::object()},
      {"SendGameOver", [&](auto& s) { s.SendGameOver(4, "desert", &data); }, "game_over", {{"index", 4}, {"name", "desert"}}},
      {"SendGameOver", [&](auto& s) { s.SendGameOver(std::nullopt, "desert", &data); }, "game_over", {{"name", "desert"}}},
      {"SendLevelStart", [&](auto& s) { s.SendLevelStart(4, "desert", &data); }, "level_start", {{"level_index", 4}}},
      {"SendLevelEnd", [&](auto& s) { s.SendLevelEnd(std::nullopt, "desert", &data); }, "level_complete",
       {{"level_name", "desert"}}},
      {"SendLevelFail", [&](auto& s) { s.SendLevelFail(5, std::nullopt, &data); }, "level_fail", {{"level_index", 5}}},
      {"SendLevelQuit", [&](auto& s) { s.SendLevelQuit(5, "x", &data); }, "level_quit", {{"level_index", 5}}},
      {"SendLevelSkip", [&](auto& s) { s.SendLevelSkip(5, "x", &data); }, "level_skip", {{"level_index", 5}}},
      {"SendLevelUp", [&](auto& s) { s.SendLevelUp(6, "x", &data); }, "level_up", {{"level_index", 6}}},
      {"SendScreenView", [&](auto& s) { s.SendScreenView("Shop", &data); }, "screen_visit", {{"screen_name", "Shop"}}},
      {"SendCutSceneStart", [&](auto& s) { s.SendCutSceneStart("intro", &data); }, "cutscene_start", {{"scene_name", "intro"}}},
      {"SendCutSceneSkip", [&](auto& s) { s.SendCutSceneSkip("intro", &data); }, "cutscene_skip", {{"scene_name", "intro"}}},
      {"SendFirstInteraction", [&](auto& s) { s.SendFirstInteraction("tap", &data); }, "first_interaction",
       {{"action_id", "tap"}}},
      {"SendTutorialBegin", [&](auto& s) { s.SendTutorialBegin("aim", &data); }, "tutorial_start", {{"tutorial_id", "aim"}}},
      {"SendTutorialStep", [&](auto& s) { s.SendTutorialStep(2, "aim", &data); }, "tutorial_step",
       {{"step_index", 2}, {"tutorial_id", "aim"}}},
      {"SendTutorialEnd", [&](auto& s) { s.SendTutorialEnd("aim", &data); }, "tutorial_complete", {{"tutorial_id", "aim"}}},
      {"SendTutorialSkip", [&](auto& s) { s.SendTutorialSkip("aim", &data); }, "tutorial_skip", {{"tutorial_id", "aim"}}},
      {"SendNotificationEnable", [&](auto& s) { s.SendNotificationEnable(&data); }, "push_notification_enable",
       json::object()},
      {"SendNotificationClick", [&](auto& s) { s.SendNotificationClick("m1", &data); }, "push_notification_click",
       {{"message_id", "m1"}}},
      {"SendChatMsgSent", [&](auto& s) { s.SendChatMsgSent(&data); }, "chat_message_sent", json::object()},
      {"SendAchievementUnlocked", [&](auto& s) { s.SendAchievementUnlocked("a1", &data); }, "achievement_unlocked",
       {{"achievement_id", "a1"}}},
      {"SendAchievementStep", [&](auto& s) { s.SendAchievementStep(3, "a1", &data); }, "achievement_step",
       {{"step_index", 3}, {"achievement_id", "a1"}}},
      {"SendUserSignUp", [&](auto& s) { s.SendUserSignUp("mail", &data); }, "user_sign_up", {{"auth_network", "mail"}}},
      {"SendSocialShare", [&](auto& s) { s.SendSocialShare("link", "chat", "me", "you", &data); }, "social_share",
       {{"share_type", "link"}, {"social_network", "chat"}, {"sender_id", "me"}, {"recipient_id", "you"}}},
      {"SendSocialAccept", [&](auto& s) { s.SendSocialAccept("link", "chat", "me", "you", &data); }, "social_share_accept",
       {{"share_type", "link"}, {"social_network", "chat"}, {"sender_id", "me"}, {"recipient_id", "you"}}},
      {"SendAdOffer", [&](auto& s) { s.SendAdOffer(true, "max", "p1", &data); }, "ad_offer",
       {{"rewarded", true}, {"network", "max"}, {"placement_id", "p1"}}},
      {"SendAdStart", [&](auto& s) { s.SendAdStart(false, "max", "p1", &data); }, "ad_start",
       {{"rewarded", false}, {"network", "max"}, {"placement_id", "p1"}}},
      {"SendAdComplete", [&](auto& s) { s.SendAdComplete(true, "max", "p1", &data); }, "ad_complete",
       {{"rewarded", true}, {"network", "max"}, {"placement_id", "p1"}}},
      {"SendAdSkip", [&](auto& s) { s.SendAdSkip(true, "max", "p1", &data); }, "ad_skip",
       {{"rewarded", true}, {"network", "max"}, {"placement_id", "p1"}}},
      {"SendPostAdAction", [&](auto& s) { s.SendPostAdAction(true, "max", "p1", &data); }, "post_ad_action",
       {{"rewarded", true}, {"network", "max"}, {"placement_id", "p1"}}},
      {"SendStoreOpen", [&](auto& s) { s.SendStoreOpen(StoreKind::Premium, &data); }, "store_opened", {{"store_type", 1}}},
      {"SendStoreItemClick", [&](auto& s) { s.SendStoreItemClick(StoreKind::Soft, "i1", "Rifle", &data); },
       "store_item_click", {{"store_type", 0}, {"item_id", "i1"}, {"item_name", "Rifle"}}},
      {"SendIapTransaction", [&](auto& s) { s.SendIapTransaction("shop", 0.5f, "i1", "weapon", "4", "t1", &data); },
       "iap_transaction",
       {{"transaction_context", "shop"}, {"price", 0.5}, {"item_id", "i1"}, {"item_type", "weapon"}, {"level", "4"},
        {"transaction_id", "t1"}}},
      {"SendItemAcquired",
       [&](auto& s) { s.SendItemAcquired(AcquisitionKind::Premium, "shop", 2.5f, "i1", "weapon", "4", "t1", &data); },
       "item_acquired",
       {{"currency_type", 1}, {"transaction_context", "shop"}, {"amount", 2.5}, {"item_id", "i1"}, {"item_type", "weapon"},
        {"level", "4"}, {"transaction_id", "t1"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.member);
    // The log is cleared for each case, so the comparison at the end of the loop sees the line of
    // this send alone.
    capture.Clear();
    // The vendor's list keeps growing over the cases, so the check is on growth by one. That also
    // makes the last element the event of this case.
    const std::size_t before = CorvaneAnalytics::sentEvents().size();
    test.send(service);
    const std::vector<SentEvent> sent = CorvaneAnalytics::sentEvents();
    ASSERT_EQ(sent.size(), before + 1);
    // The final flag is false for these typed events; the custom event in the next test has it set
    // to true.
    EXPECT_EQ(sent.back(), (SentEvent{test.event, test.arguments, dataJson, false}));
    EXPECT_EQ(CorvaneLines(), std::vector<Line>{Debug(std::string(test.member) + ", \nParameters:\ncoins: 20\nmode: hard\n")});
  }
}

// Covers the queue: what is sent before Initialize must not reach the vendor, must be announced by
// a warning, and must go out later in the order of the calls.
TEST_F(VendorAnalytics, SendsBeforeTheStartAreQueuedInOrderAndALevelStartByNameWritesNoLine) {
  CorvaneAnalyticsService& service = CorvaneAnalyticsService::Instance();
  service.SendLevelStart(std::nullopt, "desert", nullptr);
  service.SendLevelEnd(3, std::nullopt, nullptr);
  service.SendCustom("bonus", nullptr);
  // The empty name is queued like any other, with the same warning, because the name is checked
  // only when the queued send runs.
  service.SendCustom("", nullptr);
  EXPECT_TRUE(CorvaneAnalytics::sentEvents().empty());
  EXPECT_EQ(CorvaneLines(), (std::vector<Line>{Warn("SendLevelStart will be invoked after successful initialization"),
                                               Warn("SendLevelEnd will be invoked after successful initialization"),
                                               Warn("SendCustom will be invoked after successful initialization"),
                                               Warn("SendCustom will be invoked after successful initialization")}));
  capture.Clear();

  // The queue is emptied inside this call; the events are read straight after it, with no frames
  // run in between.
  service.Initialize();

  const std::vector<SentEvent> sent = CorvaneAnalytics::sentEvents();
  // Four sends were queued but three events arrive, as the empty name is refused. A null data
  // pointer arrives as JSON null, while missing arguments arrive as an empty object.
  EXPECT_EQ(sent, (std::vector<SentEvent>{{"level_start", {{"level_name", "desert"}}, nullptr, false},
                                          {"level_complete", {{"level_index", 3}}, nullptr, false},
                                          {"bonus", json::object(), nullptr, true}}));
  const std::vector<Line> lines = CorvaneLines();
  // A queued send writes its own line first and the "invoked" line after it. SendLevelStart with a
  // name and no index has no line of its own, and the refused custom event still gets its
  // "invoked" line after the error.
  const std::vector<Line> expected = {Info("SendLevelStart invoked after successful initialization"),
                                      Debug("SendLevelEnd, \n"),
                                      Info("SendLevelEnd invoked after successful initialization"),
                                      Debug("SendCustom\n"),
                                      Info("SendCustom invoked after successful initialization"),
                                      Error("eventName is invalid!"),
                                      Info("SendCustom invoked after successful initialization")};
  // Each search goes on from the last match, so other lines may stand in between, but the order
  // must hold.
  auto at = lines.begin();
  for (const Line& line : expected) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << line << " (in this order)";
  }
}

// Format names are matched with their case: "MREC" is known and "mrec" is not. BANNER and MREC
// share the number 4, so the two cannot be told apart after conversion.
TEST_F(VendorAnalytics, AdmostFormatsAreExactAndAnUnknownOneSendsNothing) {
  const std::vector<std::pair<const char*, std::optional<int>>> formats = {
      {"BANNER", 4}, {"INTER", 0}, {"REWARDED", 1}, {"MREC", 4}, {"APPOPEN", 3},
      {"LEADER", 6}, {"mrec", std::nullopt}, {"NATIVE", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, expected] : formats) {
    SCOPED_TRACE(name);
    // The output is compared only when the conversion succeeds; after a failure the test relies on
    // the return value alone.
    int format = -1;
    EXPECT_EQ(AdmostAnalyticsService::TryConvertFormat(name, format), expected.has_value());
    if (expected) {
      EXPECT_EQ(format, *expected);
    }
  }

  AdmostAnalyticsService& service = AdmostAnalyticsService::Instance();
  // The service is not initialized in this test, yet the revenue goes out at once instead of being
  // queued. MREC is recorded as BANNER because both convert to 4, and "Banner" is refused with an
  // error line because of its case.
  service.TrackAdmobRevenue("MREC", 0.002, "home", "unit-1");
  service.TrackAdmobRevenue("Banner", 0.5, "home", "unit-1");
  EXPECT_EQ(vendor::admost::AMRSDK::trackedRevenues(),
            (std::vector<vendor::admost::AdmobRevenue>{{vendor::admost::AMRSDKAdFormat::BANNER, 0.002, "home", "unit-1"}}))
      << "sent whatever the service's state";
  EXPECT_EQ(LinesOf(capture, "AdmostAnalyticsService"),
            std::vector<Line>{Error("Banner is not recognized. Failed to send admob mediation revenue.")});
}

// Sends made while the Admost bridge has not started wait; a timeout fails the service with
// Timeout, and the bridge's later start still makes it ready and lets the queued sends out.
TEST(AdmostAnalytics, WaitsForItsBridgeAndSendsWhatWasQueuedAfterATimeoutToo) {
  // The two delays lie on either side of the ten seconds after which initialization counts as
  // timed out: at 2.0 the service is still waiting, at 11.0 it has already failed.
  for (double bridgeAfter : {2.0, 11.0}) {
    SCOPED_TRACE(bridgeAfter);
    Toskel::testing::SdkRun run(Toskel::testing::TestApplication("sdk/analytics/tests/data"));
    Toskel::testing::SdkRun::SetOnline(true);
    // Time moves in steps of a tenth of a second, each one advancing the run, then a frame, then
    // the vendor callbacks. The small tolerance absorbs rounding: ten additions of 0.1 give
    // slightly less than 1, and without it runSeconds(1) would take an eleventh step.
    auto runSeconds = [&run](double seconds) {
      for (double at = 0; at + 1e-9 < seconds; at += 0.1) {
        run.Advance(0.1);
        run.engine.RunFrame(0.1);
        vendor::WaitForCallbacks();
      }
    };
    auto lines = [&run] { return LinesOf(run.capture, "Ondrel-Admost"); };
    AdmostAnalyticsService& service = AdmostAnalyticsService::Instance();
    std::vector<R> reported;
    // Registered before Initialize so that the first final state cannot be missed. The list
    // records each call, which lets the test prove later that there was just one.
    service.WhenReady([&reported](R result) { reported.push_back(result); });
    service.Initialize();
    service.SendCustom("bonus", nullptr);
    EXPECT_EQ(lines().back(), Warn("SendCustom will be invoked after successful initialization"));

    runSeconds(bridgeAfter);
    const bool timedOut = bridgeAfter > 10;
    // Before the timeout the reason reads Unknown, so it says something about a failure only
    // together with the FailedToInitialize state.
    EXPECT_EQ(service.State().Value(), timedOut ? R::FailedToInitialize : R::Initializing);
    EXPECT_EQ(service.FailureReason(), timedOut ? F::Timeout : F::Unknown);
    EXPECT_EQ(std::ranges::count(lines(), Info("Initialized with failure. Reason: Timeout")), timedOut ? 1 : 0);

    // The bridge is started last, after the dispatcher and the consent manager. The returned
    // dispatcher is not used; the call is made for its effect.
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
    AdmostBridge::QVAdmostBridge::Instance().Initialize();
    runSeconds(1);
    EXPECT_TRUE(service.Ready());
    // In the 11 second run the listener hears FailedToInitialize and nothing more, even though the
    // service becomes ready afterwards. Code that needs the later recovery cannot learn of it from
    // this callback.
    EXPECT_EQ(reported, std::vector<R>{timedOut ? R::FailedToInitialize : R::Initialized}) << "the first final state only";
    // The service has no custom events to send, so this warning is the sign that the queued call
    // was run, and run once.
    EXPECT_EQ(std::ranges::count(lines(), Warn("Sending custom events is not available")), 1) << "the queued send ran";
    // No listener may stay behind in the initialization context, whether the service started in
    // time or only after its timeout.
    EXPECT_EQ(Toskel::Managers::TimeoutManager::Instance()->ListenerCount(
                  Toskel::Managers::TimeoutManager::InitializationContext),
              0u);
  }
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
