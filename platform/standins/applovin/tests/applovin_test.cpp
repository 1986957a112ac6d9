#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "platform/os/Phone.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"

namespace vendor::applovin {
namespace {

using nlohmann::json;

// One callback as a handler heard it.
struct Heard {
  std::string name;  // "Interstitial.Loaded"
  std::string id;
  // Taken inside the handler, so comparing it with the test's own id tells which thread raised the
  // callback.
  std::thread::id thread;
  AdInfo info;
  ErrorInfo error;
  Reward reward;
};

// Records SDK callbacks in one list and pause and focus changes in another, because a test usually
// needs the order within one of them. Handlers capture this, so they write to the fixture from
// whichever thread raises them.
class MaxSdkTest : public testing::VendorTest {
 protected:
  MaxSdkTest() {
    // A load with no network fails with NetworkError, so tests begin connected and the one that
    // wants the failure switches the network off itself.
    os::Phone::Current().OverrideReachability(os::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Loads answer at once unless a test says otherwise; fullscreen ads stay until closed.
    WriteBehaviour(kAppLovin, Script(json::object()));
    // Pause and focus share one list, so their relative order can be checked: focus lost then
    // paused on the way in, resumed then focus back on the way out.
    pauses = engine->applicationPauseChanged().Connect([this](bool paused) {
      std::lock_guard lock(mutex);
      application.push_back(paused ? "paused" : "resumed");
    });
    focus = engine->applicationFocusChanged().Connect([this](bool focused) {
      std::lock_guard lock(mutex);
      application.push_back(focused ? "focus back" : "focus lost");
    });
  }

  // A behaviour with immediate answers and fullscreen ads that a test closes, with `extra` laid
  // over it at the top level.
  static json Script(const json& extra) {
    // A duration of -1 keeps a fullscreen ad up until the test calls Close, so no test depends on
    // when an ad would end by itself.
    json behaviour = {
        {"initialize", {{"countryCode", "DE"}, {"consentDialogState", "Applies"}}},
        {"formats",
         {{"interstitial", {{"show", {{"durationSeconds", -1}}}}},
          {"rewarded", {{"show", {{"durationSeconds", -1}}}}},
          {"appOpen", {{"show", {{"durationSeconds", -1}}}}}}},
    };
    // The merge is shallow: a top-level key in extra replaces the whole value here. Passing
    // formats with only an interstitial load, for instance, drops the -1 durations of
    // interstitial, rewarded and appOpen alike, so a test that still needs them must repeat them.
    // The same goes for countryCode when initialize is passed.
    behaviour.update(extra);
    return behaviour;
  }

  // The defaults let callbacks without an error or a reward leave those fields empty. The thread
  // id is read here, so this must be called directly from the handler and not handed on to another
  // thread.
  void Record(std::string name, const std::string& id, const AdInfo& info = {}, const ErrorInfo& error = {},
              const Reward& reward = {}) {
    std::lock_guard lock(mutex);
    heard.push_back({std::move(name), id, std::this_thread::get_id(), info, error, reward});
  }

  // A template because the ad view and fullscreen lists are different types that share these four
  // members by name. The format is captured by value, since the handlers run long after the
  // caller's string is gone.
  template <class Lists>
  void ListenCommon(Lists& lists, const std::string& format) {
    lists.OnAdLoadedEvent.Add([this, format](std::string id, AdInfo info) { Record(format + ".Loaded", id, info); });
    lists.OnAdLoadFailedEvent.Add(
        [this, format](std::string id, ErrorInfo error) { Record(format + ".LoadFailed", id, {}, error); });
    lists.OnAdClickedEvent.Add([this, format](std::string id, AdInfo info) { Record(format + ".Clicked", id, info); });
    lists.OnAdRevenuePaidEvent.Add(
        [this, format](std::string id, AdInfo info) { Record(format + ".RevenuePaid", id, info); });
  }
  void ListenFullscreen(FullscreenCallbacks& lists, const std::string& format) {
    ListenCommon(lists, format);
    lists.OnAdDisplayedEvent.Add([this, format](std::string id, AdInfo info) { Record(format + ".Displayed", id, info); });
    // This callback passes the error before the info, while Record takes the info first, so the
    // two are swapped here.
    lists.OnAdDisplayFailedEvent.Add([this, format](std::string id, ErrorInfo error, AdInfo info) {
      Record(format + ".DisplayFailed", id, info, error);
    });
    lists.OnAdHiddenEvent.Add([this, format](std::string id, AdInfo info) { Record(format + ".Hidden", id, info); });
  }
  void ListenView(AdViewCallbacks& lists, const std::string& format) {
    ListenCommon(lists, format);
    lists.OnAdExpandedEvent.Add([this, format](std::string id, AdInfo info) { Record(format + ".Expanded", id, info); });
    lists.OnAdCollapsedEvent.Add([this, format](std::string id, AdInfo info) { Record(format + ".Collapsed", id, info); });
  }
  void ListenToEverything() {
    // Writes the list directly because started must be set under the same lock; calling Record
    // while holding it would lock a non-recursive mutex twice.
    MaxSdkCallbacks::OnSdkInitializedEvent().Add([this](SdkConfiguration configuration) {
      std::lock_guard lock(mutex);
      started = configuration;
      heard.push_back({"SdkInitialized", "", std::this_thread::get_id(), {}, {}, {}});
    });
    ListenView(MaxSdkCallbacks::Banner(), "Banner");
    ListenView(MaxSdkCallbacks::MRec(), "MRec");
    ListenFullscreen(MaxSdkCallbacks::Interstitial(), "Interstitial");
    ListenFullscreen(MaxSdkCallbacks::AppOpen(), "AppOpen");
    ListenFullscreen(MaxSdkCallbacks::Rewarded(), "Rewarded");
    // Only the rewarded format gets this handler, which is why it is added here and not in
    // ListenFullscreen. Its reward comes before the info, unlike the order Record takes.
    MaxSdkCallbacks::Rewarded().OnAdReceivedRewardEvent.Add(
        [this](std::string id, Reward reward, AdInfo info) { Record("Rewarded.ReceivedReward", id, info, {}, reward); });
  }

  // Brings the SDK up under whatever behaviour is in force, then forgets the start's own callback,
  // so a test that listened beforehand sees only what its later calls cause. Handlers stay
  // connected, and started keeps its value.
  void Start() {
    MaxSdk::SetSdkKey("sdk-key-123");
    MaxSdk::InitializeSdk();
    Settle();
    Forget();
  }
  // Real time passing in frames of 0.1 s, then every callback delivered.
  void Run(double seconds) {
    // Scripted delays are met in steps of 0.1 s, so tests leave a margin around them, such as 1.1
    // s for a delay of 1.0.
    engine->RunFor(seconds, 0.1);
    WaitForCallbacks();
  }
  // Reduces the records to their names, in the order heard, so a whole sequence can be compared in
  // one expectation.
  std::vector<std::string> HeardNames() {
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const Heard& entry : heard) names.push_back(entry.name);
    return names;
  }
  // Returns a copy, so a test can index and loop over it without the lock while the SDK thread may
  // still append to the original.
  std::vector<Heard> Heards() {
    std::lock_guard lock(mutex);
    return heard;
  }
  std::vector<std::string> Application() {
    std::lock_guard lock(mutex);
    return application;
  }
  // Clears both lists together. Callbacks still on their way would land in the emptied lists, so
  // callers settle first when earlier answers could be pending.
  void Forget() {
    std::lock_guard lock(mutex);
    heard.clear();
    application.clear();
  }

  // Held by the fixture's handlers while they write heard, application or started, since they may
  // run on the SDK thread while the test thread reads.
  std::mutex mutex;
  std::vector<Heard> heard;
  std::vector<std::string> application;
  std::optional<SdkConfiguration> started;
  // The two connections are declared after the mutex and the list their handlers use, so they are
  // destroyed before them.
  engine::ScopedConnection pauses;
  engine::ScopedConnection focus;
};

using Texts = std::vector<std::string>;

TEST_F(MaxSdkTest, TheStartAnswersFromTheSdkThreadAfterItsDelayAndRecordsWhatItWasTold) {
  // The country and consent state are repeated because this initialize object replaces the one in
  // Script as a whole.
  WriteBehaviour(kAppLovin, Script({{"initialize", {{"delaySeconds", 0.5}, {"countryCode", "DE"},
                                                    {"consentDialogState", "Applies"}}}}));
  ListenToEverything();
  MaxSdk::SetVerboseLogging(true);
  MaxSdk::SetSdkKey("sdk-key-123");
  MaxSdk::SetUserId("adid-1");
  MaxSdk::InitializeSdk();
  // With a delay of 0.5 s, 0.3 s must bring nothing; the 0.4 s that follow make 0.7 s and pass it.
  Run(0.3);
  EXPECT_TRUE(HeardNames().empty());
  EXPECT_FALSE(MaxSdk::IsInitialized());
  Run(0.4);
  ASSERT_EQ(HeardNames(), Texts{"SdkInitialized"});
  EXPECT_NE(Heards()[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(started->IsSuccessfullyInitialized);
  EXPECT_EQ(started->CountryCode, "DE");
  EXPECT_EQ(started->ConsentDialogState, MaxSdkBase::ConsentDialogState::Applies);
  EXPECT_TRUE(MaxSdk::IsInitialized());
  EXPECT_EQ(MaxSdk::GetSdkConfiguration().CountryCode, "DE");

  MaxSdk::SetMuted(true);
  MaxSdk::SetCreativeDebuggerEnabled(false);
  MaxSdk::SetHasUserConsent(true);
  MaxSdk::ShowMediationDebugger();
  EXPECT_EQ(MaxSdkTesting::sdkKey(), "sdk-key-123");
  EXPECT_TRUE(MaxSdkTesting::verboseLogging());
  EXPECT_EQ(MaxSdkTesting::userId(), "adid-1");
  EXPECT_EQ(MaxSdkTesting::muted(), true);
  EXPECT_EQ(MaxSdkTesting::creativeDebuggerEnabled(), false);
  EXPECT_EQ(MaxSdkTesting::hasUserConsent(), true);
  EXPECT_EQ(MaxSdkTesting::mediationDebuggerShows(), 1);
  // The queries made above, IsInitialized and GetSdkConfiguration, are absent: the list holds what
  // the game told the SDK, not what it asked. The key appears only by its length, 11 for
  // sdk-key-123.
  EXPECT_EQ(MaxSdkTesting::calls(),
            (Texts{"SetVerboseLogging(true)", "SetSdkKey(a key of 11 characters)", "SetUserId(\"adid-1\")",
                   "InitializeSdk()", "SetMuted(true)", "SetCreativeDebuggerEnabled(false)",
                   "SetHasUserConsent(true)", "ShowMediationDebugger()"}));
  EXPECT_FALSE(log.ContainsFragment("sdk-key-123")) << "the key stays off the log";
  EXPECT_TRUE(log.Contains("answer OnSdkInitializedEvent(IsSuccessfullyInitialized true, ConsentDialogState Applies, "
                           "CountryCode \"DE\") on the AppLovin thread"));
  EXPECT_FALSE(MaxSdk::Version().empty());
}

// Both ways to a failed start must still answer the callback, with IsSuccessfullyInitialized
// false, and a later load must then fail with NotInitialized rather than stay silent.
TEST_F(MaxSdkTest, AStartFailsAsScriptedOrWithoutAKeyAndThenNothingLoads) {
  struct Case {
    const char* name;
    json initialize;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"scripted failure", {{"result", "fail"}}, "sdk-key"},
      {"no SDK key", json::object(), ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Copied before the reset, because the old engine's settings cannot be read once it is gone.
    const engine::ApplicationSettings settings = engine->application();
    // Each case needs an SDK that has not been started, and that state goes with the engine. The
    // reset comes first because assigning the new engine directly would construct it while the old
    // one still lived.
    engine.reset();
    engine = std::make_unique<engine::Engine>(settings);
    // Set again for the rebuilt engine, so the failed load below is due to the failed start and
    // not to a missing network.
    os::Phone::Current().OverrideReachability(os::NetworkReachability::ReachableViaLocalAreaNetwork);
    WriteBehaviour(kAppLovin, Script({{"initialize", test.initialize}}));
    std::optional<SdkConfiguration> answer;
    MaxSdkCallbacks::OnSdkInitializedEvent().Add([&answer](SdkConfiguration configuration) { answer = configuration; });
    std::optional<ErrorInfo> failure;
    MaxSdkCallbacks::Interstitial().OnAdLoadFailedEvent.Add([&failure](std::string, ErrorInfo error) { failure = error; });
    MaxSdk::SetSdkKey(test.key);
    MaxSdk::InitializeSdk();
    Settle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->IsSuccessfullyInitialized);
    EXPECT_FALSE(MaxSdk::IsInitialized());
    MaxSdk::LoadInterstitial("inter-1");
    Settle();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Code, ErrorCode::NotInitialized);
  }
}

// Provokes the callbacks in the expected set at least once, checks that none of them ran on the
// test thread, then scripts one load for the main thread to show the exception.
TEST_F(MaxSdkTest, EveryCallbackComesFromTheSdkThreadUnlessScriptedForTheMainThread) {
  ListenToEverything();
  MaxSdk::SetSdkKey("sdk-key-123");
  MaxSdk::InitializeSdk();
  Settle();
  // Clicks, expansion and the failing unit are scripted because those callbacks do not come from a
  // plain load and show. The -1 durations are repeated since this formats object replaces the
  // default one.
  WriteBehaviour(kAppLovin, Script({{"units", {{"inter-empty", {{"load", {{"result", "fail"}}}}}}},
                                    {"formats",
                                     {{"banner", {{"show", {{"click", true}, {"expand", true}}}}},
                                      {"mrec", {{"show", {{"click", true}, {"expand", true}}}}},
                                      {"interstitial", {{"show", {{"durationSeconds", -1}, {"click", true}}}}},
                                      {"rewarded", {{"show", {{"durationSeconds", -1}, {"click", true}}}}},
                                      {"appOpen", {{"show", {{"durationSeconds", -1}, {"click", true}}}}}}}}));
  MaxSdk::CreateBanner("banner-1", BannerPosition::BottomCenter);
  MaxSdk::CreateMRec("mrec-1", MaxSdkBase::AdViewPosition::Centered);
  MaxSdk::LoadInterstitial("inter-1");
  MaxSdk::LoadRewardedAd("rewarded-1");
  MaxSdk::LoadAppOpenAd("appopen-1");
  MaxSdk::LoadInterstitial("inter-empty");  // fails: no fill
  Settle();
  MaxSdk::ShowBanner("banner-1");
  MaxSdk::ShowMRec("mrec-1");
  MaxSdk::ShowInterstitial("inter-1", "Victory", "{}");
  Settle();
  // Each fullscreen ad is closed before the next is shown; otherwise the next show would fail with
  // AdAlreadyShowing and its display callbacks would be missing from the set.
  MaxSdkTesting::Close("inter-1");
  MaxSdk::ShowRewardedAd("rewarded-1", "Retry", "{}");
  Settle();
  MaxSdkTesting::Close("rewarded-1");
  MaxSdk::ShowAppOpenAd("appopen-1", "Start", "{}");
  Settle();
  MaxSdkTesting::Close("appopen-1");
  MaxSdk::ShowInterstitial("inter-1", "Again", "{}");  // used up: display failed
  Settle();

  // A set, because this test is about which callbacks occur and on which thread; their order and
  // repeats are checked elsewhere.
  std::set<std::string> kinds;
  for (const Heard& entry : Heards()) {
    SCOPED_TRACE(entry.name);
    EXPECT_NE(entry.thread, std::this_thread::get_id());
    kinds.insert(entry.name);
  }
  const std::set<std::string> every = {
      "SdkInitialized",      "Banner.Loaded",        "Banner.RevenuePaid",     "Banner.Clicked",
      "Banner.Expanded",     "Banner.Collapsed",     "MRec.Loaded",            "MRec.RevenuePaid",
      "MRec.Clicked",        "MRec.Expanded",        "MRec.Collapsed",         "Interstitial.Loaded",
      "Interstitial.LoadFailed", "Interstitial.Displayed", "Interstitial.RevenuePaid", "Interstitial.Clicked",
      "Interstitial.Hidden", "Interstitial.DisplayFailed", "Rewarded.Loaded",   "Rewarded.Displayed",
      "Rewarded.RevenuePaid", "Rewarded.Clicked",    "Rewarded.ReceivedReward", "Rewarded.Hidden",
      "AppOpen.Loaded",      "AppOpen.Displayed",    "AppOpen.RevenuePaid",    "AppOpen.Clicked",
      "AppOpen.Hidden"};
  // Equality works both ways: a callback that never came fails the test, and so does one that was
  // not expected, such as a load failure of the rewarded unit.
  EXPECT_EQ(kinds, every);

  Forget();
  // Written after the start and obeyed by the next load, so tests can change the script in mid-run
  // without starting the SDK again.
  WriteBehaviour(kAppLovin, Script({{"formats", {{"interstitial", {{"load", {{"thread", "main"}}}}}}}}));
  MaxSdk::LoadInterstitial("inter-2");
  Settle();
  ASSERT_EQ(HeardNames(), Texts{"Interstitial.Loaded"});
  EXPECT_EQ(Heards()[0].thread, std::this_thread::get_id());
}

// Adds and removes handlers on this thread while the SDK thread walks the same list. A handler
// that stays connected must miss no raise: 200 rounds, 200 calls.
TEST_F(MaxSdkTest, HandlersComeAndGoWhileTheSdkThreadRaises) {
  Start();
  // Atomic because the SDK thread counts while the test thread reads.
  std::atomic<int> calls{0};
  auto& loaded = MaxSdkCallbacks::Interstitial().OnAdLoadedEvent;
  const auto kept = loaded.Add([&calls](std::string, AdInfo) { ++calls; });
  for (int round = 0; round < 200; ++round) {
    MaxSdkTesting::Raise(AdFormat::Interstitial, AdEvent::Loaded, "inter-" + std::to_string(round));
    // The SDK thread raises while this thread changes the list.
    std::vector<CallbackList<std::string, AdInfo>::HandlerId> added;
    // Whether these five hear the current raise depends on timing, so they do nothing and nothing
    // is expected of them. They only keep the list changing.
    for (int handler = 0; handler < 5; ++handler) added.push_back(loaded.Add([](std::string, AdInfo) {}));
    for (auto id : added) loaded.Remove(id);
  }
  // Raise hands its callback to the SDK thread and returns, so the count is final only after this
  // wait.
  WaitForCallbacks();
  EXPECT_EQ(calls.load(), 200) << "the kept handler heard every raise";
  EXPECT_EQ(loaded.size(), 1u);
  loaded.Remove(kept);
  loaded.Remove(kept);  // a second removal is ignored
  EXPECT_EQ(loaded.size(), 0u);
}

TEST_F(MaxSdkTest, FillsFollowTheUnitsScriptOverTheFormatsDefaults) {
  // The unit scripts are laid over the format's value by value. inter-empty names no delay and so
  // fails after the format's 1.0 s, inter-rich overrides it with 2.0 s, and inter-code gives no
  // error code and gets NoFill.
  WriteBehaviour(kAppLovin,
                 Script({{"formats",
                          {{"interstitial",
                            {{"load", {{"delaySeconds", 1.0}, {"revenue", 0.004}, {"networkName", "Default Net"}}},
                             {"show", {{"durationSeconds", -1}}}}}}},
                         {"units",
                          {{"inter-rich",
                            {{"load",
                              {{"delaySeconds", 2.0}, {"revenue", 0.009}, {"networkName", "Rich Net"},
                               {"networkPlacement", "rich-placement"}, {"creativeId", "creative-7"},
                               {"waterfallLatencyMillis", 1900}}}}},
                           {"inter-empty", {{"load", {{"result", "fail"}, {"errorCode", 204}, {"message", "none"}}}}},
                           {"inter-code", {{"load", {{"result", "fail"}}}}}}}}));
  ListenToEverything();
  Start();
  struct Case {
    std::string id;
    bool fills;
    double latency;
    double revenue;
    std::string network;
    int errorCode;
  };
  const std::vector<Case> cases = {
      {"inter-rich", true, 2.0, 0.009, "Rich Net", 0},
      {"inter-plain", true, 1.0, 0.004, "Default Net", 0},
      {"inter-empty", false, 1.0, 0, "", 204},
      {"inter-code", false, 1.0, 0, "", static_cast<int>(ErrorCode::NoFill)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.id);
    Forget();
    MaxSdk::LoadInterstitial(test.id);
    // Checks just before and just after the scripted delay: for 2.0 s, nothing may have come by
    // 1.85 s and the answer must be there by 2.15 s.
    Run(test.latency - 0.15);
    EXPECT_TRUE(HeardNames().empty()) << "not before its latency";
    Run(0.3);
    const std::vector<Heard> answers = Heards();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, test.id);
    EXPECT_EQ(MaxSdk::IsInterstitialReady(test.id), test.fills);
    if (test.fills) {
      EXPECT_EQ(answers[0].name, "Interstitial.Loaded");
      EXPECT_DOUBLE_EQ(answers[0].info.Revenue, test.revenue);
      EXPECT_EQ(answers[0].info.NetworkName, test.network);
      EXPECT_EQ(answers[0].info.AdUnitIdentifier, test.id);
      EXPECT_EQ(answers[0].info.AdFormat, "Interstitial");
    } else {
      EXPECT_EQ(answers[0].name, "Interstitial.LoadFailed");
      EXPECT_EQ(static_cast<int>(answers[0].error.Code), test.errorCode);
    }
  }
  EXPECT_TRUE(log.ContainsFragment("networkPlacement: rich-placement, placement: , creativeIdentifier: creative-7, "
                                   "revenue: 0.009, waterfallLatencyMillis: 1900]"));
  EXPECT_TRUE(log.ContainsFragment("Interstitial.OnAdLoadFailedEvent(\"inter-empty\", [ErrorInfo code: 204"));
}

TEST_F(MaxSdkTest, AnAdIsReadyFromItsLoadUntilItsShowAndAShowWithoutOneFailsToDisplay) {
  ListenToEverything();
  Start();
  EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded-1"));
  MaxSdk::ShowRewardedAd("rewarded-1", "Retry", "{}");
  Settle();
  ASSERT_EQ(HeardNames(), Texts{"Rewarded.DisplayFailed"});
  EXPECT_EQ(Heards()[0].error.Code, ErrorCode::AdNotReady);
  EXPECT_TRUE(Application().empty()) << "nothing covered the game";

  Forget();
  MaxSdk::LoadRewardedAd("rewarded-1");
  Settle();
  EXPECT_TRUE(MaxSdk::IsRewardedAdReady("rewarded-1"));
  EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded-2")) << "per unit";
  // Readiness drops within the call itself, before any callback is delivered, so a second show
  // cannot find the same ad.
  MaxSdk::ShowRewardedAd("rewarded-1", "Retry", "{\"k\":1}");
  EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded-1")) << "used up by its show";
  Settle();
  EXPECT_TRUE(MaxSdkTesting::IsShowing("rewarded-1"));
  ASSERT_GE(Heards().size(), 2u);
  // Entry 0 is the load's callback, heard since the last Forget, so entry 1 is the first one the
  // show raised. It carries the placement passed to ShowRewardedAd.
  EXPECT_EQ(Heards()[1].info.Placement, "Retry");
  EXPECT_TRUE(MaxSdkTesting::Close("rewarded-1"));
  Settle();
  EXPECT_FALSE(MaxSdkTesting::IsShowing("rewarded-1"));
  EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded-1"));
  EXPECT_FALSE(MaxSdkTesting::Close("rewarded-1")) << "nothing left to close";

  Forget();
  os::Phone::Current().OverrideReachability(os::NetworkReachability::NotReachable);
  MaxSdk::LoadRewardedAd("rewarded-1");
  Settle();
  ASSERT_EQ(HeardNames(), Texts{"Rewarded.LoadFailed"});
  EXPECT_EQ(Heards()[0].error.Code, ErrorCode::NetworkError);
  EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rewarded-1"));
}

TEST_F(MaxSdkTest, TheRewardComesBeforeOrAfterTheHiddenCallbackOrNotAtAll) {
  struct Case {
    const char* reward;  // null: the default
    Texts heard;
  };
  const std::vector<Case> cases = {
      {nullptr, {"Rewarded.ReceivedReward", "Rewarded.Hidden"}},
      {"before", {"Rewarded.ReceivedReward", "Rewarded.Hidden"}},
      {"after", {"Rewarded.Hidden", "Rewarded.ReceivedReward"}},
      {"none", {"Rewarded.Hidden"}},
  };
  ListenToEverything();
  Start();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.reward ? test.reward : "default");
    json show = {{"durationSeconds", 2.0}, {"rewardLabel", "gems"}, {"rewardAmount", 5}};
    // With a null reward the key is left out altogether, which tests the default rather than a
    // value equal to it.
    if (test.reward) show["reward"] = test.reward;
    WriteBehaviour(kAppLovin, Script({{"formats", {{"rewarded", {{"show", show}}}}}}));
    MaxSdk::LoadRewardedAd("rewarded-1");
    Settle();
    MaxSdk::ShowRewardedAd("rewarded-1", "Retry", "{}");
    Settle();
    // Drops the load and display callbacks, so what remains to compare is only what closing the ad
    // raises.
    Forget();
    // The ad lasts 2.0 s here because the script replaces the fixture's -1, so no Close is needed.
    Run(2.1);  // it closes by itself
    EXPECT_EQ(HeardNames(), test.heard);
    for (const Heard& entry : Heards()) {
      // In the "none" case the loop checks nothing; that no reward came is already settled by the
      // comparison of names.
      if (entry.name != "Rewarded.ReceivedReward") continue;
      EXPECT_EQ(entry.reward.Label, "gems");
      EXPECT_EQ(entry.reward.Amount, 5);
    }
  }
}

TEST_F(MaxSdkTest, AFullscreenAdCoversTheGameFromDisplayToCloseAndAFailedDisplayDoesNot) {
  ListenToEverything();
  Start();
  MaxSdk::LoadInterstitial("inter-1");
  MaxSdk::LoadAppOpenAd("appopen-1");
  Settle();
  MaxSdk::ShowInterstitial("inter-1", "Victory", "{}");
  Settle();
  EXPECT_EQ(Application(), (Texts{"focus lost", "paused"}));
  EXPECT_TRUE(engine->applicationPaused());
  // appopen-1 is loaded, so the only reason left to refuse it is the interstitial still on screen.
  MaxSdk::ShowAppOpenAd("appopen-1", "Start", "{}");  // one fullscreen ad at a time
  Settle();
  EXPECT_EQ(Heards().back().name, "AppOpen.DisplayFailed");
  EXPECT_EQ(Heards().back().error.Code, ErrorCode::AdAlreadyShowing);
  MaxSdkTesting::Close("inter-1");
  Settle();
  EXPECT_EQ(Application(), (Texts{"focus lost", "paused", "resumed", "focus back"}));
  EXPECT_FALSE(engine->applicationPaused());

  Forget();
  WriteBehaviour(kAppLovin, Script({{"formats", {{"appOpen", {{"show", {{"result", "fail"}, {"errorCode", -77}}}}}}}}));
  // No load comes between this show and the refused one, so the test relies on the refusal not
  // having used the ad up.
  MaxSdk::ShowAppOpenAd("appopen-1", "Start", "{}");
  Settle();
  ASSERT_EQ(HeardNames(), Texts{"AppOpen.DisplayFailed"});
  // Compared as a number because the script gives a raw code, which must reach the game unchanged.
  EXPECT_EQ(static_cast<int>(Heards()[0].error.Code), -77);
  EXPECT_TRUE(Application().empty());
  EXPECT_FALSE(MaxSdk::IsAppOpenAdReady("appopen-1")) << "a failed display uses the ad up";
}

// Follows one banner on a running clock: a fill takes 1.0 s, and the next is requested 10 s after
// the last one arrived, so fills are 11 s apart. Revenue is tied to a fill being on screen, not to
// the number of shows.
TEST_F(MaxSdkTest, BannersRefreshWhileTheyExistAndPayForEachFillWhileShown) {
  WriteBehaviour(kAppLovin,
                 Script({{"formats", {{"banner", {{"load", {{"delaySeconds", 1.0}, {"revenue", 0.0005}}},
                                                  {"refreshSeconds", 10}}}}}}));
  ListenToEverything();
  Start();
  MaxSdk::CreateBanner("banner-1", BannerPosition::BottomCenter);
  Run(1.1);
  EXPECT_EQ(HeardNames(), Texts{"Banner.Loaded"}) << "created, then loaded; hidden banners earn nothing";
  MaxSdk::ShowBanner("banner-1");
  WaitForCallbacks();
  EXPECT_EQ(HeardNames(), (Texts{"Banner.Loaded", "Banner.RevenuePaid"})) << "the fill on screen is paid";
  MaxSdk::HideBanner("banner-1");
  MaxSdk::ShowBanner("banner-1");
  WaitForCallbacks();
  EXPECT_EQ(HeardNames().size(), 2u) << "a fill is paid once";

  Forget();
  // The clock goes from 1.1 s to 12.1 s. The first fill came at 1.0 s, so the refresh is due at
  // 11.0 s and fills at 12.0 s, inside this run.
  Run(11.0);  // ten seconds after the fill, the next one, with its latency
  EXPECT_EQ(HeardNames(), (Texts{"Banner.Loaded", "Banner.RevenuePaid"})) << "a refresh while shown";
  MaxSdk::HideBanner("banner-1");
  Forget();
  // Runs to 23.1 s, just past the next fill at 23.0 s. The banner still refreshes while hidden,
  // but the fill is not paid.
  Run(11.0);
  EXPECT_EQ(HeardNames(), Texts{"Banner.Loaded"}) << "a refresh while hidden";

  MaxSdk::DestroyBanner("banner-1");
  Forget();
  // Long enough for two more fills at 11 s apart, so a refresh left running after the destroy
  // would be heard.
  Run(25.0);
  EXPECT_TRUE(HeardNames().empty()) << "no refresh after destroy";
  EXPECT_FALSE(MaxSdkTesting::Refresh(AdFormat::Banner, "banner-1"));

  MaxSdk::CreateBanner("banner-1", 0, 40);  // a new banner starts again
  Run(1.1);
  EXPECT_EQ(HeardNames(), Texts{"Banner.Loaded"});
}

TEST_F(MaxSdkTest, TheBannerLayoutFollowsPositionWidthAndTheScreen) {
  // 800 by 1600 pixels at density 2 make a screen of 400 by 800 in layout units, and the expected
  // rectangles below are in those units.
  WriteBehaviour(kAppLovin, Script({{"geometry", {{"screenDensity", 2.0}, {"adaptiveBannerHeight", 64},
                                                  {"screenWidthPixels", 800}, {"screenHeightPixels", 1600}}}}));
  Start();
  EXPECT_FLOAT_EQ(MaxSdkUtils::GetScreenDensity(), 2.0f);
  EXPECT_FLOAT_EQ(MaxSdkUtils::GetAdaptiveBannerHeight(400), 64.0f);
  struct Case {
    const char* name;
    std::function<void()> create;
    MaxSdkBase::Rect expected;
  };
  // On the 400 by 800 screen, the bottom banner sits at 800 - 64 = 736, the one 320 wide at the
  // right edge starts at 400 - 320 = 80, and the centred one, 50 high once not adaptive, at (800 -
  // 50) / 2 = 375. A given point is kept as it is, even at 975, below the screen's end.
  const std::vector<Case> cases = {
      {"bottom centre, full width", [] { MaxSdk::CreateBanner("b", BannerPosition::BottomCenter); }, {0, 736, 400, 64}},
      {"top right, narrower",
       [] {
         MaxSdk::CreateBanner("b", BannerPosition::TopRight);
         MaxSdk::SetBannerWidth("b", 320);
       },
       {80, 0, 320, 64}},
      {"centred, not adaptive",
       [] {
         MaxSdk::CreateBanner("b", BannerPosition::Centered);
         MaxSdk::SetBannerExtraParameter("b", "adaptive_banner", "false");
       },
       {0, 375, 400, 50}},
      {"at a point", [] { MaxSdk::CreateBanner("b", 0, 975); }, {0, 975, 400, 64}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Removes the previous case's banner, so its width and extra parameter do not carry over to
    // the next. In the first case there is nothing to destroy, and the call must put up with that.
    MaxSdk::DestroyBanner("b");
    const MaxSdkBase::Rect empty = MaxSdk::GetBannerLayout("b");
    EXPECT_EQ(empty.width, 0) << "no banner, no layout";
    test.create();
    // Read straight after creation with no wait, so the layout must come from the position and the
    // geometry and not from a fill.
    const MaxSdkBase::Rect rect = MaxSdk::GetBannerLayout("b");
    EXPECT_FLOAT_EQ(rect.x, test.expected.x);
    EXPECT_FLOAT_EQ(rect.y, test.expected.y);
    EXPECT_FLOAT_EQ(rect.width, test.expected.width);
    EXPECT_FLOAT_EQ(rect.height, test.expected.height);
  }
}

TEST_F(MaxSdkTest, ADamagedBehaviourFileIsAnErrorAndTheDefaultsServe) {
  engine->application().contentPath = folder + "/no-content";  // only the built-in defaults behind it
  std::filesystem::create_directories(folder + "/Vendor");
  // The text breaks off after the colon, so it cannot be parsed as JSON. The stream is a temporary
  // and closes at the end of the statement, so the file is complete on disk before Start.
  std::ofstream(folder + "/Vendor/applovin.json", std::ios::trunc) << "{ \"initialize\": ";
  ListenToEverything();
  Start();
  EXPECT_TRUE(log.ContainsFragment("/Vendor/applovin.json is damaged (not a JSON object); ignored"));
  EXPECT_TRUE(MaxSdk::IsInitialized());
  MaxSdk::LoadInterstitial("inter-1");
  Settle();
  ASSERT_EQ(HeardNames(), Texts{"Interstitial.Loaded"});

  // This file is valid JSON with one value of the wrong type. Only that value falls back to its
  // default, with a warning; the load still succeeds and reports a revenue of 0.
  WriteBehaviour(kAppLovin, {{"formats", {{"interstitial", {{"load", {{"revenue", "lots"}}}}}}}});
  MaxSdk::LoadInterstitial("inter-2");
  Settle();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                           "Behaviour \"interstitial \"inter-2\" load\": bad \"revenue\" \"lots\"; the default is used"));
  EXPECT_DOUBLE_EQ(Heards().back().info.Revenue, 0);
}

// The handler lists and the SDK's started state live only as long as the engine, so a new engine
// begins with neither.
TEST_F(MaxSdkTest, TheListsEmptyWhenTheEngineGoesAndUndeliveredAnswersDrop) {
  std::atomic<int> calls{0};
  Start();
  WriteBehaviour(kAppLovin, Script({{"formats", {{"interstitial", {{"load", {{"delaySeconds", 1.0}}}}}}}}));
  MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.Add([&calls](std::string, AdInfo) { ++calls; });
  MaxSdk::LoadInterstitial("inter-1");
  // No time has been run since the load, so its 1.0 s delay is still open when the engine goes.
  // The answer must be dropped, not delivered during the teardown.
  engine.reset();
  EXPECT_EQ(calls.load(), 0);
  engine = std::make_unique<engine::Engine>(engine::ApplicationSettings{});
  EXPECT_EQ(MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size(), 0u);
  EXPECT_FALSE(MaxSdk::IsInitialized());
}

}  // namespace
}  // namespace vendor::applovin
