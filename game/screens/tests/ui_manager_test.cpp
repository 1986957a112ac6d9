/*
 * Runs UIManager against the shipped screen content in a real engine instance and checks what a
 * player or the game flow would observe. The fixture loads the screens into the UIModule registry
 * and wires the fade overlay and hub map; the fixture's tests then call InitializeUi themselves,
 * after any preparation that must come first. From there they open and close popups through
 * UIManager or the view models, advance engine time with RunFor, and read back the list of open
 * popup types, the pause flag, the models and the captured log. Since openings and fades depend on
 * time, the run lengths are chosen to land just before or just after a known moment.
 */
#include "game/screens/UIManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/tests/NamedRank.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/leaderboard/RankManager.h"
#include "game/screens/commanderspeech/CommanderSpeechViewModel.h"
#include "game/screens/crosspromo/CrossPromoViewModel.h"
#include "game/screens/dailyreward/DailyRewardViewModel.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/nointernet/NoInternetConnectionViewModel.h"
#include "game/screens/rankup/RankUpViewModel.h"
#include "game/screens/rateus/RateUsViewModel.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shootingrange/PolygonEndViewModel.h"
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/UIModule.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

namespace {

using engine::SceneObject;
using Managers::UIManager;
using namespace ViewModels;

// Each name is joined to "Screens/" to find its content file. A screen left out here never reaches
// the registry, so Get and Find would fail for its view model.
constexpr const char* kShippedScreens[] = {
    "TopBar",     "Victory",      "Defeat",      "RankUp",        "Shop",       "LeaderBoard",  "RateUs",
    "CommanderSpeech", "DailyReward", "Gacha",   "GachaShow", "PolygonEnter",  "PolygonEnd", "PolygonExitBefore",
    "PolygonSkullReward", "Mission", "MapSettings", "OneYearPopUp", "OneYearMap", "CrossPromo",
    "NoInternetConnection", "LootBox", "Settings"};

// A game scene's screen layer: the manager, the registry with every shipped screen, the fade
// overlay and the hub map.
engine::ApplicationSettings ShippedContent() {
  // The engine is constructed from these settings, so the content path is in place before the
  // fixture asks for its first screen file.
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

using Managers::testing::PauseOnlyGameManager;

// Builds the same scene afresh for each test but stops short of InitializeUi. That gap lets a test
// change animations, remote defaults or the registry itself before the manager reads them.
class UIManagerTest : public ::testing::Test {
 protected:
  UIManagerTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    // Supplies the GameManager instance whose Paused value the tests read and sometimes overwrite,
    // without the rest of the gameplay.
    root.AddComponent<PauseOnlyGameManager>();
    ui_ = root.AddComponent<UIManager>();
    module_ = root.AddComponent<UIModule>();
    // Captures only the screen loading, so a warning or error from a broken screen file fails here
    // and does not get mixed into the logs that single tests examine.
    engine::LogCapture loading;
    for (const char* name : kShippedScreens) {
      auto file = engine::BuiltinResources::Load<engine::ObjectFile>(std::string("Screens/") + name);
      EXPECT_TRUE(file) << name;
      // A missing file is recorded as a failure and skipped, so one run names all the absent
      // screens and nothing dereferences an empty file.
      if (!file) continue;
      SceneObject screen = engine::Instantiate(*file);
      // The registry holds the view model found in each instantiated screen, in the order of the
      // name list. Lookups by type work on these entries.
      module_->viewModels.push_back(screen.FindComponent<Rendal::Core::ViewModel<>>());
    }
    EXPECT_EQ(loading.Count(engine::LogType::Warning) + loading.Count(engine::LogType::Error), 0u)
        << "the shipped screens load cleanly";
    overlay_ = SceneObject::Create("Fade");
    fade_ = overlay_.AddComponent<engine::ui::WidgetGroup>();
    // Alpha 0 with the objects inactive is the clear state. The fade tests depend on it: a fade
    // out from here has nothing left to do.
    fade_->setAlpha(0);
    overlay_.SetActive(false);
    panel_ = SceneObject::Create("FadePanel");
    panel_.SetActive(false);
    // The hub map as a scene holds it: its continue button wired when the map is made.
    const auto mapFile = engine::ObjectFile::Read(engine::Json::parse(R"({ "objects": [
      { "name": "Map", "active": false,
        "components": [ { "type": "MapView", "fields": { "continueButton": "Map/Continue:Button" } } ],
        "children": [ { "name": "Continue", "components": [ { "type": "Button" } ] } ] } ] })"),
                                                  "Map.json");
    SceneObject map = engine::Instantiate(*mapFile);
    // The map object starts inactive, yet its component and the button reference must already
    // resolve, because the tests click through continue_ later.
    auto* mapView = map.FindComponent<Views::MapView>();
    continue_ = mapView->continueButton.get();
    // These fields are assigned by hand in place of scene wiring, and all of them must be set
    // before a test calls InitializeUi.
    ui_->_fade = fade_;
    ui_->FadePanel = panel_;
    // The game's texts, as the game scene's localization holds them (the top bar's level word).
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    ui_->_mapView = mapView;
    // Confirms that the static accessors return this fixture's objects and not ones left from an
    // earlier test, since other code reaches the manager and registry through them.
    EXPECT_EQ(UIManager::Instance(), ui_);
    EXPECT_EQ(UIModule::Instance(), module_);
  }

  template <class V>
  V* Get() {
    // Goes through the registry's own lookup, unlike Find, which walks the raw list. A missing
    // screen is reported as a failure, but the null pointer is still returned to the caller.
    V* screen = module_->Get<V>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // A listed screen, before the registry is built.
  template <class V>
  V* Find() {
    for (const auto& entry : module_->viewModels) {
      // Matches by dynamic_cast, so a class derived from V would count too, and the first match in
      // list order wins.
      if (auto* screen = dynamic_cast<V*>(entry.get())) return screen;
    }
    ADD_FAILURE() << "not listed";
    return nullptr;
  }
  template <class V>
  std::function<Rendal::Core::View*()> ViewOf() {
    // Returns a function so that the screen is looked up at the moment of the check, not when the
    // case table is built. It captures the fixture and must not outlive it.
    return [this] { return static_cast<Rendal::Core::View*>(Get<V>()->View()); };
  }
  template <class V>
  bool IsOpen() {
    // True only when the popup is fully open: a view still playing its opening or closing
    // animation does not count.
    return Get<V>()->View()->IsOpened() && !Get<V>()->View()->IsOpeningOrClosing();
  }
  bool Paused() { return Managers::GameManager::Instance()->Paused.Value(); }
  // Returned by value, so a result already taken does not change when popups open or close
  // afterwards.
  std::vector<std::type_index> Listed() const { return ui_->activePopups; }

  // Declared first, so the engine exists before the scene objects below and is destroyed after
  // them.
  engine::Engine engine_;
  UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  SceneObject overlay_, panel_;
  engine::ui::WidgetGroup* fade_ = nullptr;
  engine::ui::Button* continue_ = nullptr;
};

// With 6 as the last played level the top bar must show the next one, 7, and 2500 coins must
// appear with a thousands separator.
TEST_F(UIManagerTest, InitializeUiHidesEveryScreenAndOpensTheTopBarWithThePlayersCoinsAndNextLevel) {
  Models::PlayerData::SetCoin(2500);
  Models::PlayerData::SetLastPlayedLevel(6);
  engine::LogCapture log;
  ui_->InitializeUi();
  // No remote value is set here, so the unlock level reads 4. The problem is logged, but not as an
  // error: the error count further down must be zero.
  EXPECT_TRUE(log.Contains("<UNLOCK LEVEL FROM FIREBASE ERROR>: the value is missing"));
  EXPECT_EQ(ui_->DailyRewardLevelUnlock, 4);
  EXPECT_TRUE(ui_->showIntersVictoryScreen) << "the Admost default";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

  auto* topBar = Get<TopBarViewModel>();
  EXPECT_EQ(topBar->Model->Money.Value(), 2500);
  EXPECT_EQ(topBar->Model->Level.Value(), 7);
  EXPECT_TRUE(topBar->Model->LevelIndicatorVisible.Value());
  EXPECT_TRUE(topBar->View()->IsOpened()) << "a simple view opens at once";
  EXPECT_EQ(topBar->View()->LevelIndicator()->text(), "LEVEL 7");
  EXPECT_EQ(topBar->View()->MoneyIndicator()->text(), "2,500");
  EXPECT_FALSE(Get<VictoryViewModel>()->View()->contentRoot.activeSelf()) << "every screen starts hidden";
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(Paused());
}

// The whole text must parse as an int. A sign is accepted, but "12abc" is rejected outright and
// not read as 12, and 99999999999 is refused because it exceeds the int range.
TEST_F(UIManagerTest, TheRemoteDailyRewardLevelCountsOnlyAsAWholeNumber) {
  struct Case {
    const char* text;
    int level;
    const char* line;  // the error line's reason, or none
  };
  const Case cases[] = {
      {"7", 7, nullptr},
      {"-2", -2, nullptr},
      {"12abc", 4, "\"12abc\" is not a whole number"},
      {"abc", 4, "\"abc\" is not a whole number"},
      {"99999999999", 4, "\"99999999999\" is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto& config = vendor::firebase::FirebaseRemoteConfig::DefaultInstance();
    auto defaults = config.SetDefaultsAsync({{std::string(UIManager::kDailyRewardOpenLevelKey), std::string(c.text)}});
    // The defaults are set asynchronously, so pending work is run to completion first.
    // InitializeUi would otherwise read the value of the previous case.
    vendor::Settle();
    ASSERT_TRUE(defaults.isCompleted());
    // Put back before each case, so that a rejected text visibly leaves 4 standing and not the
    // number accepted by an earlier case, such as -2.
    ui_->DailyRewardLevelUnlock = 4;
    engine::LogCapture log;
    ui_->InitializeUi();
    EXPECT_EQ(ui_->DailyRewardLevelUnlock, c.level);
    EXPECT_EQ(log.ContainsFragment("<UNLOCK LEVEL FROM FIREBASE ERROR>"), c.line != nullptr);
    if (c.line) {
      EXPECT_TRUE(log.Contains(std::string("<UNLOCK LEVEL FROM FIREBASE ERROR>: ") + c.line));
    }
  }
}

// The pause is derived from the list of open popup types: it holds while the list has entries and
// ends when the last one leaves. The current popup is tracked separately and covers full-screen
// popups only.
TEST_F(UIManagerTest, PauseFollowsTheListOfOpenPopupTypesAndOnlyOneFullScreenPopupIsCurrent) {
  ui_->InitializeUi();
  using Step = std::function<void()>;
  struct Row {
    const char* what;
    Step step;
    std::vector<std::type_index> listed;
    // Closing does not reset this pointer. After the defeat popup closes and the list is empty,
    // defeat is still the current one, so it must not be read as proof that something is open.
    Rendal::Core::ViewModel<>* current;
    bool paused;
  };
  auto* victory = Get<VictoryViewModel>();
  auto* defeat = Get<DefeatViewModel>();
  auto* shop = Get<ShopViewModel>();
  auto* topBar = Get<TopBarViewModel>();
  auto* mission = Get<MissionViewModel>();
  const std::type_index V = typeid(VictoryViewModel), D = typeid(DefeatViewModel), S = typeid(ShopViewModel),
                        N = typeid(NoInternetConnectionViewModel);
  // 0.3 seconds is enough for a popup's opening or closing animation to end. Without the wait, the
  // next row would act on a view still in motion.
  const auto settle = [this] { engine_.RunFor(0.3); };
  // The rows form one continuous story: each starts from the state the previous row left, so their
  // order matters and a new row changes what the later ones begin with.
  const Row rows[] = {
      {"open the victory popup", [&] { victory->Open({}); settle(); }, {V}, victory, true},
      {"a second full-screen popup closes the first, and the pause holds through the swap",
       [&] {
         // The list goes from {V} to {V, D} and then to {D}. Because the new type is added before
         // the old one is removed, it is never empty during the swap and the game does not resume
         // for a moment.
         defeat->Open({});
         EXPECT_TRUE(Paused());
         EXPECT_EQ(Listed(), (std::vector<std::type_index>{V, D})) << "listed before the old one leaves";
         settle();
       },
       {D}, defeat, true},
      {"the shop on top leaves the defeat popup open and current",
       [&] { ui_->ShowShopOnTop(); settle(); EXPECT_TRUE(IsOpen<DefeatViewModel>()); }, {D, S}, defeat, true},
      {"closing the shop", [&] { shop->Close({}); settle(); }, {D}, defeat, true},
      {"the no-internet overlay is listed but never current",
       [&] { ui_->ToggleNoInternetConnectionPopup(true); settle(); }, {D, N}, defeat, true},
      {"toggling it on again does nothing", [&] { ui_->ToggleNoInternetConnectionPopup(true); settle(); },
       {D, N}, defeat, true},
      {"off closes it", [&] { ui_->ToggleNoInternetConnectionPopup(false); settle(); }, {D}, defeat, true},
      {"closing the last popup releases the pause", [&] { defeat->Close({}); settle(); }, {}, defeat, false},
      {"closing the current one again does nothing", [&] { defeat->Close({}); settle(); }, {}, defeat, false},
      {"a screen in neither set leaves the pause alone", [&] { mission->Open({}); settle(); }, {}, defeat, false},
      {"opening the top bar while a popup is listed pauses again",
       [&] {
         victory->Open({});
         settle();
         // The bar is closed first so that the Open below is a real opening. The pause is then
         // cleared by hand, which lets the row show that opening the bar works it out again from
         // the list, where the victory popup still stands.
         topBar->CloseImmediate();
         Managers::GameManager::Instance()->Paused.Value(false);
         topBar->Open({});
       },
       {V}, victory, true},
      {"closing a screen of neither set while a popup is listed keeps it",
       [&] { mission->Close({}); settle(); }, {V}, victory, true},
      {"closing the top bar while no popup is listed releases the pause",
       [&] {
         victory->Close({});
         settle();
         // The reverse check: the flag is forced on while the list is empty, and closing the top
         // bar must bring it back in line with the list.
         Managers::GameManager::Instance()->Paused.Value(true);
         topBar->Close({});
       },
       {}, victory, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.step();
    EXPECT_EQ(Listed(), row.listed);
    EXPECT_EQ(ui_->currentViewModel.get(), row.current);
    EXPECT_EQ(Paused(), row.paused);
    EXPECT_EQ(ui_->AnyPopupActive(), !row.listed.empty());
  }
}

// Differs from the swap in the previous test only in timing: there the victory popup had finished
// opening before the defeat popup came. Here the list keeps both types, and only the newer one is
// current.
TEST_F(UIManagerTest, ASecondPopupWhileTheCurrentOneStillOpensLeavesBothOpenUntilEachCloses) {
  ui_->InitializeUi();
  auto* victory = Get<VictoryViewModel>();
  auto* defeat = Get<DefeatViewModel>();
  victory->Open({});
  defeat->Open({});  // the victory popup is still opening: its close is dropped
  engine_.RunFor(0.3);
  EXPECT_TRUE(IsOpen<VictoryViewModel>());
  EXPECT_TRUE(IsOpen<DefeatViewModel>());
  EXPECT_EQ(ui_->currentViewModel.get(), defeat);
  // Closing the older popup removes just its own type. The defeat popup is still listed, so the
  // pause must hold until that one closes as well.
  victory->Close({});
  engine_.RunFor(0.3);
  EXPECT_EQ(Listed(), std::vector<std::type_index>{typeid(DefeatViewModel)});
  EXPECT_TRUE(Paused());
  defeat->Close({});
  engine_.RunFor(0.3);
  EXPECT_FALSE(Paused());
}

// Screens of the game's own kinds, for the set membership.
class DerivedVictoryViewModel : public VictoryViewModel {};
class DerivedSettingsViewModel : public SettingsViewModel {};

// Both checks are static and look only at the view model's type, so bare components without views
// or a manager are enough. A class derived from victory counts as full-screen, while one derived
// from settings does not.
TEST(UIManagerSetsTest, FullScreenByTypeOrDerivationExceptSettingsByItsExactType) {
  engine::Engine engine;
  SceneObject holder = SceneObject::Create("Screens");
  struct Case {
    const char* name;
    Rendal::Core::ViewModel<>* viewModel;
    bool fullScreen, overlay;
  };
  // Screens with both flags false, such as the top bar and the skull reward, belong to neither
  // set.
  const Case cases[] = {
      {"victory", holder.AddComponent<VictoryViewModel>(), true, false},
      {"derived from victory", holder.AddComponent<DerivedVictoryViewModel>(), true, false},
      {"settings", holder.AddComponent<SettingsViewModel>(), true, false},
      {"derived from settings", holder.AddComponent<DerivedSettingsViewModel>(), false, false},
      {"range end", holder.AddComponent<PolygonEndViewModel>(), true, false},
      {"skull reward", holder.AddComponent<PolygonSkullRewardViewModel>(), false, false},
      {"top bar", holder.AddComponent<TopBarViewModel>(), false, false},
      {"no internet", holder.AddComponent<NoInternetConnectionViewModel>(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UIManager::IsFullScreenPopup(*c.viewModel), c.fullScreen);
    EXPECT_EQ(UIManager::IsOverlayPopup(*c.viewModel), c.overlay);
  }
}

// Each opener is checked on both sides of its delay with the time scale at zero, so a delay
// counted in scaled time would never end and the case would fail.
TEST_F(UIManagerTest, DelayedOpeningsWaitTheirRealTimeAlsoWhilePaused) {
  ui_->InitializeUi();
  // The level just won brings a new rank, so the rank-up popup stays open.
  const int level = Models::PlayerData::LastPlayedLevel();
  Managers::RankManager::Instance()->_rankItems = {{level - 1, Screens::testing::NamedRank::Ref("r1", "Private")},
                                                   {level, Screens::testing::NamedRank::Ref("r2", "Corporal")}};
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<Rendal::Core::View*()> view;
    double delay;
  };
  const Case cases[] = {
      {"victory", [&] { ui_->ShowVictoryPopup(0, {}, false); }, ViewOf<VictoryViewModel>(), 2},
      {"victory after a bonus level", [&] { ui_->ShowVictoryPopup(0, {}, true); }, ViewOf<VictoryViewModel>(),
       3.5},
      {"rank-up", [&] { ui_->ShowRankUpPopup({}, false); }, ViewOf<RankUpViewModel>(), 1.5},
      {"rank-up after a bonus level", [&] { ui_->ShowRankUpPopup({}, true); }, ViewOf<RankUpViewModel>(), 3.5},
      {"defeat", [&] { ui_->ShowDefeatPopup({}, false); }, ViewOf<DefeatViewModel>(), 1},
      {"defeat, immediate or not", [&] { ui_->ShowDefeatPopup({}, true); }, ViewOf<DefeatViewModel>(), 1},
      {"cross-promotion", [&] { ui_->CrossPromoLargeWinOpen({}); }, ViewOf<CrossPromoViewModel>(), 1},
      {"rate-us at once", [&] { ui_->ShowRateUsPopup({}); }, ViewOf<RateUsViewModel>(), 0},
      {"gacha at once", [&] { ui_->GachaPopupOpen({}); }, ViewOf<GachaViewModel>(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.time().timeScale = 0;  // the game is paused: real time still counts
    c.show();
    // Brackets the opening within a tenth of a second: for victory the view must be inactive at
    // 1.95 s and active at 2.05 s. With a delay of 0 the block is skipped, and the view must be
    // active before any engine time passes.
    if (c.delay > 0) {
      engine_.RunFor(c.delay - 0.05);
      EXPECT_FALSE(c.view()->IsActive());
      engine_.RunFor(0.1);
    }
    EXPECT_TRUE(c.view()->IsActive());
    engine_.RunFor(0.3);
    EXPECT_TRUE(c.view()->IsOpened()) << "the popup's animation plays on unscaled time";
    // The view is switched off directly, without the view model's Close, so the list of open types
    // is emptied by hand to give the next case a fresh start.
    c.view()->ToggleView(false);
    ui_->activePopups.clear();
    engine_.time().timeScale = 1;
  }
}

// The coins credited are the argument plus the model's earned, head-shot and one-shot money, plus
// 200 for an explosion. League points are a tenth of that sum, rounded down.
TEST_F(UIManagerTest, VictoryCreditsItsCoinsAndLeaguePointsAtOnceCountingTheLevelsMoneyTwice) {
  ui_->InitializeUi();
  struct Case {
    const char* name;
    int modelMoney, head, oneShot, argument;
    bool explosion;
    int coins, allTimeXp, exMoney;
  };
  // First case: 1300 + 300 = 1600 coins and 160 points. Second: 1000 + 100 + 100 + 200 = 1400
  // coins and 140 points. Third: 1234 / 10 gives 123, the remainder being dropped.
  const Case cases[] = {
      // The game manager passes the model's 300 + 1000; the model's 300 counts again here.
      {"300 earned, no bonuses", 300, 0, 0, 1300, false, 1600, 160, 0},
      {"an explosion adds 200 once", 0, 100, 100, 1000, true, 1400, 140, 200},
      {"1234 in all saves 123 league points", 0, 0, 0, 1234, false, 1234, 123, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Models::PlayerData::SetCoin(0);
    Models::PlayerData::SetAllTimeXp(0);
    Models::VictoryModel& model = *Get<VictoryViewModel>()->Model;
    model.EarnedMoney.Value(c.modelMoney);
    model.HeadMoney.Value(c.head);
    model.OneShotMoney.Value(c.oneShot);
    // The model outlives a single victory, so the bonus from one case would still be there in the
    // next unless it is cleared.
    model.ExMoney.Value(0);
    // Set to true on purpose, so that finding it false afterwards proves the opener resets it.
    model.CompletedInteraction.Value(true);
    ui_->isExplosionHappened = c.explosion;
    int closed = 0;
    ui_->ShowVictoryPopup(c.argument, [&] { ++closed; }, false);
    EXPECT_EQ(Models::PlayerData::Coin(), c.coins) << "credited before the popup opens";
    EXPECT_EQ(Models::PlayerData::AllTimeXp(), c.allTimeXp);
    EXPECT_EQ(model.ExMoney.Value(), c.exMoney);
    EXPECT_EQ(model.LevelComplete.Value(), 1000);
    EXPECT_FALSE(model.CompletedInteraction.Value());
    EXPECT_FALSE(ui_->isExplosionHappened);
    ASSERT_TRUE(model.closeAction);
    model.closeAction();
    EXPECT_EQ(closed, 1);
    // Outlasts the 2-second victory delay, so this case's popup opens and is hidden here and does
    // not appear in the middle of the next case.
    engine_.RunFor(2.5);
    Get<VictoryViewModel>()->View()->ToggleView(false);
    ui_->activePopups.clear();
  }
  // A second victory without an explosion adds no bonus.
  Models::VictoryModel& model = *Get<VictoryViewModel>()->Model;
  model.ExMoney.Value(0);
  ui_->ShowVictoryPopup(0, {}, false);
  EXPECT_EQ(model.ExMoney.Value(), 0);
}

// The effects belong to the popup's actual opening, so each case has to wait out the delay before
// the distance display and the log are examined.
TEST_F(UIManagerTest, OpenedResultPopupsAskForTheirInterstitialAndTakeTheDistanceDown) {
  ui_->InitializeUi();
  SceneObject level = SceneObject::Create("Level");
  auto* distance = level.AddComponent<DistanceGUIManager>();
  // A short run lets the new component start up; only then is it expected to be the shared
  // distance display.
  engine_.RunFor(0.02);
  ASSERT_EQ(DistanceGUIManager::distanceGUI(), distance);
  auto* topBar = Get<TopBarViewModel>();
  struct Case {
    const char* name;
    std::function<void()> show;
    const char* interstitial;  // none: no interstitial asked
  };
  const Case cases[] = {
      {"victory", [&] { ui_->ShowVictoryPopup(0, {}, false); }, "VictoryScreenIntersShow"},
      {"defeat", [&] { ui_->ShowDefeatPopup({}, false); }, "DefeatIntersShow"},
      {"rank-up", [&] { ui_->ShowRankUpPopup({}, false); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both indicators are switched on before each case, since the previous case has just turned
    // them off and the check would otherwise prove nothing.
    distance->showdistance = true;
    topBar->Model->HeadDistanceIndicatorVisible.Value(true);
    engine::LogCapture log;
    c.show();
    // Long enough for the slowest of the three openings, victory at 2 seconds; rank-up takes 1.5
    // and defeat 1.
    engine_.RunFor(2.5);
    EXPECT_FALSE(distance->showdistance);
    EXPECT_FALSE(topBar->Model->HeadDistanceIndicatorVisible.Value());
    // No interstitial is loaded here, so the gate says why it shows none.
    EXPECT_EQ(log.ContainsFragment("<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay"), c.interstitial != nullptr);
    // Closing goes through the view models, so the list and the pause are updated too. Closing a
    // popup that is not open does nothing, which is why all three can be closed after each case.
    for (auto* screen : std::initializer_list<Rendal::Core::ViewModel<>*>{
             Get<VictoryViewModel>(), Get<DefeatViewModel>(), Get<RankUpViewModel>()}) {
      screen->Close({});
    }
    engine_.RunFor(0.3);
  }
  // A level change meanwhile does not cancel a delayed opening.
  ui_->ShowDefeatPopup({}, false);
  // Destroyed before the 1-second defeat delay has passed, so the waiting opening must not depend
  // on the level object.
  SceneObject::DestroyNow(level);
  engine_.RunFor(1.1);
  EXPECT_TRUE(Get<DefeatViewModel>()->View()->IsActive());
}

// Many of these checks read the model straight after the call, before any engine time has passed,
// because a view may show the model's contents as soon as it opens.
TEST_F(UIManagerTest, OpenersFillTheirModelsFirst) {
  ui_->InitializeUi();
  Models::PlayerData::SetNoAdsPurchased(false);
  int closed = 0;
  // One counter serves as the close callback for all the openers. The test then invokes the stored
  // callbacks itself, without closing the popups.
  const auto count = [&] { ++closed; };

  ui_->ShowCommanderSpeechPopup(count, "Take the shot.");
  engine_.RunFor(0.3);
  auto* speech = Get<CommanderSpeechViewModel>();
  EXPECT_EQ(speech->Model->textSpeech, "Take the shot.");
  EXPECT_TRUE(speech->View()->BlankLayout.activeSelf()) << "banners may show: their space is kept";
  speech->Model->CloseAction();

  auto* shop = Get<ShopViewModel>();
  SceneObject cameraObject = SceneObject::Create("PlayerCamera");
  shop->playerCameras = {cameraObject.AddComponent<engine::render::Camera>()};
  ui_->ShowShopPopup(count);
  EXPECT_FALSE(cameraObject.activeSelf()) << "the player's cameras hide under the shop";
  EXPECT_TRUE(Get<TopBarViewModel>()->Model->ShowMoney.Value());
  ASSERT_TRUE(shop->Model->customCloseAction);
  shop->Model->customCloseAction();

  ui_->PolygonSkullRewardPopupOpen(count);
  // Switched on first, so that opening the range-end popup has something to hide.
  Get<TopBarViewModel>()->View()->polyGonCase.SetActive(true);
  ui_->PolygonEndPopupOpen(count);
  EXPECT_FALSE(Get<TopBarViewModel>()->View()->polyGonCase.activeSelf());
  Get<PolygonSkullRewardViewModel>()->Model->closeAction();
  Get<PolygonEndViewModel>()->Model->CloseAction();

  engine::LogCapture log;
  // The played day is a value the opener logs, and 3 makes the expected line recognisable.
  Get<DailyRewardViewModel>()->Model->_playedDay = 3;
  ui_->DailyRewardPopupOpen(count);
  EXPECT_TRUE(Models::PlayerData::IsDailyRewardShowed());
  EXPECT_TRUE(log.Contains("UIMAN: 3"));
  EXPECT_FALSE(Get<DailyRewardViewModel>()->Model->CloseAction) << "the daily reward keeps no close callback";

  ui_->ShowLeaderBoard(count);
  Get<LeaderBoardViewModel>()->Model->CloseAction();
  // Five calls: speech, shop, skull reward, range end and leaderboard. The daily reward was given
  // the same callback but drops it, so it adds nothing.
  EXPECT_EQ(closed, 5);
}

TEST_F(UIManagerTest, TheShopOnTopOfTheVictoryShowsTheMoneyAgainWhenItCloses) {
  ui_->InitializeUi();
  Get<VictoryViewModel>()->Open({});
  engine_.RunFor(0.3);
  ui_->ShowShopOnTop();
  // The flag applies to a single opening. It is already down when the call returns, so the next
  // popup to open replaces the current one as usual.
  EXPECT_FALSE(ui_->openOnTop);
  engine_.RunFor(0.3);
  auto* topBar = Get<TopBarViewModel>();
  // Hidden by hand, so that only the shop's close action can make the money visible again.
  topBar->Model->ShowMoney.Value(false);
  Get<ShopViewModel>()->Model->customCloseAction();
  EXPECT_TRUE(topBar->Model->ShowMoney.Value());
  EXPECT_EQ(ui_->currentViewModel.get(), Get<VictoryViewModel>());
}

// Time scale is zero throughout, so any fade that progresses must be running on unscaled time. A
// fade whose target alpha is already reached calls both callbacks in order within the call itself.
TEST_F(UIManagerTest, FadesRunOnUnscaledTimeAndACallOnAFinishedFadeEndsAtOnce) {
  ui_->InitializeUi();
  engine_.time().timeScale = 0;
  std::vector<std::string> steps;
  const auto note = [&](const char* step) { return [&steps, step] { steps.push_back(step); }; };

  ui_->FadeOut(note("clear start"), note("clear done"), 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"clear start", "clear done"})) << "already clear: at once";
  EXPECT_FALSE(overlay_.activeSelf()) << "the objects stay as they are";

  steps.clear();
  // The last argument is a delay before the fade and the one before it the duration. The overlay
  // and panel turn active at once, the start callback comes after 0.5 s, and the end callback at
  // about 1.5 s, within the 1.6 s run here.
  ui_->FadeIn(note("in start"), note("in done"), 1, 0.5f);
  EXPECT_TRUE(overlay_.activeSelf());
  EXPECT_TRUE(panel_.activeSelf());
  engine_.RunFor(0.4);
  EXPECT_TRUE(steps.empty()) << "the start waits for the delay";
  engine_.RunFor(0.2);
  EXPECT_EQ(steps, std::vector<std::string>{"in start"});
  engine_.RunFor(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"in start", "in done"}));
  EXPECT_FLOAT_EQ(fade_->alpha(), 1);

  steps.clear();
  ui_->FadeIn(note("black start"), note("black done"), 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"black start", "black done"})) << "already black: at once";

  steps.clear();
  // The end callback checks the objects itself, because the order matters: code that runs when the
  // screen is clear must not find the overlay still active.
  ui_->FadeOut(note("out start"), [&] {
    steps.push_back("out done");
    EXPECT_FALSE(overlay_.activeSelf()) << "hidden before the callback";
    EXPECT_FALSE(panel_.activeSelf());
  }, 0.5f);
  engine_.RunFor(0.6);
  EXPECT_EQ(steps, (std::vector<std::string>{"out start", "out done"}));

  steps.clear();
  // Sets full black directly, without a fade, so the following fade in counts as finished. Its
  // empty start callback is simply passed over.
  ui_->DarkScene();
  EXPECT_FLOAT_EQ(fade_->alpha(), 1);
  ui_->FadeIn({}, note("after dark"), 1);
  EXPECT_EQ(steps, std::vector<std::string>{"after dark"});
}

// The fade in runs from 0 to 1 s, the fade out from 0.5 to 0.7 s, so the later call ends first.
// Overlapping fades share one overlay and leave a mixed result: alpha 1 on an inactive object.
TEST_F(UIManagerTest, AFadeDoesNotStopOneThatRuns) {
  ui_->InitializeUi();
  std::vector<std::string> steps;
  ui_->FadeIn({}, [&] { steps.push_back("in done"); }, 1);
  engine_.RunFor(0.5);
  ui_->FadeOut({}, [&] { steps.push_back("out done"); }, 0.2f);
  engine_.RunFor(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"out done", "in done"})) << "both run to their ends";
  EXPECT_FLOAT_EQ(fade_->alpha(), 1) << "the longer fade in writes last";
  EXPECT_FALSE(overlay_.activeSelf()) << "the fade out hid the overlay when it ended";
}

TEST_F(UIManagerTest, TheMapsContinueLeavesOnceUntilTheMapShowsAgain) {
  ui_->InitializeUi();
  Models::PlayerData::SetLastPlayedLevel(11);
  int leaves = 0;
  // The callback starts a half-second fade, as leaving the map would, which leaves time for a
  // second tap while the button is still on screen.
  ui_->ShowMap([&] {
    ++leaves;
    ui_->FadeIn({}, {}, 0.5f);
  });
  EXPECT_TRUE(ui_->mapView()->sceneObject().activeSelf());
  // The map is given the last played level, 11, while the top bar shows the next one, 12, once the
  // map is hidden.
  EXPECT_EQ(ui_->mapView()->playedLevel, 11);
  EXPECT_FALSE(Get<TopBarViewModel>()->Model->LevelIndicatorVisible.Value());
  engine_.RunFor(0.6);  // the button pops in once the (here empty) path has run
  EXPECT_TRUE(continue_->Click());
  engine_.RunFor(0.2);
  EXPECT_FALSE(continue_->Click()) << "a second tap during the leaving fade";
  EXPECT_EQ(leaves, 1);

  ui_->HideMap();
  auto* topBar = Get<TopBarViewModel>();
  EXPECT_FALSE(ui_->mapView()->sceneObject().activeSelf());
  EXPECT_TRUE(topBar->Model->LevelIndicatorVisible.Value());
  EXPECT_EQ(topBar->Model->Level.Value(), 12);
  EXPECT_EQ(topBar->View()->levelIndicator->text(), "LEVEL 12");
  EXPECT_EQ(topBar->View()->levelIndicator->color(), (engine::Color{1, 1, 1, 1}));

  // Showing the map again both re-arms the button and replaces the callback: the new one only
  // counts and starts no fade.
  ui_->ShowMap([&] { ++leaves; });
  engine_.RunFor(0.6);
  EXPECT_TRUE(continue_->Click()) << "shown again, the button takes a tap";
  EXPECT_EQ(leaves, 2);
  // Leaving for the shooting range sets a green title in place of the level number. The normal
  // HideMap above sets white, so both paths have to write the colour as well as the text.
  ui_->HideMapPolygonLevel();
  EXPECT_EQ(topBar->View()->levelIndicator->color(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(topBar->View()->levelIndicator->text(), "Shooting Range") << "the localized title";
}

// A popup that pauses the game cannot animate on scaled time: the clock it waits for would be
// stopped by the popup itself. InitializeUi therefore switches such animations to unscaled time
// and logs an error for each.
TEST_F(UIManagerTest, APausingPopupRefusesScaledAnimationsWhenItIsInitialized) {
  // Find is used because InitializeUi has not run yet, and the animations must be altered before
  // it does.
  auto* victoryView = Find<VictoryViewModel>()->View();
  auto* missionView = Find<MissionViewModel>()->View();
  // The casts are unchecked and rely on the shipped victory and mission screens using
  // ScaleAnimation for these animations.
  auto* victoryOpen = static_cast<Rendal::Animations::ScaleAnimation*>(victoryView->openAnimation.get());
  auto* victoryClose = static_cast<Rendal::Animations::ScaleAnimation*>(victoryView->closeAnimation.get());
  auto* missionOpen = static_cast<Rendal::Animations::ScaleAnimation*>(missionView->openAnimation.get());
  victoryOpen->useTimeScale = true;
  victoryClose->useTimeScale = true;
  missionOpen->useTimeScale = true;
  engine::LogCapture log;
  ui_->InitializeUi();
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "[UIManager] VictoryViewModel's openAnimation follows the time scale, which stops while the "
                           "popup pauses the game; it plays on unscaled time"));
  EXPECT_TRUE(log.ContainsFragment("VictoryViewModel's closeAnimation follows the time scale"));
  EXPECT_FALSE(victoryOpen->useTimeScale);
  EXPECT_FALSE(victoryClose->useTimeScale);
  EXPECT_TRUE(missionOpen->useTimeScale) << "a screen that does not pause keeps its setting";
  // One error for each of the two victory animations; the mission screen's scaled animation must
  // cause none.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);

  engine_.time().timeScale = 0;
  Get<VictoryViewModel>()->Open({});
  engine_.RunFor(0.3);
  EXPECT_TRUE(IsOpen<VictoryViewModel>()) << "it opens while the game is paused";
}

// With an empty registry, set-up and openers must log the missing screen and return without
// pausing the game, since no popup would be there to release the pause.
TEST_F(UIManagerTest, AScreenMissingFromTheRegistryIsAnErrorAndNothingElse) {
  module_->viewModels.clear();
  engine::LogCapture log;
  ui_->InitializeUi();
  ui_->ShowVictoryPopup(500, {}, false);
  ui_->GachaPopupOpen({});
  // Runs past the 2-second victory delay, so anything the delayed opening does without its screen
  // happens inside the test.
  engine_.RunFor(3);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[UIManager] VictoryViewModel is not in the screen registry"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[UIManager] GachaViewModel is not in the screen registry"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[UIManager] DailyRewardViewModel is not in the screen registry"));
  EXPECT_FALSE(log.ContainsFragment("TopBarViewModel is not")) << "the set-up skips a missing top bar quietly";
  EXPECT_FALSE(Paused());
}

}  // namespace
