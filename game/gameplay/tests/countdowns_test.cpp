/*
 * Runs the reward, mission, range and award countdowns against a clock set by the tests, and
 * checks the texts they show and the records they leave. The state shared by the tests and the
 * countdowns is PlayerData, where deadlines are kept as date texts. A test writes the stored dates
 * and counts, sets the clock, runs a frame and then reads back PlayerData, the text widgets and
 * the screens. The fixture builds the screens and three countdowns before the first frame; the
 * award countdown is created inside its own test, after its remote values are set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "game/foundation/DateCode.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/countdowns/CountDownAwardManager.h"
#include "game/gameplay/countdowns/CountDownManager.h"
#include "game/gameplay/countdowns/CountDownMissionManager.h"
#include "game/gameplay/countdowns/CountDownPolyManager.h"
#include "game/gameplay/countdowns/DailyMissions.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/screens/map/MapView.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "platform/ui/Canvas.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using Models::CivilTime;
using Models::PlayerData;
using namespace std::chrono;

// Day D is 2026-03-10 on the device's clock (UTC, no offset).
sys_seconds At(int day, int hour, int minute = 0, int second = 0) {
  return sys_days{2026y / March / day} + hours(hour) + minutes(minute) + seconds(second);
}
// Gives a March 2026 moment in the text form PlayerData stores, so a test can plant a past
// deadline or day start.
std::string Code(int day, int hour, int minute = 0, int second = 0) {
  return Models::DateCode::Unspecified({2026, 3, day, hour, minute, second}).value();
}
// The reverse of Code, for comparing by calendar fields. The decoded result is used unchecked, so
// the text passed in must be a readable date.
CivilTime Stored(const std::string& code) { return Models::DateCode::Decode(code)->Civil(); }
// Days end at 23:59:59, not at midnight, which is why a countdown at 10:00:00 shows 13:59:59 and
// not 14:00:00.
CivilTime EndOf(int day) { return {2026, 3, day, 23, 59, 59}; }

// A game manager that holds the range's unlock level and skips the game's start.
class UnlockOnlyGameManager : public Managers::GameManager {
 protected:
  void OnCreate() override {}
};

engine::ui::Text* MakeText(const char* name) { return SceneObject::Create(name).AddComponent<engine::ui::Text>(); }

// The screen manager with the mission screen and a hub map whose range entry is closed, and the
// three countdowns, each with its text, on a manual device clock at D 10:00.
class CountdownTest : public ::testing::Test {
 protected:
  CountdownTest() : engine_(gameplay_testing::ShippedContent()), clock_(At(10, 10)) {
    // The clock is set before any component exists, so no countdown can read the real device time.
    engine_.SetClock(&clock_);
    SceneObject game = SceneObject::Create("Game");
    game_ = game.AddComponent<UnlockOnlyGameManager>();
    ui_ = game.AddComponent<Managers::UIManager>();
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"Mission"});
    SceneObject overlay = SceneObject::Create("Fade");
    auto* fade = overlay.AddComponent<engine::ui::WidgetGroup>();
    fade->setAlpha(0);
    ui_->_fade = fade;
    ui_->InitializeUi();
    SceneObject map = SceneObject::Create("Map");
    map_ = map.AddComponent<Views::MapView>();
    map_->polygonLevelOpen = SceneObject::Create("Range entry").AddComponent<engine::ui::Button>();
    map_->PolygonAdIcon = SceneObject::Create("Ad mark").AddComponent<engine::ui::Image>();
    map_->PolygonFreeIcon = SceneObject::Create("Free mark").AddComponent<engine::ui::Image>();
    map_->PolygonLevelRemainingText = MakeText("Remaining");
    ui_->_mapView = map_;
    // Starts closed, so an open entry after a frame can only come from the range countdown.
    CloseRangeEntry();
    reward_ = SceneObject::Create("Reward countdown").AddComponent<Managers::CountDownManager>();
    reward_->countDownText = MakeText("Reward text");
    missions_ = SceneObject::Create("Mission countdown").AddComponent<CountDownMissionManager>();
    missions_->countDownText = MakeText("Mission text");
    range_ = SceneObject::Create("Range countdown").AddComponent<CountDownPolyManager>();
    range_->countDownText = MakeText("Range text");
  }
  // clock_ is declared after engine_ and therefore destroyed first; the engine must let go of its
  // pointer before that happens.
  ~CountdownTest() override { engine_.SetClock(nullptr); }

  // Puts each of the four widgets in the opposite state to a reopened entry with a free entry
  // left: button off, both marks hidden, remaining time shown.
  void CloseRangeEntry() {
    map_->polygonLevelOpen->setInteractable(false);
    map_->PolygonAdIcon->sceneObject().SetActive(false);
    map_->PolygonFreeIcon->sceneObject().SetActive(false);
    map_->PolygonLevelRemainingText->sceneObject().SetActive(true);
  }
  // The tests move the date themselves through Set or Advance, so a test can run several frames at
  // the same moment of the day.
  void Frame() { engine_.RunFrame(0.02); }
  // Needs the mission view model to be registered; the test that clears viewModels must not call
  // this.
  Views::MissionView& Missions() { return *module_->Get<ViewModels::MissionViewModel>()->View(); }
  std::string RewardText() const { return reward_->countDownText->text(); }
  std::string MissionText() const { return missions_->countDownText->text(); }
  std::string RangeText() const { return range_->countDownText->text(); }

  // Declared first, so it is set up before the engine and outlives it.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
  engine::ManualDeviceClock clock_;
  Managers::GameManager* game_ = nullptr;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  Views::MapView* map_ = nullptr;
  Managers::CountDownManager* reward_ = nullptr;
  CountDownMissionManager* missions_ = nullptr;
  CountDownPolyManager* range_ = nullptr;
};

// With no stored deadline there is no past day to close, so the first frame only writes the end of
// today and leaves counts and claims alone. The remaining time is 23:59:59 less 10:00:00, which
// gives 13:59:59.
TEST_F(CountdownTest, AFirstRunSetsTheEndOfTodayAndResetsNothing) {
  PlayerData::SetDailyDeadCount(5);
  PlayerData::SetDoesDailyHeadRewardTake(true);
  Frame();
  EXPECT_EQ(Stored(PlayerData::LastDailyMissionDate()), EndOf(10));
  EXPECT_EQ(Stored(PlayerData::LastPolygonDate()), EndOf(10));
  EXPECT_EQ(PlayerData::DailyDeadCount(), 5);
  EXPECT_TRUE(PlayerData::DoesDailyHeadRewardTake());
  EXPECT_FALSE(map_->polygonLevelOpen->interactable());
  EXPECT_EQ(MissionText(), "13:59:59");
  EXPECT_EQ(RangeText(), "13:59:59");
  EXPECT_EQ(RewardText(), "00:00:00") << "no daily-reward day has started";
}

// The mission deadline moves one day per frame instead of jumping to today. From the end of D,
// with the clock at D+3 10:00, three frames store the ends of D+1, D+2 and D+3; the fourth finds
// the deadline ahead and resets nothing.
TEST_F(CountdownTest, AMissionDeadlineThreeDaysOldResetsOncePerFrameUntilItIsAhead) {
  PlayerData::SetLastDailyMissionDate(Code(10, 23, 59, 59));
  PlayerData::SetDailyDeadCount(40);
  PlayerData::SetDoesDailyDeadRewardTake(true);
  clock_.Set(At(13, 10));
  struct Step {
    int deadlineDay;
    bool reset;
  };
  for (const Step& step : {Step{11, true}, Step{12, true}, Step{13, true}, Step{13, false}}) {
    SCOPED_TRACE(step.deadlineDay);
    // Refilled before each frame so every reset shows as 30 falling to 0, and the last frame shows
    // 30 staying.
    PlayerData::SetDailyHeadShotCount(30);
    Frame();
    EXPECT_EQ(Stored(PlayerData::LastDailyMissionDate()), EndOf(step.deadlineDay));
    EXPECT_EQ(PlayerData::DailyHeadShotCount(), step.reset ? 0 : 30);
  }
  EXPECT_EQ(PlayerData::DailyDeadCount(), 0);
  EXPECT_FALSE(PlayerData::DoesDailyDeadRewardTake());
  EXPECT_EQ(MissionText(), "13:59:59");
}

TEST_F(CountdownTest, AResetWithoutTheMissionScreenStillClearsTheRecord) {
  // Without view models there is no mission screen to refresh, yet the stored counts must still be
  // cleared and the deadline moved on.
  module_->viewModels.clear();
  PlayerData::SetLastDailyMissionDate(Code(9, 23, 59, 59));
  PlayerData::SetDailyNoMissCount(7);
  Frame();
  EXPECT_EQ(PlayerData::DailyNoMissCount(), 0);
  EXPECT_EQ(Stored(PlayerData::LastDailyMissionDate()), EndOf(10));
}

// A button is on only when the count has reached the threshold and the reward is unclaimed. The
// number shown is the smaller of count and threshold: 35 kills show as 30, 29 show as 29. A claim
// changes the button but not the number.
TEST_F(CountdownTest, TheMissionScreenShowsEachCountCappedAndItsButtonAtTheThreshold) {
  struct Case {
    const char* name;
    int count;  // below, at or above the mission's threshold by this much
    bool claimed;
    bool interactable;
    int shownOffset;
  };
  const Case cases[] = {
      {"below", -1, false, false, -1}, {"at", 0, false, true, 0}, {"above", 5, false, true, 0},
      {"at, claimed", 0, true, false, 0}, {"above, claimed", 5, true, false, 0}, {"below, claimed", -1, true, false, -1},
  };
  Views::MissionView& view = Missions();
  // These repeat the thresholds of the missions themselves, so a change to the game's limits has
  // to be made here as well.
  const int kills = 30, heads = 25, explosions = 12, noMiss = 25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetDailyDeadCount(kills + c.count);
    PlayerData::SetDailyHeadShotCount(heads + c.count);
    PlayerData::SetDailyExplosionShotCount(explosions + c.count);
    PlayerData::SetDailyNoMissCount(noMiss + c.count);
    PlayerData::SetDoesDailyDeadRewardTake(c.claimed);
    PlayerData::SetDoesDailyHeadRewardTake(c.claimed);
    PlayerData::SetDoesDailyExplosionRewardTake(c.claimed);
    PlayerData::SetDoesDailyNoMissRewardTake(c.claimed);
    // Refreshes directly, without a frame, so no countdown can reset the counts just written.
    ASSERT_TRUE(countdowns::RefreshMissionScreen());
    EXPECT_EQ(view.deadButton->interactable(), c.interactable);
    EXPECT_EQ(view.headShotButton->interactable(), c.interactable);
    EXPECT_EQ(view.explosionButton->interactable(), c.interactable);
    EXPECT_EQ(view.noMissButton->interactable(), c.interactable);
    EXPECT_EQ(view.deadCurrentValue->text(), std::to_string(kills + c.shownOffset));
    EXPECT_EQ(view.headShotCurrentValue->text(), std::to_string(heads + c.shownOffset));
    EXPECT_EQ(view.explosionCurrentValue->text(), std::to_string(explosions + c.shownOffset));
    EXPECT_EQ(view.noMissCurrentValue->text(), std::to_string(noMiss + c.shownOffset));
  }
  // Right after a reset every button is off and every counter shows "0".
  PlayerData::SetLastDailyMissionDate(Code(9, 23, 59, 59));
  // The last case left each count one below its threshold, for example 29 kills, so the zeros
  // below come from the reset.
  Frame();
  for (auto* button : {&view.deadButton, &view.headShotButton, &view.explosionButton, &view.noMissButton}) {
    EXPECT_FALSE((*button)->interactable());
  }
  for (auto* counter : {&view.deadCurrentValue, &view.headShotCurrentValue, &view.explosionCurrentValue, &view.noMissCurrentValue}) {
    EXPECT_EQ((*counter)->text(), "0");
  }
}

// Unlike the mission deadline, the range deadline goes from four days back to the end of today in
// a single frame.
TEST_F(CountdownTest, ARangeDeadlineDaysOldReopensTheEntryOnceWithTheEndOfToday) {
  PlayerData::SetLastPolygonDate(Code(6, 23, 59, 59));
  struct Case {
    const char* name;
    int lastPlayed;
    int freeEntries;
    bool canPlay;
    bool freeShown;
  };
  const Case cases[] = {
      {"below the unlock level", 3, 0, false, false},
      {"at it", 5, 0, true, false},
      {"with a free entry", 5, 2, true, true},
  };
  ASSERT_EQ(Managers::GameManager::Instance(), game_);
  // With the unlock level at 6, a last played level of 5 is enough to play and 3 is not.
  game_->PolygonLevelUnlock = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SetLastPolygonDate(Code(6, 23, 59, 59));
    PlayerData::SetLastPlayedLevel(c.lastPlayed);
    PlayerData::SetShootingRangeFreeCount(c.freeEntries);
    // Starts from the opposite value, so the check passes only if the frame really writes the
    // flag.
    PlayerData::SetCanPlayPolygonLevel(!c.canPlay);
    CloseRangeEntry();
    Frame();
    // The button and the ad mark come on even below the unlock level; only the stored
    // CanPlayPolygonLevel flag tells the cases apart there.
    EXPECT_TRUE(map_->polygonLevelOpen->interactable());
    EXPECT_TRUE(map_->PolygonAdIcon->sceneObject().activeSelf());
    EXPECT_EQ(map_->PolygonFreeIcon->sceneObject().activeSelf(), c.freeShown);
    EXPECT_FALSE(map_->PolygonLevelRemainingText->sceneObject().activeSelf());
    EXPECT_EQ(PlayerData::CanPlayPolygonLevel(), c.canPlay);
    EXPECT_EQ(Stored(PlayerData::LastPolygonDate()), EndOf(10));
    EXPECT_EQ(RangeText(), "13:59:59");
    // Once only: the next frames leave a closed entry closed, unless a free entry is left.
    CloseRangeEntry();
    Frame();
    // A remaining free entry opens the button and its free mark again on a later frame, but the ad
    // mark stays hidden, since that appears only when the day turns over.
    EXPECT_EQ(map_->polygonLevelOpen->interactable(), c.freeEntries > 0);
    EXPECT_EQ(map_->PolygonFreeIcon->sceneObject().activeSelf(), c.freeEntries > 0);
    EXPECT_FALSE(map_->PolygonAdIcon->sceneObject().activeSelf());
  }
}

TEST_F(CountdownTest, WithoutTheMapTheRangeDayStillTurnsOver) {
  ui_->_mapView = nullptr;
  PlayerData::SetLastPolygonDate(Code(8, 23, 59, 59));
  // A free entry makes the countdown open the map's button on ordinary frames too, so this covers
  // that path with no map present.
  PlayerData::SetShootingRangeFreeCount(1);
  Frame();
  EXPECT_EQ(Stored(PlayerData::LastPolygonDate()), EndOf(10));
}

// The three texts through a day: the daily reward counts 24 h from its day's start (D 09:00), the
// missions and the range to 23:59:59, and a new mission day begins past midnight.
TEST_F(CountdownTest, TheTextsCountDownAcrossMidnightAndTheRewardGoesNegativePast24Hours) {
  PlayerData::SetLastPlayDate(Code(10, 9));
  struct Case {
    sys_seconds now;
    const char* reward;
    const char* missions;
  };
  // The reward runs out at D+1 09:00. At D+1 10:01:02 it is 1 h 1 min 2 s over, and each part
  // carries its own minus sign.
  const Case cases[] = {
      {At(10, 10), "23:00:00", "13:59:59"},
      {At(10, 23, 59), "09:01:00", "00:00:59"},
      {At(11, 0, 0, 30), "08:59:30", "23:59:29"},  // the mission day turned over
      {At(11, 8, 59, 59), "00:00:01", "15:00:00"},
      {At(11, 10, 1, 2), "-01:-01:-02", "13:58:57"},
      {At(12, 12), "-03:00:00", "11:59:59"},  // 27 h over: the hours part leaves out the whole day
  };
  // The cases must stay in time order with no day skipped: a frame moves the mission deadline by
  // one day only, so a larger jump would leave it in the past.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    clock_.Set(c.now);
    Frame();
    EXPECT_EQ(RewardText(), c.reward);
    EXPECT_EQ(MissionText(), c.missions);
  }
  // The clock still stands at D+2 12:00, where a readable date gave -03:00:00, so the zeros show
  // that an undecodable date is not counted from.
  for (const char* unreadable : {"", "soon", "12x"}) {
    SCOPED_TRACE(unreadable);
    PlayerData::SetLastPlayDate(unreadable);
    Frame();
    EXPECT_EQ(RewardText(), "00:00:00");
  }
}

// A null argument leaves that key out of the defaults. Settle lets the asynchronous call finish
// before its completion is checked. A failed assertion here returns from this helper only, not
// from the calling test.
void SetAwardRemote(const char* day, const char* month) {
  std::map<std::string, vendor::firebase::DefaultValue> values;
  if (day) values["LastAwardDay"] = std::string(day);
  if (month) values["LastAwardMonth"] = std::string(month);
  auto set = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(values);
  vendor::Settle();
  ASSERT_TRUE(set.isCompleted());
}

// The text is the number of whole days left, in two digits with a trailing space. From 1 December
// 10:00 to 12 December 23:59:59 is 11 days and some hours, so it reads "11 ".
TEST_F(CountdownTest, TheAwardEventCountsWholeDaysToItsRemoteEndIn2024AndStopsAtZero) {
  struct Case {
    const char* name;
    const char* day;
    const char* month;
    sys_seconds now;
    CivilTime end;
    const char* text;
  };
  // Day and month each fall back to 12 when their text is no number, so "30" with "x" gives 30
  // December. Numbers that form no date, such as 31 and 2 or 5 and 13, drop both parts and give 12
  // December. The case without remote values runs first, before this test has set any.
  const Case cases[] = {
      {"no remote values", nullptr, nullptr, sys_days{2024y / December / 1} + 10h, {2024, 12, 12, 23, 59, 59}, "11 "},
      {"on the last day", "3", "6", sys_days{2024y / June / 3} + 10h, {2024, 6, 3, 23, 59, 59}, "00 "},
      {"a day later", "3", "6", sys_days{2024y / June / 4} + 1h, {2024, 6, 3, 23, 59, 59}, "00 "},
      {"years later", "3", "6", At(10, 10), {2024, 6, 3, 23, 59, 59}, "00 "},
      {"no such date", "31", "2", sys_days{2024y / December / 10}, {2024, 12, 12, 23, 59, 59}, "02 "},
      {"month out of range", "5", "13", sys_days{2024y / December / 10}, {2024, 12, 12, 23, 59, 59}, "02 "},
      {"texts that are no numbers", "5th", "june", sys_days{2024y / December / 10}, {2024, 12, 12, 23, 59, 59}, "02 "},
      {"only the day", "30", "x", sys_days{2024y / December / 10}, {2024, 12, 30, 23, 59, 59}, "20 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A readable stored end wins over the remote values, so the previous case's end must not be
    // left in place.
    PlayerData::SetLastOneYearPlayDate("");
    SetAwardRemote(c.day, c.month);
    clock_.Set(c.now);
    auto* award = SceneObject::Create("Award countdown").AddComponent<Managers::CountDownAwardManager>();
    award->countDownText = MakeText("Award text");
    Frame();
    EXPECT_EQ(Stored(PlayerData::LastOneYearPlayDate()), c.end);
    EXPECT_EQ(award->countDownText->text(), c.text);
    // Removed before the next case, so an old countdown cannot store an end from the new values
    // first.
    SceneObject::DestroyNow(award->sceneObject());
  }

  // The stored end stays whatever the remote values say later; a stored date that does not read is
  // replaced.
  PlayerData::SetLastOneYearPlayDate("");
  SetAwardRemote("20", "12");
  clock_.Set(sys_days{2024y / December / 10} + 12h);
  auto* award = SceneObject::Create("Award countdown").AddComponent<Managers::CountDownAwardManager>();
  award->countDownText = MakeText("Award text");
  Frame();
  EXPECT_EQ(award->countDownText->text(), "10 ");
  SetAwardRemote("1", "12");
  // Now 13 December 12:00. The stored 20 December still counts, giving 7 whole days; the new
  // remote date, 1 December, would already be over and give "00 ".
  clock_.Advance(days(3));
  Frame();
  EXPECT_EQ(award->countDownText->text(), "07 ");
  // Once the stored text cannot be read, the remote date set above takes effect: 1 December is
  // past, so the count stops at zero.
  PlayerData::SetLastOneYearPlayDate("soon");
  Frame();
  EXPECT_EQ(Stored(PlayerData::LastOneYearPlayDate()), (CivilTime{2024, 12, 1, 23, 59, 59}));
  EXPECT_EQ(award->countDownText->text(), "00 ");
}

}  // namespace
