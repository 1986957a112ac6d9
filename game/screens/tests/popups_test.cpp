// The settings and system popups over their shipped object files, opened through their openers on
// a stepped clock.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/AppSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/screens/commanderspeech/CommanderSpeechViewModel.h"
#include "game/screens/consent/GDPRPermissionView.h"
#include "game/screens/mapsettings/MapSettingsViewModel.h"
#include "game/screens/nointernet/NoInternetConnectionViewModel.h"
#include "game/screens/notification/NotificationViewModel.h"
#include "game/screens/rateus/RateUsReviewController.h"
#include "game/screens/rateus/RateUsViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/showanim/ShowAnimViewModel.h"
#include "game/screens/UIManager.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/ui/UIModule.h"
#include "game/ui/loading/ForceOfferUpdate.h"
#include "game/ui/loading/SplashManagers.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/os/Review.h"
#include "platform/ui/Canvas.h"
#include "sdk/consent/tests/ProbeCmpService.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using namespace ViewModels;
using QuillmoorGames::DataUsageConsent::DataUsageConsentManager;
using QuillmoorGames::DataUsageConsent::testing::ProbeCmpService;

// The addresses the consent view must open, compared as whole strings, so a change to either link
// has to be made here as well.
constexpr const char* kPrivacyPage = "https://www.quillmoorgames.com/privacy-policy";
constexpr const char* kTermsPage = "https://www.quillmoorgames.com/terms-and-conditions";

engine::ApplicationSettings ShippedContent() {
  engine::ApplicationSettings settings;
  // The build supplies the source directory, so the shipped files are found whatever directory the
  // test runs from.
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// A game scene's screen layer with the shipped popups, in an engine of its own.
class PopupScene {
 public:
  // Builds the manager and module, loads each popup's object file, hands its view model to the
  // module and only then initialises it. Tests open popups through the manager or a view model,
  // call Settle(), and read the view.
  PopupScene() : engine(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui = root.AddComponent<Managers::UIManager>();
    module = root.AddComponent<UIModule>();
    // Listens while the files are loaded and instantiated. A warning or error logged in that time
    // fails the test, even if the popup would still open.
    engine::LogCapture loading;
    for (const char* name : {"Settings", "MapSettings", "RateUs", "CommanderSpeech", "Shop", "NoInternetConnection",
                             "Notification", "ShowAnim"}) {
      auto file = engine::BuiltinResources::Load<engine::ObjectFile>(std::string("Screens/") + name);
      EXPECT_TRUE(file) << name;
      // A missing file is reported by name and skipped, so the others still load and the remaining
      // checks can report too.
      if (!file) continue;
      // The module works from this list, so it must be complete before InitializeModule() runs
      // below.
      module->viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
    }
    EXPECT_EQ(loading.Count(engine::LogType::Warning) + loading.Count(engine::LogType::Error), 0u);
    module->InitializeModule();
  }

  // A popup that isn't registered fails the expectation but is still returned as null, and the
  // callers follow the pointer without another check.
  template <class V>
  V* Get() {
    V* screen = module->template Get<V>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Open means opened and at rest. A popup in the middle of an animation is neither open nor
  // closed by these two helpers, so a test must settle first or ask for IsOpeningOrClosing().
  template <class V>
  bool IsOpen() {
    return Get<V>()->View()->IsOpened() && !Get<V>()->View()->IsOpeningOrClosing();
  }
  template <class V>
  bool IsClosed() {
    return !Get<V>()->View()->IsActive();
  }
  // Half a second is longer than the popups' opening and closing animations, so the state read
  // afterwards is the final one.
  void Settle() { engine.RunFor(0.5); }

  // Declared before the engine, so the SDK state is fresh when the engine starts and this member
  // is destroyed after it. The order of the two members matters.
  QuillmoorGames::Toskel::testing::FreshState fresh;  // the SDK's modules, such as consent, start over
  engine::Engine engine;
  Managers::UIManager* ui = nullptr;
  UIModule* module = nullptr;
};

// Reads the widget's own switch and ignores its parents, so it tells what the popup set on that
// widget even when the popup itself is hidden. Null counts as not shown.
bool Shown(const engine::Component* widget) { return widget && widget->sceneObject().activeSelf(); }

// A source the audio manager knows, audible, to see whether the mute status is applied.
engine::audio::SoundSource* AudibleSource() {
  auto* source = SceneObject::Create("Music").AddComponent<engine::audio::SoundSource>();
  Managers::AudioManager::Instance()->Register(source);
  // Set after registering, so the source starts audible whatever registering did to it, and a
  // later mute can only come from the code under test.
  source->setMute(false);
  return source;
}

TEST(SettingsPopup, OpeningItWithSoundOffShowsTheTogglesAndStoresNothing) {
  PopupScene scene;
  // Written straight to the preferences, because the setter would store 1 for sound off. If
  // opening the popup wrote the setting back, the 7 would turn into 1 and show it.
  engine::StoredPreferences::Current().SetInt("MutePreference", 7);  // any number but 0 is off
  engine::StoredPreferences::Current().SetInt("VbrtnPreference", 1);
  engine::audio::SoundSource* source = AudibleSource();
  auto* settings = scene.Get<SettingsViewModel>();
  settings->Open({});
  scene.Settle();
  EXPECT_FALSE(settings->View()->AudioToggle()->State());
  EXPECT_TRUE(settings->View()->VibrationToggle()->State());
  EXPECT_EQ(engine::StoredPreferences::Current().GetInt("MutePreference"), 7);
  EXPECT_FALSE(source->mute()) << "no mute status was applied";
}

TEST(SettingsPopup, BothPopupsTogglesWriteTheSettingsAndTheMute) {
  // One tap on one toggle of one popup. The audio key holds the mute, so its number runs against
  // the toggle: sound off stores 1 and sound on stores 0. The vibration key runs with it, on being
  // 1.
  struct Case {
    const char* name;
    bool map;          // the hub map's popup, else the in-level one
    bool audio;        // the audio toggle, else the vibration toggle
    bool startsOn;     // the setting before
    const char* key;
    int stored;        // after one tap
    bool muted;        // the registered source after the tap (audio cases)
  };
  const Case cases[] = {
      {"level: sound off", false, true, true, "MutePreference", 1, true},
      {"level: sound on", false, true, false, "MutePreference", 0, false},
      {"level: vibration off", false, false, true, "VbrtnPreference", 0, false},
      {"level: vibration on", false, false, false, "VbrtnPreference", 1, false},
      {"map: sound off", true, true, true, "MutePreference", 1, true},
      {"map: sound on", true, true, false, "MutePreference", 0, false},
      {"map: vibration off", true, false, true, "VbrtnPreference", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own scene, so no popup, toggle or registered source is carried over to the
    // next.
    PopupScene scene;
    // The starting state goes in before the popup opens, since the toggle takes its position from
    // the setting at that moment.
    if (c.audio) Models::PlayerData::SetSoundEnabled(c.startsOn);
    if (!c.audio) Models::PlayerData::SetVibrationEnabled(c.startsOn);
    engine::audio::SoundSource* source = AudibleSource();
    Views::ModernToggleElement* toggle = nullptr;
    if (c.map) {
      scene.ui->MapSettingsPopupOpen({});
      auto* view = scene.Get<MapSettingsViewModel>()->View();
      toggle = c.audio ? view->AudioToggle() : view->VibrationToggle();
    } else {
      scene.Get<SettingsViewModel>()->Open({});
      auto* view = scene.Get<SettingsViewModel>()->View();
      toggle = c.audio ? view->AudioToggle() : view->VibrationToggle();
    }
    scene.engine.time().timeScale = 0;  // the popup pauses the game; the knob travels on real time
    scene.Settle();
    // Confirms the starting position first. Otherwise a toggle that ignored the setting could pass
    // the flipped check below by luck.
    ASSERT_EQ(toggle->State(), c.startsOn);
    toggle->OnPointerClick({});
    scene.Settle();
    EXPECT_EQ(toggle->State(), !c.startsOn);
    // The default of -1 tells a missing key from a stored 0, which is a real answer in several of
    // the cases.
    EXPECT_EQ(engine::StoredPreferences::Current().GetInt(c.key, -1), c.stored);
    if (c.audio) {
      EXPECT_EQ(source->mute(), c.muted);
    }
  }
}

TEST(SettingsPopup, TheAdSettingsButtonShowsWhereConsentIsAskedForAndOpensTheSecondLayerForm) {
  for (const bool required : {false, true}) {
    SCOPED_TRACE(required ? "consent required" : "not required");
    ProbeCmpService platform;  // outlives the engine, whose consent module keeps it
    PopupScene scene;
    platform.required = required;
    // Registered after the scene is built, because its FreshState member starts the consent module
    // over, and before the popups open, because they decide then whether to show the button.
    DataUsageConsentManager::RegisterService(&platform);
    auto* settings = scene.Get<SettingsViewModel>();
    auto* map = scene.Get<MapSettingsViewModel>();
    settings->Open({});
    scene.ui->MapSettingsPopupOpen({});
    scene.Settle();
    EXPECT_EQ(Shown(settings->View()->AdSettingsButton()), required);
    EXPECT_EQ(Shown(map->View()->AdSettingsButton()), required);
    // Invoke() runs the listeners even when the button is hidden, so the wiring is tested in both
    // rounds. The probe is new in each round, and one form from each popup makes 2.
    settings->View()->AdSettingsButton()->onClick.Invoke();
    map->View()->AdSettingsButton()->onClick.Invoke();
    EXPECT_EQ(platform.advancedShown, 2);
  }
}

TEST(SettingsPopup, ThePrivacyPanelCloseAndShopButtons) {
  PopupScene scene;
  auto* settings = scene.Get<SettingsViewModel>();
  auto* view = settings->View();
  settings->Open({});
  scene.Settle();
  view->PravicyPolitice()->Click();
  EXPECT_TRUE(view->PrivacyPanel().activeSelf());
  view->PrivacyClosedButton()->Click();
  EXPECT_FALSE(view->PrivacyPanel().activeSelf());

  view->ShopButton()->Click();
  // Checked before any time has run. The shop may open only once the settings have finished
  // closing, so the two are not on screen together.
  EXPECT_TRUE(scene.IsClosed<ShopViewModel>()) << "the shop waits for the settings to close";
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<SettingsViewModel>());
  EXPECT_TRUE(scene.IsOpen<ShopViewModel>());
  EXPECT_FALSE(scene.Get<ShopViewModel>()->Model->customCloseAction) << "opened with no close action";

  scene.Get<ShopViewModel>()->Close({});
  scene.Settle();
  settings->Open({});
  scene.Settle();
  view->BottomCloseButton()->Click();
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<SettingsViewModel>());
  // The shop was opened through this same popup earlier. A plain close must not bring it up again,
  // so the request for it can't outlive the close that served it.
  EXPECT_TRUE(scene.IsClosed<ShopViewModel>());

  // The map's popup closes without running the action its opener gave.
  int closedActions = 0;
  // The counter would rise if the action ran. It stays at 0 here, unlike the rating popup, whose
  // close button runs its opener's action.
  scene.ui->MapSettingsPopupOpen([&] { ++closedActions; });
  scene.Settle();
  scene.Get<MapSettingsViewModel>()->View()->CloseButton()->Click();
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<MapSettingsViewModel>());
  EXPECT_EQ(closedActions, 0);

  // Restart: the game restarts the level and the popup closes.
  settings->Open({});
  scene.Settle();
  // Capturing starts right before the click, so the restart event can't come from an earlier step
  // of this long test.
  engine::LogCapture restarted;
  view->RestartButton()->Click();
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<SettingsViewModel>());
  EXPECT_TRUE(restarted.ContainsFragment("_restart")) << "the level's restart event";
}

TEST(RateUsPopup, StarsColourAndFiveStarsRunTheStoreReview) {
  // The presses are star numbers from 1 to 5, made in order. The two answers are what the store is
  // told to return for the review request and for the launch of its form.
  struct Case {
    const char* name;
    std::vector<int> presses;
    bool controller;
    os::ReviewError request, launch;
    int whiteStars;
    int requests, shown;
    bool rated;
    bool error;  // the missing controller's line
  };
  using E = os::ReviewError;
  // The last press decides the colours: 2 then 3 leaves three white stars. Only the fifth star
  // asks the store, and the player counts as having rated only when both request and launch
  // succeed. A failed request gives 1 request and 0 forms, and so does a failed launch.
  const Case cases[] = {
      {"one star", {1}, true, E::NoError, E::NoError, 1, 0, 0, false, false},
      {"four stars", {4}, true, E::NoError, E::NoError, 4, 0, 0, false, false},
      {"five stars", {5}, true, E::NoError, E::NoError, 5, 1, 1, true, false},
      {"two then three", {2, 3}, true, E::NoError, E::NoError, 3, 0, 0, false, false},
      {"five twice, at once", {5, 5}, true, E::NoError, E::NoError, 5, 2, 2, true, false},
      {"the request fails", {5}, true, E::NetworkError, E::NoError, 5, 1, 0, false, false},
      {"the launch fails", {5}, true, E::NoError, E::InternalError, 5, 1, 0, false, false},
      {"no review controller", {5}, false, E::NoError, E::NoError, 5, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupScene scene;
    RateUsReviewController* review = nullptr;
    // Created before the popup opens. In the last case there is none, the singleton is null, and
    // five stars must end in a logged line and not a crash.
    if (c.controller) review = SceneObject::Create("Review").AddComponent<RateUsReviewController>();
    os::StoreReviews::Current().setRequestAnswer(c.request);
    os::StoreReviews::Current().setLaunchAnswer(c.launch);
    int closed = 0;
    scene.ui->ShowRateUsPopup([&] { ++closed; });
    scene.Settle();
    EXPECT_EQ(RateUsReviewController::Instance(), review);
    auto* view = scene.Get<RateUsViewModel>()->View();
    ASSERT_EQ(view->Stars().size(), 5u);
    for (const auto& star : view->Stars()) {
      // Before any press the stars are fully transparent, not merely another colour, so the white
      // set by a press is what makes them visible.
      EXPECT_EQ(star->sceneObject().FindComponent<engine::ui::Image>()->color(), (engine::Color{0, 0, 0, 0}));
    }
    EXPECT_TRUE(Shown(view->BeforeEvaluationText()));
    EXPECT_FALSE(Shown(view->AfterEvaluationText()));

    engine::LogCapture log;
    // The presses follow each other with no time between them. In the case with two fives the
    // second request starts before the first has been answered, so each flow must keep its own
    // handle.
    for (int press : c.presses) view->Stars()[static_cast<std::size_t>(press - 1)]->Click();
    scene.Settle();
    EXPECT_FALSE(Shown(view->BeforeEvaluationText()));
    EXPECT_TRUE(Shown(view->AfterEvaluationText()));
    for (int i = 0; i < 5; ++i) {
      const bool white = i < c.whiteStars;
      EXPECT_EQ(view->Stars()[static_cast<std::size_t>(i)]->sceneObject().FindComponent<engine::ui::Image>()->color(),
                white ? (engine::Color{1, 1, 1, 1}) : (engine::Color{0, 0, 0, 0}))
          << "star " << i + 1;
    }
    EXPECT_EQ(os::StoreReviews::Current().requests(), c.requests);
    EXPECT_EQ(os::StoreReviews::Current().flowsShown(), c.shown) << "each flow launches its own handle";
    EXPECT_EQ(Models::PlayerData::RatedUs(), c.rated);
    EXPECT_EQ(log.ContainsFragment("There is no RateUsReviewController in the scene"), c.error);
    if (review) {
      // Checked in the failing cases too: a handle left behind after an error could be launched by
      // a later press.
      EXPECT_FALSE(review->playReviewInfo) << "every flow dropped its handle";
    }

    view->CloseButton()->Click();
    // Read straight after the click with no time run, so the action doesn't wait for the closing
    // animation.
    EXPECT_EQ(closed, 1) << "the close button runs the opener's action";
  }
}

TEST(CommanderBriefing, TypesTheTextAndClosesItself7point5GameSecondsAfterOpening) {
  PopupScene scene;
  auto* briefing = scene.Get<CommanderSpeechViewModel>();
  auto* view = briefing->View();
  int closed = 0;
  // At half speed 7.5 s of game time take 15 s of the stepped clock. This separates what follows
  // game time, the typing and the closing, from what follows real time, the unfolding of the
  // panel.
  scene.engine.time().timeScale = 0.5f;  // game time runs at half speed
  scene.ui->ShowCommanderSpeechPopup([&] { ++closed; }, "Take the shot");
  scene.engine.RunFor(0.9);  // 0.45 s of game time
  EXPECT_EQ(view->CommenderSpeechText->text(), "");
  EXPECT_FALSE(Shown(view->ClickToContinue.get()));
  EXPECT_NEAR(view->SpeechPanel.transform().localScale().x, 1, 0.001) << "unfolded on real time";
  // Now at 1.2 s, or 0.6 s of game time, which falls in the middle of the typing. Some but not all
  // characters must be there.
  scene.engine.RunFor(0.3);
  const std::string partly = view->CommenderSpeechText->text();
  EXPECT_FALSE(partly.empty());
  EXPECT_LT(partly.size(), std::string("Take the shot").size());
  EXPECT_EQ(std::string("Take the shot").rfind(partly, 0), 0u) << "typed from the start";
  // At 2.2 s, or 1.1 s of game time, the whole text is out and the hint to continue may appear.
  scene.engine.RunFor(1);
  EXPECT_EQ(view->CommenderSpeechText->text(), "Take the shot");
  EXPECT_TRUE(Shown(view->ClickToContinue.get()));

  // The steps so far add up to 0.9 + 0.3 + 1 = 2.2 s, so this runs to 14.9 s on the clock, just
  // short of the closing. The next 0.2 s reach 15.1 s, or 7.55 s of game time, just past it.
  scene.engine.RunFor(14.9 - 2.2);
  EXPECT_TRUE(scene.IsOpen<CommanderSpeechViewModel>()) << "at 7.45 s of game time";
  scene.engine.RunFor(0.2);
  EXPECT_TRUE(briefing->View()->IsOpeningOrClosing()) << "closing at 7.5 s";
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<CommanderSpeechViewModel>());
  EXPECT_EQ(closed, 1);
}

TEST(CommanderBriefing, ABackgroundTapClosesItAndAQuickReopenIsLeftAloneByTheFirstRoutines) {
  PopupScene scene;
  auto* briefing = scene.Get<CommanderSpeechViewModel>();
  auto* view = briefing->View();
  int firstClosed = 0, secondClosed = 0;
  scene.ui->ShowCommanderSpeechPopup([&] { ++firstClosed; }, "First briefing");
  scene.engine.RunFor(0.6);  // typing
  view->BlackBackgroundButton->Click();
  // The tap clears the text at once, so nothing of the first briefing is left to flash up when the
  // popup is used again.
  EXPECT_EQ(view->CommenderSpeechText->text(), "");
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<CommanderSpeechViewModel>());
  EXPECT_EQ(firstClosed, 1);

  // 1.1 s: a quick restart opens the next briefing.
  scene.ui->ShowCommanderSpeechPopup([&] { ++secondClosed; }, "Second");
  // Long enough for the second text to finish. A typing routine still running from the first
  // briefing would have added its letters by now.
  scene.engine.RunFor(2);
  EXPECT_EQ(view->CommenderSpeechText->text(), "Second") << "no character of the first text";
  scene.engine.RunFor(5.3);  // 8.4 s: past the first briefing's auto-close (7.5 s)
  EXPECT_TRUE(scene.IsOpen<CommanderSpeechViewModel>());
  // The second briefing opened at 1.1 s, so its own closing is due at 8.6 s. Each action must have
  // run once: a leftover timer would have closed the popup early.
  scene.engine.RunFor(0.3);  // 8.7 s: past the second's own, 7.5 s after it opened
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<CommanderSpeechViewModel>());
  EXPECT_EQ(firstClosed, 1);
  EXPECT_EQ(secondClosed, 1);
}

TEST(UpdateOffer, TheCloseButtonFollowsForceUpdateAndUpdateOpensTheStorePage) {
  for (const bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "forced" : "offered");
    // The splash screen has its own module and manager, so this test builds them directly and not
    // through PopupScene.
    engine::Engine engine(ShippedContent());
    SceneObject splash = SceneObject::Create("Splash");
    auto* module = splash.AddComponent<SplashUIModule>();
    auto file = engine::BuiltinResources::Load<engine::ObjectFile>("Screens/ForceOfferUpdate");
    ASSERT_TRUE(file);
    module->viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
    Managers::SplashUIManager::Instance()->Initialize();
    Utilities::AppSettings::ForceUpdate = forced;
    int closed = 0;
    Managers::SplashUIManager::Instance()->OpenUpdatePopup([&] { ++closed; });
    engine.RunFor(0.5);
    // The setting is static, so it is put back before the first ASSERT that could leave the test
    // early. The popup must therefore have taken its choice while opening, as the close below is
    // still refused in the forced round.
    Utilities::AppSettings::ForceUpdate = false;
    auto* popup = module->Get<ForceOfferUpdateViewModel>();
    EXPECT_TRUE(popup->View()->IsOpened());
    EXPECT_EQ(Shown(popup->View()->CloseButton()), !forced);

    popup->View()->UpdateButton()->Click();
    // Guards the call to back() in the next check, which is undefined on an empty list.
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(),
              "https://play.google.com/store/apps/details?id=" + engine::Application::identifier() + "&hl=tr&gl=US");
    // Invoked directly because the button is hidden in the forced round. Hiding it is not enough:
    // the close itself must be refused and the opener's action left alone.
    popup->View()->CloseButton()->onClick.Invoke();
    engine.RunFor(0.5);
    EXPECT_EQ(popup->View()->IsActive(), forced) << "closed only when it may be";
    EXPECT_EQ(closed, forced ? 0 : 1);
  }
}

TEST(SystemPopups, NoInternetNoticeAndShowAnimationOpenAndClose) {
  PopupScene scene;
  auto* noInternet = scene.Get<NoInternetConnectionViewModel>();
  scene.ui->ToggleNoInternetConnectionPopup(true);
  scene.Settle();
  EXPECT_TRUE(noInternet->Model->Opened);
  EXPECT_TRUE(scene.IsOpen<NoInternetConnectionViewModel>());
  int closeActions = 0;
  // Set on the model after the popup has opened, so the button must look the action up when it is
  // pressed and not keep a copy from the opening.
  noInternet->Model->CloseAction = [&] { ++closeActions; };
  noInternet->View()->CloseButton()->Click();
  EXPECT_EQ(closeActions, 1);
  scene.ui->ToggleNoInternetConnectionPopup(false);
  scene.Settle();
  EXPECT_FALSE(noInternet->Model->Opened);
  EXPECT_TRUE(scene.IsClosed<NoInternetConnectionViewModel>());
  // The action is still set on the model, but closing has removed the button's listener, so the
  // count must stay at 1.
  noInternet->View()->CloseButton()->Click();
  EXPECT_EQ(closeActions, 1) << "unbound";

  auto* notice = scene.Get<NotificationViewModel>();
  notice->ShowNotification("Sorry", "No offer today", "FINE");
  scene.Settle();
  EXPECT_TRUE(scene.IsOpen<NotificationViewModel>());
  EXPECT_EQ(notice->View()->NotificationHeaderText()->text(), "Sorry");
  EXPECT_EQ(notice->View()->NotificationMessageText()->text(), "No offer today");
  EXPECT_EQ(notice->View()->OkButtonText()->text(), "FINE");
  notice->View()->OkButton()->Click();
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<NotificationViewModel>());

  auto* shop = scene.Get<ShopViewModel>();
  auto* feature = SceneObject::Create("Feature").AddComponent<engine::ui::Canvas>();
  // A canvas made for the test stands in for the shop's feature and is raised by hand, so that
  // lowering it can be seen without opening the shop.
  shop->View()->featureCanvas = feature;
  feature->setOverrideSorting(true);
  auto* show = scene.Get<ShowAnimViewModel>();
  show->Open({});
  // Read before any time runs, so the feature is lowered as the animation popup opens and not at
  // the end of its animation.
  EXPECT_FALSE(feature->overrideSorting()) << "the shop's feature drops back into the drawing order";
  scene.Settle();
  EXPECT_TRUE(Shown(show->View()->CloseButton()));
  // Raised again while the popup is open. Otherwise the last check would pass on the value left by
  // the opening.
  feature->setOverrideSorting(true);
  show->View()->CloseButton()->Click();
  scene.Settle();
  EXPECT_TRUE(scene.IsClosed<ShowAnimViewModel>());
  EXPECT_FALSE(feature->overrideSorting()) << "and again on unbind";
}

TEST(ConsentView, OnlyItsTwoLinksOpenTheirPages) {
  engine::Engine engine(ShippedContent());
  auto file = engine::BuiltinResources::Load<engine::ObjectFile>("Screens/GDPRPermission");
  ASSERT_TRUE(file);
  auto* view = engine::Instantiate(*file).FindComponent<Views::GDPRPermissionView>();
  ASSERT_NE(view, nullptr);
  engine::ui::Text* consent = view->consentText.get();
  // A third link that the view doesn't know is added before the boxes are read. The boxes are
  // indexed by character, so text changed afterwards would no longer match them.
  consent->setText(consent->text() + R"( <link="press">Press</link>)");
  const std::vector<engine::ui::Rect> boxes = consent->CharacterBoxes();
  // The middle of a link's first character, in world space (the text sits at the origin).
  const auto pointOn = [&](const std::string& id) {
    for (const auto& link : consent->links()) {
      if (link.id != id) continue;
      const engine::ui::Rect box = boxes[static_cast<std::size_t>(link.firstCharacter)];
      return consent->transform().TransformPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
    }
    ADD_FAILURE() << "no link " << id;
    return engine::Vector3{};
  };
  struct Case {
    const char* name;
    std::optional<engine::Vector3> at;  // none: beside every link
    std::optional<std::string> opened;
  };
  const Case cases[] = {
      {"privacy", pointOn("privacy"), kPrivacyPage},
      {"terms", pointOn("terms"), kTermsPage},
      {"another link", pointOn("press"), std::nullopt},
      {"beside the links", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of opened pages only grows from case to case, so each case compares its length
    // before and after the tap.
    const std::size_t before = engine::Application::openedUrls().size();
    engine::ui::PointerEvent tap;
    if (c.at) {
      tap.position = {c.at->x, c.at->y};
    } else {
      const engine::ui::Rect first = boxes.front();
      // Starts from the first character and goes 500 units left and down, well away from the text
      // and so from each link.
      tap.position = {first.x - 500, first.y - 500};
    }
    view->OnPointerClick(tap);
    // The length must be right before back() is read. Otherwise a page opened by an earlier case
    // could be taken for this one.
    ASSERT_EQ(engine::Application::openedUrls().size(), before + (c.opened ? 1 : 0));
    if (c.opened) {
      EXPECT_EQ(engine::Application::openedUrls().back(), *c.opened);
    }
  }
  // The view by itself gives its two buttons no listeners, so whoever shows it has to attach them.
  EXPECT_EQ(view->AgreeButton()->onClick.listenerCount(), 0u);
  EXPECT_EQ(view->CloseButton()->onClick.listenerCount(), 0u);
}

}  // namespace
