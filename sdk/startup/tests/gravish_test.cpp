/*
 * Takes the start-up version check through whole runs of the application: a test picks the running
 * version, the settings and perhaps remote values, starts Cavish and then Gravish, and reads the
 * outcome from the popup, the reported results and the captured log. GravishRun holds what a run
 * shares. Gravish waits for Cavish to report, so a version setting has to be in place before that
 * report if the check is to see it. When no update is asked for, the start ends within the call; a
 * soft popup holds it until the skip button or the back key closes it, and a forced popup keeps
 * holding it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/tests/ProbeModules.h"
#include "sdk/startup/gravish/Gravish.h"

#include "platform/debug/OptionsPanel.h"
#include "platform/engine/Input.h"
#include "platform/engine/ObjectFile.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/gravish/GravishDebugger.h"
#include "sdk/startup/gravish/UpdateRequiredPopup.h"

namespace QuillmoorGames::GravishModule {
namespace {

using namespace Toskel::testing;
using CavishModule::Cavish;
using DataUsageConsent::DataUsageConsentManager;
using CavishModule::Attributes::RemoteSettingAttribute;
using KordinModule::StoredValue;
using R = Toskel::InitializationResult;
using Toskel::FailureReason;
using Toskel::Managers::GlobalEventsManager;

// A remote-configuration provider that is ready at once and serves the values the test sets.
class ScriptedRemoteValues final : public CavishModule::IRemoteSettingsService {
 public:
  void Initialize() override {}
  bool Ready() const override { return true; }
  // Calls back before returning and keeps nothing, so a test needs no frames for the provider to
  // become ready.
  void WhenReady(ReadyCallback callback) override { callback(R::Initialized); }
  // A key the test did not set gives a default-constructed StoredValue, not an error. The key is
  // copied into a std::string because this map's default ordering cannot look up a string_view.
  StoredValue GetValue(const CavishModule::RemoteValueType&, std::string_view key) override {
    auto value = values.find(std::string(key));
    return value == values.end() ? StoredValue() : value->second;
  }
  // Fill this before PrepareRemoteSettings: an empty map there means the provider is not
  // registered at all.
  std::map<std::string, StoredValue> values;
};

// The provider a run registers: a base of the run, so that it outlives the reset that lets go of
// the registry holding it.
struct WithRemoteValues {
  // Bases are destroyed in reverse order of their listing. With this one listed first, SdkRun is
  // torn down while the object whose address was registered still exists.
  ScriptedRemoteValues remote;
};

// One run of the application over the shipped content, at an application version of the test's
// choosing, on the shared set-up (fresh singletons, a device clock moved by hand, the engine log
// captured).
class GravishRun : public WithRemoteValues, public Toskel::testing::SdkRun {
 public:
  explicit GravishRun(std::string version = "1.4")
      : SdkRun(Toskel::testing::TestApplication("content", std::move(version))) {
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    // The shipped settings require internet, so a run left offline would end in NoInternet before
    // any version is compared. The offline test switches this back after construction.
    SetOnline(true);
  }

  // The remote settings as the start-up runs them: the load-time hooks, then Cavish's start, with
  // the scripted provider when it serves something (else Cavish fails with NoService).
  void StartRemoteSettings() {
    PrepareRemoteSettings();
    Cavish::Instance().Initialize();
  }
  // Kept apart from Cavish's own start so that a test can have Gravish already waiting when Cavish
  // reports.
  void PrepareRemoteSettings() {
    // With nothing to serve, Cavish ends in FailedToInitialize and Gravish goes on with the values
    // in its own settings, which is how most tests here set a minimum version directly.
    if (!remote.values.empty()) Cavish::RegisterService("FirebaseRemoteConfigService", &remote);
    Cavish::PreInitialize();
    Gravish::Inject();
    // Cavish goes on after any final consent result; a consent module switched off gives one at once.
    DataUsageConsentManager::Config()->Enabled = false;
    // Has to follow the line that clears Enabled, since it is the switched-off module that gives
    // its result at once.
    DataUsageConsentManager::Instance().Initialize();
  }
  // The waiter is added after the start, so a result reached inside Initialize is still delivered
  // to it, and tests can read the results without running a frame. An empty vector therefore means
  // that the start is still held. One call adds one waiter, which is served once: a success that
  // follows a reported failure adds no second entry.
  void StartGravish() {
    Gravish::Instance().Initialize();
    Gravish::Instance().WhenReady([this](R result) { results.push_back(result); });
  }

  // The default step is short enough to catch the popup halfway through its close animation, which
  // the soft update test looks at 0.05 s after closing.
  void RunSeconds(double seconds, double step = 0.05) { SdkRun::RunSeconds(seconds, step); }
  // The tap needs a frame in which per-frame input handling can see it. That frame also moves the
  // clock by 0.01 s, so a time measured across this call is slightly longer than the waiting
  // before it.
  void PressBackKey() {
    engine.input().TapKey(engine::KeyCode::Escape);
    RunSeconds(0.01, 0.01);
  }

  // Gives the live settings object, so a change made through it reaches Gravish without a reload.
  // The shared pointer is a temporary here, so the reference relies on Gravish keeping its own
  // hold on the object.
  GravishConfig& config() { return *Gravish::Config(); }
  // Searches the scene anew at each call: null before a popup is shown and again once it has been
  // destroyed. A pointer a test saved earlier tells nothing about that, so tests compare it with a
  // new search.
  UpdateRequiredPopup* popup() { return engine.FindFirstOfType<UpdateRequiredPopup>(); }
  // An unset reference counts as hidden. That the shipped layout has its buttons is checked by the
  // settings test on the popup's parts.
  static bool Shown(const engine::Ref<engine::ui::Button>& button) {
    return button && button->sceneObject().activeInHierarchy();
  }
  std::vector<Line> Lines() const { return LinesOf(capture, "Gravish"); }

  std::vector<R> results;  // what WhenReady reported
};

// ---- the shipped settings and layout ----

TEST(GravishSettings, TheShippedSettingsCheckNothingUntilTheRemoteSettingsSaySo) {
  GravishRun run;
  std::shared_ptr<GravishConfig> config = Gravish::Config();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->AutoInitialize);  // the start-up chain starts it
  EXPECT_TRUE(config->Enabled);
  EXPECT_TRUE(config->InternetRequired);
  EXPECT_FALSE(config->forceUpdate);
  // An empty minimum asks for no version at all, so with these defaults no popup comes up whatever
  // version is running.
  EXPECT_EQ(config->minimumVersion, "");
  EXPECT_TRUE(config->_androidSystemBackButtonEnabled);
  EXPECT_TRUE(config->playStoreLink.starts_with("https://play.google.com/store/apps/details?id="));
  EXPECT_TRUE(config->appStoreLink.starts_with("https://apps.apple.com/"));
  EXPECT_EQ(config->popupTemplate.path(), "Gravish/UpdateRequiredPopup");

  std::vector<std::string> remote;
  // Goes through the declared fields instead of naming them, so that a field newly marked as
  // remote, a renamed key or a changed order fails the comparison below.
  for (const engine::Field& field : engine::FieldsOf<GravishConfig>()) {
    if (const auto* mark = field.Attribute<RemoteSettingAttribute>()) {
      EXPECT_TRUE(mark->UseAsDefault()) << field.name();
      remote.push_back(field.name() + " <- " + mark->Name());
    }
  }
  EXPECT_EQ(remote, (std::vector<std::string>{"Enabled <- gravishEnabled", "forceUpdate <- forceUpdate",
                                              "minimumVersion <- minimumVersion"}));
  EXPECT_EQ(run.capture.Count(engine::LogType::Error) + run.capture.Count(engine::LogType::Warning), 0u);
}

TEST(GravishSettings, TheShippedPopupHasEveryPartAndClosesInItsAnimationsTime) {
  GravishRun run;
  std::shared_ptr<engine::ObjectFile> layout = run.config().popupTemplate.get();
  ASSERT_NE(layout, nullptr) << run.capture.messages().back();
  auto* popup = engine::Instantiate(*layout).FindComponent<UpdateRequiredPopup>();
  ASSERT_NE(popup, nullptr);
  // The text after << is evaluated just when the check fails, and a failure here means at least
  // one message was logged, so back() has something to return.
  EXPECT_EQ(run.capture.Count(engine::LogType::Error) + run.capture.Count(engine::LogType::Warning), 0u)
      << run.capture.messages().back();
  ASSERT_TRUE(popup->animator && popup->updateButton && popup->updateSoftButton && popup->skipVersionButton);
  // Scaled time stands still while the game is paused. An animator running on it would leave the
  // popup stuck half closed, as the paused case of the soft update test would show.
  EXPECT_EQ(popup->animator->updateMode(), engine::anim::UpdateMode::UnscaledTime);
  EXPECT_TRUE(popup->animator->HasParameter(UpdateRequiredPopup::close));
  const engine::anim::AnimatorState* closing = popup->animator->controller()->FindState("Close");
  ASSERT_NE(closing, nullptr);
  // The closing time is held twice, as a constant in the code and as the length of a state in the
  // layout's animator. Change both together, or the popup's removal no longer matches the end of
  // its animation.
  EXPECT_FLOAT_EQ(closing->length, float(UpdateRequiredPopup::CloseSeconds));
}

TEST(GravishSettings, ALayoutWithoutItsPartsOrAStoreLinkSaysWhatIsMissing) {
  GravishRun run;
  // Cleared before the component is added, because the component checks its parts while being
  // added: the errors are read below without a frame in between.
  run.config().playStoreLink.clear();
  engine::SceneObject::Create("Bare").AddComponent<UpdateRequiredPopup>();
  // One missing part does not stop the remaining checks, so a broken layout shows its full list at
  // once. The order of the lines is part of the expectation.
  EXPECT_EQ(run.capture.messages(engine::LogType::Error),
            (std::vector<std::string>{"Animator component is missing.", "updateButton is null.",
                                      "skipVersionButton is null.", "updateSoftButton is null.",
                                      "playStoreLink is empty."}));
}

// ---- the version check ----

TEST(GravishCheck, APopupOnlyWhenTheMinimumIsAboveTheRunningVersionAndBadVersionsNeverBlock) {
  struct Case {
    const char* name;
    const char* running;
    const char* minimum;
    bool popup;
    // The beginning of the expected error line; whatever the log puts after it is left free.
    std::optional<std::string> error;
  };
  // Parts are compared as numbers: for 1.10 against 1.4 the second parts are 10 and 4, so 1.10 is
  // the higher, although text order would say the opposite. If one version runs out of parts
  // first, it is the lower one: running 1.2 is asked to update to 1.2.0, while running 1.4.0
  // satisfies a minimum of 1.4. A text that is no version, on either side, logs an error and lets
  // the start go through, so a mistyped setting cannot lock players out.
  const std::vector<Case> cases = {
      {"no minimum", "1.4", "", false, std::nullopt},
      {"1.4 is lower than 1.4.0", "1.4.0", "1.4", false, std::nullopt},
      {"the same version", "1.4.2", "1.4.2", false, std::nullopt},
      {"newer than the minimum", "2.0", "1.9.9", false, std::nullopt},
      {"1.10 is above 1.4", "1.4", "1.10", true, std::nullopt},
      {"1.2.0 is above 1.2", "1.2", "1.2.0", true, std::nullopt},
      {"a minimum that is no version", "1.4", "1.5-beta",  false,
       "The minimum version \"1.5-beta\" is not a version number; no update is asked for"},
      {"a running version that is no version", "1.4-rc1", "1.5", false,
       "The application version \"1.4-rc1\" is not a version number; no update is asked for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GravishRun run(c.running);
    run.config().minimumVersion = c.minimum;
    run.StartRemoteSettings();  // no provider: Cavish fails, the asset's values stay in force
    ASSERT_EQ(Cavish::Instance().State().Value(), R::FailedToInitialize);
    run.StartGravish();
    EXPECT_EQ(run.popup() != nullptr, c.popup);
    // With the popup up, the waiter has not been called, hence the empty vector; without it,
    // success was reported during StartGravish.
    EXPECT_EQ(run.results, c.popup ? std::vector<R>{} : std::vector<R>{R::Initialized});
    std::vector<std::string> errors = run.capture.messages(engine::LogType::Error);
    const bool logged = std::any_of(errors.begin(), errors.end(),
                                    [&](const std::string& line) { return c.error && line.starts_with(*c.error); });
    EXPECT_EQ(logged, c.error.has_value());
    if (!c.popup) {
      EXPECT_EQ(Gravish::Instance().UserResponseDuration(), 0);
    }
  }
}

TEST(GravishCheck, WaitsForTheRemoteSettingsAndUsesTheirValuesOverTheAssets) {
  GravishRun run("1.4");
  run.remote.values = {{"forceUpdate", true}, {"minimumVersion", "2.0"}};
  run.PrepareRemoteSettings();
  run.StartGravish();  // before Cavish has reported
  EXPECT_EQ(run.Lines(), (std::vector<Line>{
                             Info("Initializing..."),
                             Warn("Cavish is required for Gravish. Will continue after Cavish initialization"),
                         }));
  // A second of frames without a report from Cavish must bring neither a popup nor a check against
  // the asset's values.
  run.RunSeconds(1);
  EXPECT_EQ(run.popup(), nullptr);

  // Cavish's report releases the waiting check inside this call. The remote 2.0 has by then
  // replaced the asset's minimum in the live settings, and the popup is up before any frame runs.
  Cavish::Instance().Initialize();
  EXPECT_EQ(run.config().minimumVersion, "2.0");
  ASSERT_NE(run.popup(), nullptr);
  EXPECT_TRUE(run.popup()->forceUpdate());
  EXPECT_TRUE(run.results.empty());
}

TEST(GravishCheck, SwitchedOffRemotelyItFailsWithDisabledAndShowsNothing) {
  GravishRun run("1.4");
  // A minimum of 9.0 would bring up the popup for version 1.4, so its absence shows that the
  // remote switch is honoured before the versions are compared.
  run.remote.values = {{"gravishEnabled", false}, {"minimumVersion", "9.0"}};
  run.StartRemoteSettings();
  run.StartGravish();
  EXPECT_EQ(run.results, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(Gravish::Instance().FailureReason(), FailureReason::Disabled);
  EXPECT_EQ(run.popup(), nullptr);
}

TEST(GravishCheck, StartedOfflineItChecksOnceTheNetworkReturnsEvenMidGame) {
  GravishRun run("1.4");
  run.config().minimumVersion = "1.5";
  run.StartRemoteSettings();
  // The network goes after the remote settings have run, so the failure below is that of Gravish's
  // own start.
  GravishRun::SetOnline(false);
  run.StartGravish();
  EXPECT_EQ(run.results, std::vector<R>{R::FailedToInitialize});
  EXPECT_EQ(Gravish::Instance().FailureReason(), FailureReason::NoInternet);
  EXPECT_EQ(run.popup(), nullptr);

  // The change of network state itself resumes the start: no frame runs before the popup is looked
  // for. The state goes from failed back to Initializing and stays there until the popup is
  // answered.
  GravishRun::SetOnline(true);
  ASSERT_NE(run.popup(), nullptr);
  EXPECT_EQ(Gravish::Instance().State().Value(), R::Initializing);
  EXPECT_EQ(run.Lines().back(), Info("Version 1.4 is older than the minimum version 1.5: soft update"));
  run.popup()->skipVersionButton->Click();
  EXPECT_TRUE(Gravish::Instance().Ready());
  EXPECT_EQ(run.results, std::vector<R>{R::FailedToInitialize});  // that waiter was served by the failure
}

TEST(GravishCheck, ATemplateThatGivesNoPopupFailsTheStartInsteadOfHoldingItForEver) {
  struct Case {
    const char* name;
    // An AssetRef can name nothing, as in the first case, or hold an object directly, as in the
    // second, where a layout parsed in memory spares the shipped content a broken file.
    engine::AssetRef<engine::ObjectFile> layout;
  };
  const std::vector<Case> cases = {
      {"no template", {}},
      {"a template without the popup",
       engine::AssetRef<engine::ObjectFile>(
           engine::ObjectFile::Read(engine::Json::parse(R"({"objects": [{"name": "Empty"}]})"), "Empty.json"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GravishRun run("1.4");
    run.config().minimumVersion = "1.5";
    run.config().popupTemplate = c.layout;
    run.StartRemoteSettings();
    run.StartGravish();
    EXPECT_EQ(run.results, std::vector<R>{R::FailedToInitialize});
    EXPECT_EQ(Gravish::Instance().FailureReason(), FailureReason::InvalidConfig);
    // Gives the engine frames in which to carry out a destruction. In the second case the layout
    // does produce an object named Empty, and the failed start must not leave it in the scene.
    run.RunSeconds(0.1);
    EXPECT_FALSE(engine::SceneObject::Find("Empty"));
    EXPECT_TRUE(run.capture.ContainsFragment("gives no UpdateRequiredPopup"));
  }
}

// ---- soft and forced mode ----

// A run whose check shows the popup: running 1.4, minimum 1.10.
GravishRun& ShowPopup(GravishRun& run, bool forced) {
  // Both values are set before the start because the popup takes its mode from them when it is
  // shown. No remote values are scripted here, so nothing overrides them.
  run.config().minimumVersion = "1.10";
  run.config().forceUpdate = forced;
  run.StartRemoteSettings();
  run.StartGravish();
  return run;
}

TEST(GravishSoftUpdate, TheUpdateButtonOpensTheStoreAndSkipOrTheBackKeyReleasesTheStart) {
  struct Case {
    const char* name;
    bool backKey;
    bool both;         // the button and the back key in one frame
    double timeScale;  // the game paused mid-game
  };
  const std::vector<Case> cases = {
      {"skip button", false, false, 1},
      {"back key", true, false, 1},
      {"skip button and back key in one frame", true, true, 1},
      {"back key while the game is paused", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GravishRun run;
    ShowPopup(run, false);
    UpdateRequiredPopup* popup = run.popup();
    ASSERT_NE(popup, nullptr);
    // Exactly the moment the popup appeared: the start showed it without running a frame, so the
    // clock has not moved since.
    const auto shownAt = run.clock.UtcNow();
    EXPECT_FALSE(GravishRun::Shown(popup->updateButton));
    EXPECT_TRUE(GravishRun::Shown(popup->updateSoftButton));
    EXPECT_TRUE(GravishRun::Shown(popup->skipVersionButton));
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "UpdateRequiredPopup");

    ASSERT_TRUE(popup->updateSoftButton->Click());
    EXPECT_EQ(run.engine.openedUrls(), std::vector<std::string>{run.config().playStoreLink});
    // Opening the store is no answer to the popup. Three seconds later the same popup is still up
    // and the start still held, so a player who comes back without updating can still skip. These
    // seconds are also the least the response time below may show.
    run.RunSeconds(3);
    EXPECT_TRUE(run.results.empty());
    EXPECT_EQ(run.popup(), popup);

    int closed = 0;
    auto closedAt = shownAt;
    // Closed() belongs to the class and outlives this case. The connection is declared after the
    // two variables its callback writes to, so it is cut before they go.
    engine::ScopedConnection counting = UpdateRequiredPopup::Closed().Connect([&] {
      ++closed;
      closedAt = run.clock.UtcNow();
    });
    engine::Time::setTimeScale(c.timeScale);
    // In the case with both, the click closes the popup at once and the key arrives in the next
    // frame, while the close animation is playing. That second request must be ignored, or Closed
    // would be counted twice.
    if (!c.backKey || c.both) popup->skipVersionButton->Click();
    if (c.backKey) run.PressBackKey();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(run.results, std::vector<R>{R::Initialized});
    // The end is taken from the clock when Closed is raised, because it differs by case: about 3 s
    // for the button, slightly more for the key, whose frame moves the clock first.
    EXPECT_DOUBLE_EQ(Gravish::Instance().UserResponseDuration(), std::chrono::duration<double>(closedAt - shownAt).count());
    EXPECT_GE(Gravish::Instance().UserResponseDuration(), 3);

    // The popup plays its close animation, then goes.
    run.RunSeconds(0.05);
    ASSERT_EQ(run.popup(), popup);
    EXPECT_EQ(popup->animator->GetCurrentAnimatorStateInfo().name, "Close");
    // Brings the time since closing to about 0.2 s. The popup was still there at 0.05 s, so its
    // removal falls between the two looks.
    run.RunSeconds(0.15);
    EXPECT_EQ(run.popup(), nullptr);
    EXPECT_FALSE(Gravish::Instance().popup());
    EXPECT_EQ(GlobalEventsManager::ActiveUI(), "UpdateRequiredPopup") << "a closed popup leaves the name as it was";
    // Destroying the popup at the end of its animation does not raise Closed again.
    EXPECT_EQ(closed, 1);
  }
}

TEST(GravishSoftUpdate, TheBackKeyDoesNothingWhenThePopupDoesNotOwnItOrTheSettingsSayNo) {
  // A soft popup obeys the back key when the active UI carries its name and the settings allow the
  // key. Each case breaks one of these conditions and leaves the other intact.
  struct Case {
    const char* name;
    std::optional<std::string> activeUi;
    bool backKeyEnabled;
  };
  const std::vector<Case> cases = {
      {"another screen owns the key", "ShopScreen", true},
      {"nobody owns the key", std::nullopt, true},
      {"the back key switched off", "UpdateRequiredPopup", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GravishRun run;
    ShowPopup(run, false);
    // Changed after the popup has been shown, and still honoured: the setting is read when the key
    // comes, not once at opening.
    run.config()._androidSystemBackButtonEnabled = c.backKeyEnabled;
    // Replaces the name the popup put there when it appeared, as another screen opening on top
    // would.
    GlobalEventsManager::SetActiveUI(c.activeUi);
    run.PressBackKey();
    run.RunSeconds(1);
    EXPECT_TRUE(run.results.empty());
    ASSERT_NE(run.popup(), nullptr);
    // A closing popup stays in the scene for the length of its animation, so finding it is not
    // enough to show that the key was ignored.
    EXPECT_FALSE(run.popup()->closing());
  }
}

TEST(GravishForcedUpdate, OnlyTheStorePageIsOfferedAndTheStartNeverEnds) {
  GravishRun run;
  ShowPopup(run, true);
  UpdateRequiredPopup* popup = run.popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(GravishRun::Shown(popup->updateButton));
  EXPECT_FALSE(GravishRun::Shown(popup->updateSoftButton));
  EXPECT_FALSE(GravishRun::Shown(popup->skipVersionButton));
  EXPECT_EQ(GlobalEventsManager::ActiveUI(), std::nullopt);  // the key stays with whoever had it

  ASSERT_TRUE(popup->updateButton->Click());
  // A second click opens the page a second time: the button stays usable for a player who returns
  // from the store without having updated.
  ASSERT_TRUE(popup->updateButton->Click());
  EXPECT_EQ(run.engine.openedUrls(), std::vector<std::string>(2, run.config().playStoreLink));
  // Gives the popup the name that lets a soft one take the back key, so what is tested is the
  // forced mode itself and not a missing claim to the key.
  GlobalEventsManager::SetActiveUI("UpdateRequiredPopup");
  run.PressBackKey();
  run.RunSeconds(60);

  EXPECT_TRUE(run.results.empty());
  EXPECT_EQ(Gravish::Instance().State().Value(), R::Initializing);
  EXPECT_EQ(run.popup(), popup);
  EXPECT_FALSE(popup->closing());
  // The response time is filled in when the popup closes, so after a minute of waiting it is still
  // 0.
  EXPECT_EQ(Gravish::Instance().UserResponseDuration(), 0);
  EXPECT_EQ(run.Lines().back(), Info("Version 1.4 is older than the minimum version 1.10: forced update"));
}

// ---- the debug page ----

TEST(GravishPage, ShowsTheModeAndMinimumAndOpensBothStores) {
  GravishRun run;
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.Initialize();
  run.config().minimumVersion = "1.10";
  // Gravish is not started in this test, so the page has to show NotInitialized and still open
  // both stores.
  Gravish::Inject();
  run.RunSeconds(0.1);
  constexpr int kLowest = std::numeric_limits<int>::min();
  std::vector<std::string> page;
  for (const auto& option : panel.Options()) {
    if (option->category() != "Gravish") continue;
    std::string shown = option->name();
    if (option->kind() != debug::OptionKind::Button) shown += "=" + option->ReadText();
    // Priorities are written as their distance from the lowest int, which keeps the expected list
    // readable: INT_MIN + 4 becomes "@L+4", while a priority of 0, as on the store buttons, gets
    // no suffix.
    if (option->sortPriority() != 0) shown += "@L+" + std::to_string(option->sortPriority() - kLowest);
    page.push_back(shown);
  }
  // The list is compared in the panel's order. InitializationDuration and forceUpdate share
  // priority +5, so the order of these two is part of the expectation as well.
  EXPECT_EQ(page, (std::vector<std::string>{"Enabled=true@L+0", "Ready=false@L+1", "State=NotInitialized@L+2",
                                            "FailureReason=Unknown@L+3", "Initialize@L+4",
                                            "InitializationDuration=0@L+5", "forceUpdate=false@L+5",
                                            "minimumVersion=1.10@L+6", "ExpandOptions", "Open AppStore",
                                            "Open PlayStore"}));
  panel.Find("Gravish", "Open AppStore")->Press();
  panel.Find("Gravish", "Open PlayStore")->Press();
  EXPECT_EQ(run.engine.openedUrls(), (std::vector<std::string>{run.config().appStoreLink, run.config().playStoreLink}));
}

}  // namespace
}  // namespace QuillmoorGames::GravishModule
