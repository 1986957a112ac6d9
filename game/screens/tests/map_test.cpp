// The hub map over its shipped object file on a stepped clock: the page of pins, the path to the
// next level and the buttons' pop-in; the tutorial panels, the badges and the shooting range's entry.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/AppSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/UIManager.h"
#include "game/screens/awardmap/OneYearPopUpViewModel.h"
#include "game/screens/dailyreward/DailyRewardViewModel.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/shootingrange/PolygonEnterViewModel.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Models::PlayerData;
using Views::MapView;

constexpr int kSlots = 10;  // the shipped trail

// Settle lets the asynchronous call finish before its result is checked. A failed ASSERT returns
// from this helper alone, so the calling test would run on.
void SetRemote(const std::map<std::string, vendor::firebase::DefaultValue>& values) {
  auto set = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(values);
  vendor::Settle();
  ASSERT_TRUE(set.isCompleted());
}

bool Shown(engine::SceneObject object) { return object && object.activeInHierarchy(); }
template <class Widget>
bool Shown(const engine::Ref<Widget>& widget) {
  return widget && widget->sceneObject().activeInHierarchy();
}
// Reads the x axis alone, which stands for the whole scale as long as objects are scaled evenly.
float ScaleOf(engine::SceneObject object) { return object.transform().localScale().x; }

// The screen layer of the game scene with the shipped hub map (inactive until shown), its screens
// and a loot-box schedule.
class MapTest : public ::testing::Test {
 protected:
  // The string table is set before the module is initialized, and the fade and the map are handed
  // to the screen manager before a test shows the map.
  MapTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    game_ = root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    root.AddComponent<Managers::LootBoxManager>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Mission", "LeaderBoard", "DailyReward", "Shop", "Gacha",
                                                   "OneYearPopUp", "OneYearMap", "PolygonEnter", "MapSettings"});
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    module_->InitializeModule();
    module_->Get<ViewModels::TopBarViewModel>()->Open({});
    fade_ = SceneObject::Create("Fade").AddComponent<engine::ui::WidgetGroup>();
    fade_->setAlpha(0);
    ui_->_fade = fade_;
    // Captures the log while the shipped map loads, so that an error or a warning during loading
    // fails the test.
    engine::LogCapture loading;
    auto file = engine::BuiltinResources::Load<engine::ObjectFile>("Screens/Map");
    EXPECT_TRUE(file);
    map_ = engine::Instantiate(*file).FindComponent<MapView>();
    EXPECT_EQ(loading.Count(engine::LogType::Error) + loading.Count(engine::LogType::Warning), 0u);
    ui_->_mapView = map_;
    // Starts with the range unlocked from level 6, past its first day and out of its cooldown;
    // tests that need another state set it themselves.
    game_->PolygonLevelUnlock = 6;
    PlayerData::SetIsFirstDayPolygonLevel(false);
    PlayerData::SetCanPlayPolygonLevel(true);
  }

  // The map shown after `level` levels, as the game shows it.
  void ShowMap(int level) {
    // The level is stored first because ShowMap takes no level, and the map works out its page
    // from the stored one. The callback counts how often the player went on.
    PlayerData::SetLastPlayedLevel(level);
    ui_->ShowMap([this] { ++continued_; });
  }
  void HideMap() { map_->sceneObject().SetActive(false); }

  // Uses at() so that a missing slot fails loudly; operator[] would quietly add an empty one and
  // change the trail's size.
  MapView::PinTrail& Slot(int slot) { return map_->trailPoints.at(slot); }
  Views::LevelPinView& Pin(int slot) { return *Slot(slot).pinView.get(); }
  // Each State() is a yes or no, added up as 1 or 0.
  int DotsLit(int slot) {
    int lit = 0;
    for (const auto& dot : Slot(slot).indicators) lit += dot->State();
    return lit;
  }
  // Looks at the badge's own active flag and gives "hidden" when it is off, so one string
  // comparison covers both visibility and count.
  std::string Badge(engine::SceneObject badge) {
    if (!badge.activeSelf()) return "hidden";
    return badge.FindComponentInChildren<engine::ui::Text>(true)->text();
  }
  // A screen without a view yet counts as closed.
  template <class V>
  bool IsOpen() {
    V* screen = module_->Get<V>();
    return screen && screen->View() && screen->View()->IsActive();
  }

  engine::Engine engine_;
  Managers::testing::PauseOnlyGameManager* game_ = nullptr;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  engine::ui::WidgetGroup* fade_ = nullptr;
  MapView* map_ = nullptr;
  int continued_ = 0;
};

TEST_F(MapTest, APageShowsItsTenLevelsThePassedOnesAndTheLootBoxes) {
  struct Case {
    int level;
    int firstPin;      // the level number of slot 0
    int passedSlots;   // slots 0 .. passedSlots - 1 are passed
    bool loopBack;     // the loop-back pin shows the level before the page
    int nextSlot;
  };
  // Level 23 gives 23 / 10 = 2, so the page runs from 21 to 30; slots 0 to 2 are passed and slot 3
  // is next. Level 20 already turns to that same page with nothing passed, and the loop-back pin
  // stands for level 20. Levels 5 and 0 are on the first page, which has no level before it.
  const Case cases[] = {{23, 21, 3, true, 3}, {20, 21, 0, true, 0}, {5, 1, 5, false, 5}, {0, 1, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("L = " + std::to_string(c.level));
    // The same map serves each case, so the loop-back pin is switched off first; if it is visible
    // afterwards, this showing turned it on.
    map_->loopBackPinTrail.pinView->sceneObject().SetActive(false);
    ShowMap(c.level);
    EXPECT_EQ(map_->levelRangeFactor, c.level / kSlots);
    EXPECT_EQ(map_->minLevel, c.firstPin - 1);
    EXPECT_EQ(map_->maxLevel, c.firstPin - 1 + kSlots);
    for (int slot = 0; slot < kSlots; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      const int level = c.firstPin + slot;
      EXPECT_EQ(Pin(slot).PinText(), std::to_string(level));
      EXPECT_EQ(Pin(slot).State(), slot < c.passedSlots);
      // A passed slot has its whole path lit from the start. The next slot's dots are still dark
      // here, because no time has run since the map was shown.
      EXPECT_EQ(DotsLit(slot), slot < c.passedSlots ? int(Slot(slot).indicators.size()) : 0);
      EXPECT_EQ(Shown(Pin(slot).lootBoxIndicator), level % 5 == 0) << "a box every five levels";
      // The icon's state follows the level played, whether or not the pin has a visible box: after
      // level 23 it is set on 21 to 23 and clear from 24 on.
      EXPECT_EQ(Pin(slot).lootBoxIcon->State(), level <= c.level) << "collected once played";
    }
    EXPECT_EQ(Shown(map_->loopBackPinTrail.pinView), c.loopBack);
    if (c.loopBack) {
      EXPECT_EQ(map_->loopBackPinTrail.pinView->PinText(), std::to_string(c.firstPin - 1));
      EXPECT_TRUE(map_->loopBackPinTrail.pinView->State()) << "passed";
      EXPECT_EQ(Shown(map_->loopBackPinTrail.pinView->lootBoxIndicator), (c.firstPin - 1) % 5 == 0);
    }
    EXPECT_FLOAT_EQ(map_->Scroll(), Slot(c.nextSlot).scroll) << "the next level's pin in view";
    HideMap();
  }
}

TEST_F(MapTest, ThePathLightsUpOverOneSecondThenTheNextPinPulsesAndTheButtonsPopIn) {
  struct Case {
    int level;
    int highlighted;  // the slot of the last played pin, -1 the loop-back pin, -2 none
    int nextSlot;
    int litAfterOneSecond;  // of its 5, 3, 4 and 3 dots, one every 1/T s from 0.5 s
  };
  // With T dots, one lights every 1/T s from 0.5 s, so at 1.05 s the path has run for 0.55 s. Five
  // dots light at 0, 0.2 and 0.4 s, which makes three; three dots light at 0 and 0.33 s, which
  // makes two; four dots light at 0, 0.25 and 0.5 s, which makes three.
  const Case cases[] = {{23, 2, 3, 3}, {20, -1, 0, 2}, {5, 4, 5, 3}, {0, -2, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("L = " + std::to_string(c.level));
    // The last case left its highlight pulsing. Those tweens are stopped and the highlights
    // switched off, or they would carry over into this case's checks.
    engine::tween::KillAll();
    for (auto& [slot, pin] : map_->trailPoints) pin.highlight.SetActive(false);
    map_->loopBackPinTrail.highlight.SetActive(false);
    ShowMap(c.level);
    // Stays null for level 0, where no level has been played and there is no pin to highlight.
    MapView::PinTrail* last = c.highlighted == -1 ? &map_->loopBackPinTrail
                              : c.highlighted >= 0 ? &Slot(c.highlighted)
                                                   : nullptr;
    MapView::PinTrail& next = Slot(c.nextSlot);
    const int dots = int(next.indicators.size());
    if (last) {
      EXPECT_TRUE(Shown(last->highlight));
      EXPECT_FLOAT_EQ(ScaleOf(last->highlight), 1);
    }
    EXPECT_FALSE(Shown(map_->continueButton));
    EXPECT_FALSE(Shown(map_->shopButton));

    engine_.RunFor(0.3);
    if (c.highlighted >= 0) {
      EXPECT_FALSE(Shown(last->highlight)) << "shrunk away within 0.25 s";
    }
    // The loop-back pin behaves differently from a pin on the page: its highlight is still up at
    // 0.3 s and goes when the path starts at 0.5 s.
    if (c.highlighted == -1) {
      EXPECT_TRUE(Shown(last->highlight)) << "the loop-back pin's stays until the path starts";
    }
    EXPECT_EQ(DotsLit(c.nextSlot), 0);

    engine_.RunFor(0.25);  // 0.55 s: the path has started
    EXPECT_EQ(DotsLit(c.nextSlot), 1);
    engine_.RunFor(0.5);   // 1.05 s
    EXPECT_EQ(DotsLit(c.nextSlot), c.litAfterOneSecond);
    EXPECT_FALSE(Shown(next.highlight));
    if (c.highlighted == -1) {
      EXPECT_FALSE(Shown(last->highlight)) << "un-highlighted when the path started";
    }

    // Steps single frames to catch the one in which the button appears, since the scale check
    // below needs it in mid pop-in. The limit of 2 s ends the loop if the button does not come,
    // and the time check then fails.
    double at = 1.05;
    while (!Shown(map_->continueButton) && at < 2) {
      engine_.RunFrame(1.0 / 60);
      at += 1.0 / 60;
    }
    EXPECT_NEAR(at, 1.5, 0.1) << "the whole path in 1 s from 0.5 s";
    EXPECT_EQ(DotsLit(c.nextSlot), dots);
    EXPECT_TRUE(Shown(next.highlight)) << "the next pin grows";
    EXPECT_TRUE(Shown(map_->shopButton));
    EXPECT_LT(ScaleOf(map_->continueButton->sceneObject()), 1) << "popping in";
    engine_.RunFor(0.25);
    EXPECT_FLOAT_EQ(ScaleOf(map_->continueButton->sceneObject()), 1);
    EXPECT_FLOAT_EQ(ScaleOf(map_->shopButton->sceneObject()), 1);
    engine_.RunFor(0.45);
    // About 0.7 s have passed since the highlight appeared, so it has grown past its full size of
    // 1 and is on its way to the pulse's peak.
    EXPECT_GT(ScaleOf(next.highlight), 1.1f) << "pulsing towards 1.2";
    EXPECT_TRUE(engine::tween::IsTweening(next.highlight.transform()));

    // The second click is refused, so the four showings add exactly four to continued_, as checked
    // after the loop.
    ASSERT_TRUE(map_->continueButton->Click());
    EXPECT_FALSE(map_->continueButton->Click()) << "once per showing";
    HideMap();
  }
  EXPECT_EQ(continued_, 4);
}

TEST_F(MapTest, TheDailyRewardOpensByItselfOnceFromItsLevel) {
  ui_->DailyRewardLevelUnlock = 4;
  // Both flags are cleared so that at level 3 the unlock level is what keeps the reward closed.
  PlayerData::SetIsTodayRewardTaken(false);
  PlayerData::SetIsDailyRewardShowed(false);
  ShowMap(3);
  engine_.RunFor(2);
  EXPECT_FALSE(IsOpen<ViewModels::DailyRewardViewModel>()) << "below its level";
  HideMap();

  ShowMap(4);
  engine_.RunFor(2);
  EXPECT_TRUE(IsOpen<ViewModels::DailyRewardViewModel>());
  EXPECT_TRUE(PlayerData::IsDailyRewardShowed());
  module_->Get<ViewModels::DailyRewardViewModel>()->CloseImmediate();
  HideMap();

  // Level 5 is past the unlock level and the test has not marked the reward as taken; the flag set
  // by the showing at level 4 is what holds it back.
  ShowMap(5);
  engine_.RunFor(2);
  EXPECT_FALSE(IsOpen<ViewModels::DailyRewardViewModel>()) << "once per installation";
}

TEST_F(MapTest, TutorialPanelsShowAtTheirRemoteLevelsAndHideTheButtonsUnderThem) {
  struct Case {
    const char* name;
    int level;
    std::map<std::string, vendor::firebase::DefaultValue> remote;
    std::function<void()> flags;
    bool gachaPanel, rangePanel, shopPanel, missionPanel;
    bool missionsButton, gachaButton, rangeButton;
  };
  // Seven head shots make the sniper mission claimable; the last test sees a claim take exactly
  // that many away.
  const auto claimableMission = [] { PlayerData::SetSniperHeadShotCount(7); };
  // A panel comes up at its level until its own opened flag is set, and hides some of the buttons
  // while it shows. The remote value moves the shop panel from level 7 to level 12, while a value
  // that is not a number leaves it at 7. The missions panel also needs something to claim.
  const Case cases[] = {
      {"gacha level", 9, {}, {}, true, false, false, false, false, true, true},
      {"gacha opened", 9, {}, [] { PlayerData::SetDidGatchaOpen(true); }, false, false, false, false, true, true, true},
      {"range level", 10, {}, {}, false, true, false, false, false, false, true},
      {"range opened", 10, {}, [] { PlayerData::SetDidPolygonOpen(true); }, false, false, false, false, true, true, true},
      {"range after a first exit", 10, {}, [] { PlayerData::SetDidPolygonFirstExit(true); },
       false, true, false, false, false, false, true},
      {"shop level", 7, {}, {}, false, false, true, false, false, false, false},
      {"remote shop level", 12, {{"ShopTutorialOpenLevel", std::string("12")}}, {}, false, false, true, false, false, false, false},
      {"remote level unreadable", 7, {{"ShopTutorialOpenLevel", std::string("soon")}}, {},
       false, false, true, false, false, false, false},
      {"missions with a claimable mission", 22, {}, claimableMission, false, false, false, true, true, true, true},
      {"missions below their level", 20, {}, claimableMission, false, false, false, false, true, true, true},
      {"missions opened", 22, {}, [=] { claimableMission(); PlayerData::SetDidMissionOpen(true); },
       false, false, false, false, true, true, true},
      {"missions with nothing to claim", 22, {}, {}, false, false, false, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes what the case before stored, which includes the fixture's own settings, so the
    // first-day flag has to be cleared again. The case's flags go in after the wipe and before the
    // map is shown, which is when they are read.
    engine::StoredPreferences::Current().DeleteAll();
    PlayerData::SetIsFirstDayPolygonLevel(false);
    SetRemote(c.remote);
    if (c.flags) c.flags();
    ShowMap(c.level);
    EXPECT_EQ(Shown(map_->gatchaTutorialPanel), c.gachaPanel);
    EXPECT_EQ(Shown(map_->polygonTutorialPanel), c.rangePanel);
    EXPECT_EQ(Shown(map_->shopTutorialPanel), c.shopPanel);
    EXPECT_EQ(Shown(map_->missionTutorialPanel), c.missionPanel);
    EXPECT_EQ(Shown(map_->missionOpenButton), c.missionsButton);
    EXPECT_EQ(Shown(map_->gachaButton), c.gachaButton);
    EXPECT_EQ(Shown(map_->polygonLevelOpen), c.rangeButton);
    HideMap();
  }

  // Each panel's close button shows what it covered.
  engine::StoredPreferences::Current().DeleteAll();
  // Back to a plain start, where level 7 brings up the shop panel and covers the three buttons
  // checked below.
  SetRemote({});
  ShowMap(7);
  ASSERT_TRUE(map_->shopTutoCloseButton->Click());
  EXPECT_FALSE(Shown(map_->shopTutorialPanel));
  EXPECT_TRUE(Shown(map_->missionOpenButton) && Shown(map_->gachaButton) && Shown(map_->polygonLevelOpen));
}

TEST_F(MapTest, TheRangeCooldownTutorialShowsOnceAfterAFirstExitAndClosesAfterFiveSeconds) {
  // The cooldown tutorial needs the range closed and a first exit on record. The opened flag is
  // set as well, to keep the ordinary range tutorial of level 10 out of the way.
  PlayerData::SetCanPlayPolygonLevel(false);  // in its cooldown
  PlayerData::SetDidPolygonOpen(true);
  PlayerData::SetDidPolygonFirstExit(true);
  ShowMap(10);
  EXPECT_TRUE(Shown(map_->PolygonLevelRemainingText));
  EXPECT_FALSE(Shown(map_->PolygonAdIcon));
  EXPECT_FALSE(map_->polygonLevelOpen->interactable());
  EXPECT_TRUE(Shown(map_->polygonTimeTutorialPanel));
  // Showing the panel uses up the first-exit flag, which is what makes the tutorial appear once.
  EXPECT_FALSE(PlayerData::DidPolygonFirstExit());
  EXPECT_TRUE(PlayerData::DidPolygonOpen()) << "its own flag: the range tutorial does not come back";
  // Checks both sides of the limit: still open at 4.9 s, closed at 5.1 s.
  engine_.RunFor(4.9);
  EXPECT_TRUE(Shown(map_->polygonTimeTutorialPanel));
  engine_.RunFor(0.2);
  EXPECT_FALSE(Shown(map_->polygonTimeTutorialPanel)) << "5 s of game time";
  EXPECT_TRUE(Shown(map_->missionOpenButton) && Shown(map_->gachaButton));
  HideMap();

  // With the cooldown over, the ad icon returns in place of the remaining time. Neither tutorial
  // shows, since one flag was used up and the other still says the range was opened.
  PlayerData::SetCanPlayPolygonLevel(true);
  ShowMap(10);
  EXPECT_FALSE(Shown(map_->polygonTutorialPanel));
  EXPECT_FALSE(Shown(map_->polygonTimeTutorialPanel));
  EXPECT_TRUE(Shown(map_->PolygonAdIcon));
}

TEST_F(MapTest, TheAwardPopupOpensOnceWithTheAwardMapOnAndOpeningTheCasesDoesNotCountAsIt) {
  // The setting is static and outlives the fixture, so the destructor switches it off however the
  // test ends; otherwise later tests would run with the award map on.
  struct Restore {
    ~Restore() { Utilities::AppSettings::AnniversaryMapButton = false; }
  } restore;
  ShowMap(3);
  EXPECT_FALSE(Shown(map_->OneYearButton));
  EXPECT_FALSE(IsOpen<ViewModels::OneYearPopUpViewModel>()) << "the award map is off by default";
  HideMap();

  Utilities::AppSettings::AnniversaryMapButton = true;
  // Sets the flag of the cases screen to show that the popup keeps a separate one: it is still
  // unopened here and opens at the next showing.
  PlayerData::SetDidGatchaOpen(true);  // the cases were opened
  EXPECT_FALSE(PlayerData::DidOneYearPopUpOpen());
  ShowMap(4);
  EXPECT_TRUE(Shown(map_->OneYearButton));
  EXPECT_TRUE(IsOpen<ViewModels::OneYearPopUpViewModel>());
  EXPECT_TRUE(Shown(map_->oneYearTutorialPanel));
  EXPECT_TRUE(PlayerData::DidOneYearPopUpOpen());
  engine_.RunFor(5.1);
  EXPECT_FALSE(Shown(map_->oneYearTutorialPanel)) << "5 s of real time";
  module_->Get<ViewModels::OneYearPopUpViewModel>()->CloseImmediate();
  HideMap();
  // The award map is still switched on, so the popup's stored flag is what keeps it closed.
  ShowMap(5);
  EXPECT_FALSE(IsOpen<ViewModels::OneYearPopUpViewModel>());
}

TEST_F(MapTest, TheBadgesCountClaimableMissionsTheAwardMilestoneAndANewLeague) {
  // Missions: two daily ones and one sniper one; the sniper kill mission and a taken daily one
  // do not count.
  PlayerData::SetDailyExplosionShotCount(12);
  PlayerData::SetDailyDeadCount(31);
  PlayerData::SetDailyHeadShotCount(25);
  PlayerData::SetDoesDailyHeadRewardTake(true);
  PlayerData::SetSniperNoMissCount(10);
  PlayerData::SetSniperDeadCount(99);
  ShowMap(3);
  EXPECT_EQ(Badge(map_->missionNotificationObje), "3");
  EXPECT_EQ(MapView::IsMissionReward(), 0) << "a sniper mission first";
  // With the sniper mission gone, the daily ones are still claimable and the result changes from 0
  // to 1.
  PlayerData::SetSniperNoMissCount(0);
  EXPECT_EQ(MapView::IsMissionReward(), 1);
  HideMap();

  // The award milestones: exactly 25, 50, 75 or 100 levels after the award map's start.
  PlayerData::SetCanBuyOneYearLevel(10);
  // Counted from level 10, 35 is 25 levels on, 60 is 50 and 110 is 100, so the badge shows. 36 is
  // 26 on, 10 is 0 and 135 is 125, and none of these is a milestone.
  for (const auto& [level, shown] : std::vector<std::pair<int, bool>>{{35, true}, {60, true}, {110, true}, {36, false},
                                                                      {10, false}, {135, false}}) {
    SCOPED_TRACE(level);
    ShowMap(level);
    EXPECT_EQ(Badge(map_->awardNotificationObje), shown ? "1" : "hidden");
    HideMap();
  }

  // Leagues reached by the summed thresholds in rank order (listed out of order).
  auto league = [](int rank, int threshold) {
    auto item = std::make_shared<Models::LeagueItem>();
    item->rankID = rank;
    item->leagueTresholdXp = threshold;
    return engine::AssetRef<Models::LeagueItem>(item);
  };
  // The thresholds add up in rank order: rank 1 is reached at 0, rank 2 at 0 + 100 = 100 and rank
  // 3 at 100 + 200 = 300. Hence 299 is still rank 2, although it is more than the 200 listed for
  // rank 3.
  module_->Get<ViewModels::LeaderBoardViewModel>()->allLeagues = {league(2, 100), league(1, 0), league(3, 200)};
  struct Step {
    int xp;
    const char* badge;
    int rank;  // the league the map found, 0 none
  };
  // Starts with no league notified, so even rank 1 at 0 points counts as new. Each league shows
  // its badge on the first showing after it is reached and is then remembered.
  PlayerData::SetNotificationRankId(0);
  for (const Step& step : {Step{0, "1", 1}, Step{50, "hidden", 1}, Step{100, "1", 2}, Step{299, "hidden", 2},
                           Step{300, "1", 3}, Step{5000, "hidden", 3}}) {
    SCOPED_TRACE(step.xp);
    PlayerData::SetAllTimeXp(step.xp);
    ShowMap(3);
    EXPECT_EQ(Badge(map_->leaderNotificationObje), step.badge);
    ASSERT_TRUE(map_->currentLeague);
    EXPECT_EQ(map_->currentLeague->rankID, step.rank);
    HideMap();
  }
  // The one league left needs 10 points and the player has 5. The map has to drop the league it
  // found before, not keep rank 3 from the last step.
  module_->Get<ViewModels::LeaderBoardViewModel>()->allLeagues = {league(1, 10)};
  PlayerData::SetAllTimeXp(5);
  ShowMap(3);
  EXPECT_EQ(Badge(map_->leaderNotificationObje), "hidden") << "no league reached";
  EXPECT_FALSE(map_->currentLeague);
}

TEST_F(MapTest, TheRangeOpensFreeTwiceThenForARewardedAdAndStartsWithTenRoundsShown) {
  engine::LogCapture noRig;
  Gun* rifle = SceneObject::Create("Rifle").AddComponent<Gun>();
  // Two free entries, used up one by one in the loop; the third attempt then has to go through an
  // ad.
  PlayerData::SetShootingRangeFreeCount(2);
  ShowMap(8);
  EXPECT_TRUE(Shown(map_->PolygonFreeIcon));
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    map_->OpenPolygonLevel();
    EXPECT_TRUE(IsOpen<ViewModels::PolygonEnterViewModel>()) << "a free entry through the enter popup";
    engine_.RunFor(1);
    module_->Get<ViewModels::PolygonEnterViewModel>()->CloseImmediate();
  }
  EXPECT_EQ(PlayerData::ShootingRangeFreeCount(), 0);
  // No free entry is left and no ad is available, so the popup stays closed and the count stays at
  // 0 instead of dropping below it.
  map_->OpenPolygonLevel();
  EXPECT_FALSE(IsOpen<ViewModels::PolygonEnterViewModel>());
  EXPECT_EQ(PlayerData::ShootingRangeFreeCount(), 0) << "a failed ad does nothing";
  EXPECT_FALSE(PlayerData::IsFirstDayPolygonLevel());

  // The first day's entry is the enter popup, and the range starts behind the fade.
  PlayerData::SetIsFirstDayPolygonLevel(true);
  map_->OpenPolygonLevel();
  ASSERT_TRUE(IsOpen<ViewModels::PolygonEnterViewModel>());
  map_->StartPolygonLevel();
  // Long enough for the fade to cover the screen and the map to be hidden behind it.
  engine_.RunFor(0.6);
  EXPECT_FALSE(map_->sceneObject().activeSelf()) << "the map hid for the range";
  // The gun's clip and the number on the bar differ on purpose: 15 rounds are loaded while both
  // indicators say "x10".
  EXPECT_EQ(rifle->Clip, 15);
  Views::TopBarView& bar = *module_->Get<ViewModels::TopBarViewModel>()->View();
  EXPECT_EQ(bar.bulletIndicator->text(), "x10");
  EXPECT_EQ(bar.bulletPolygonIndicator->text(), "x10");
  EXPECT_TRUE(Shown(bar.polyGonCase));
  EXPECT_FALSE(Shown(bar.btnPolygonExit)) << "no way out on the first day";
  EXPECT_FALSE(map_->polygonLevelOpen->interactable());
  // Reads the icon's own flag, because the map above it is hidden by now and Shown would be false
  // either way.
  EXPECT_TRUE(map_->PolygonAdIcon->sceneObject().activeSelf());
  // Starting the range ends the first day and begins the cooldown, which is why the entry button
  // was found disabled above.
  EXPECT_FALSE(PlayerData::IsFirstDayPolygonLevel());
  EXPECT_FALSE(PlayerData::CanPlayPolygonLevel());
}

TEST_F(MapTest, ATrailLackingASlotIsRefusedAndAMissingSlotStillLetsThePlayerGoOn) {
  // At load: a layout without slot 3.
  std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/content/Resources/Screens/Map.json");
  std::stringstream text;
  text << file.rdbuf();
  engine::Json layout = engine::Json::parse(text.str());
  // The path goes by position: the first object and its second component must be the ones that
  // hold the trail. Reordering them in the layout breaks this line.
  layout["objects"][0]["components"][1]["fields"]["trailPoints"].erase("3");
  {
    engine::LogCapture loading;
    auto gapped = engine::ObjectFile::Read(layout, "GappedMap.json");
    ASSERT_TRUE(gapped);
    MapView* refused = engine::Instantiate(*gapped).FindComponent<MapView>();
    ui_->_mapView = refused;
    // Nine slots are left, so their numbers should run from 0 to 8. Number 3 is missing, and the
    // map drops the whole trail but still offers the way on.
    ShowMap(23);  // the map wakes as it first shows
    EXPECT_TRUE(loading.Contains(engine::LogType::Error,
                                 "[MapView] The trail's 9 pin slots are not numbered 0..8 (3 missing); the map shows no trail"));
    EXPECT_TRUE(refused->trailPoints.empty());
    engine_.RunFor(0.8);
    EXPECT_TRUE(refused->continueButton->Click()) << "the player goes on";
    refused->sceneObject().SetActive(false);
    // Gives the shipped map back to the screen manager, since the rest of the test shows that one.
    ui_->_mapView = map_;
  }

  // At run time: the next level's slot gone; then a slot without path dots.
  ShowMap(23);
  HideMap();
  map_->trailPoints.erase(3);
  // The page size follows the number of slots: 21 / 9 = 2 gives the page and 21 mod 9 = 3 the
  // missing slot. The buttons must still come up without a path to light.
  ShowMap(21);  // nine slots left: level 22 is slot 21 mod 9 = 3, the one gone
  EXPECT_EQ(map_->levelRangeFactor, 2);
  engine_.RunFor(0.8);
  EXPECT_TRUE(Shown(map_->continueButton));
  EXPECT_TRUE(Shown(map_->shopButton));
  HideMap();
  // Puts slot 3 back with a scroll position and a highlight but no pin and no dots. With ten slots
  // again, level 23 leads to slot 3.
  map_->trailPoints[3] = MapView::PinTrail{0.3f, SceneObject::Create("Highlight"), {}, {}};
  map_->trailPoints[3].highlight.SetActive(false);
  ShowMap(23);
  // Just past 0.5 s, when a path would start. With no dots to light, the highlight and the button
  // come up at once instead of a second later.
  engine_.RunFor(0.55);
  EXPECT_TRUE(Shown(map_->trailPoints[3].highlight)) << "straight to its highlight";
  EXPECT_TRUE(Shown(map_->continueButton));
}

TEST_F(MapTest, MissionsAreClaimedFromTheMapAndTheBadgeFollows) {
  // Nine head shots cover one claim of seven, so the badge says 1 and two are left over.
  PlayerData::SetSniperHeadShotCount(9);
  ShowMap(22);
  EXPECT_EQ(Badge(map_->missionNotificationObje), "1");
  EXPECT_TRUE(Shown(map_->missionTutorialPanel));
  // Lets the path and the pop-in, which take about 1.75 s, run out before the button is pressed.
  engine_.RunFor(2);
  ASSERT_TRUE(map_->missionOpenButton->Click());
  engine_.RunFor(1);
  auto* missions = module_->Get<ViewModels::MissionViewModel>();
  ASSERT_TRUE(IsOpen<ViewModels::MissionViewModel>());
  EXPECT_FALSE(Shown(map_->missionTutorialPanel)) << "the missions screen took over its tutorial";
  EXPECT_TRUE(PlayerData::DidMissionOpen());
  const int coins = PlayerData::Coin();
  ASSERT_TRUE(missions->View()->headShotButton->Click());
  EXPECT_EQ(PlayerData::Coin(), coins + 1000);
  EXPECT_EQ(PlayerData::SniperHeadShotCount(), 2);
  // The tutorial panel is closed before the screen's own close button is used.
  ASSERT_TRUE(missions->View()->missionTutoCloseButton->Click()) << "the sniper page's tutorial came up";
  ASSERT_TRUE(missions->View()->closeButton->Click());
  engine_.RunFor(1);
  EXPECT_FALSE(IsOpen<ViewModels::MissionViewModel>());
  HideMap();
  // The badge is worked out again as the map shows. Two head shots are too few for another claim,
  // so both the badge and the tutorial stay away.
  ShowMap(23);
  EXPECT_EQ(Badge(map_->missionNotificationObje), "hidden");
  EXPECT_FALSE(Shown(map_->missionTutorialPanel));
}

}  // namespace
