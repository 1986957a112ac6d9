// The missions screen over its shipped object file, opened by the screen manager on a stepped
// clock: the sniper ladders and the daily caps, the opening page, the first opening's hints and the
// page tutorials, a language change, and claims that find nothing to claim.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/localization/StringTables.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Models::PlayerData;
using ViewModels::MissionViewModel;
using ViewModels::missionDataType;

// An empty handle counts as not shown, and so does an object that is active itself but sits under
// a hidden parent. Checks on the object's own switch use activeSelf() instead.
bool Shown(engine::SceneObject object) { return object && object.activeInHierarchy(); }
template <class Widget>
bool Shown(const engine::Ref<Widget>& widget) {
  // Null is tested on the reference before it is followed, so a widget missing from the screen's
  // object file fails an expectation instead of crashing the run.
  return widget && widget->sceneObject().activeInHierarchy();
}
std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text->text(); }

// Every claimable count and flag of the player record back to nothing claimable.
void NothingToClaim() {
  // Wiping the stored preferences puts each counter, target and flag back to its default, the
  // tutorial flags included. Level 5 is then stored because it lies below level 21, where the
  // tutorials start, so a test that wants no teaching gets none.
  engine::StoredPreferences::Current().DeleteAll();
  PlayerData::SetLastPlayedLevel(5);
}

// Each test gets a fresh engine holding one UI root with the manager, the screen module and two
// screens. A test writes counters into PlayerData, calls Open(), then reads the view's widgets or
// clicks them and compares the record. The counters must be written before Open(), because the
// opening page and the buttons' state are settled while the screen opens.
class MissionsTest : public ::testing::Test {
 protected:
  // The engine comes first because the scene objects created in the body live in it. It is also
  // the first member declared, so it is destroyed after the plain pointers, which own nothing.
  MissionsTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Mission"});
    // The tests compare whole texts such as "+1K COIN", so the real game texts are put in place
    // before the module initialises its screens.
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    module_->InitializeModule();
    // The top bar stays open for the whole test, because TopBarMoney() reads its model to see
    // whether a claim reached the display as well as the record.
    module_->Get<ViewModels::TopBarViewModel>()->Open({});
    screen_ = module_->Get<MissionViewModel>();
    // Clearing comes last, so a test starts from the empty record whatever the set-up above has
    // stored.
    NothingToClaim();
  }
  // The selected language is reached through a static call and outlives the fixture. It is put
  // back here and not at the end of a test, since a failed ASSERT leaves the test body early.
  ~MissionsTest() override { engine::localization::Locales::setSelected("en"); }

  // Goes through the manager, as the game does, with no close action. The second on the stepped
  // clock lets the opening and the turn to the chosen page finish before anything is checked.
  void Open() {
    ui_->MissionPopupOpen(nullptr);
    engine_.RunFor(1);
  }
  // Skips the closing animation, so a loop can reopen the screen at once. The page turn that comes
  // with a normal close is tested through the close button instead.
  void Close() {
    screen_->CloseImmediate();
    engine_.RunFor(0.1);
  }
  // The snap needs time to travel, so the page number, the rows and the page tutorials are checked
  // only after this second has run.
  void TurnTo(int page) {
    view().missionScrollSnap->ChangePage(page);
    engine_.RunFor(1);
  }
  Views::MissionView& view() { return *screen_->View(); }
  int Page() { return view().missionScrollSnap->CurrentPage(); }
  int TopBarMoney() { return module_->Get<ViewModels::TopBarViewModel>()->Model->Money.Value(); }

  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  MissionViewModel* screen_ = nullptr;
};

TEST_F(MissionsTest, ASniperClaimPaysItsLadderStepAndMovesTheTargetOn) {
  // Getters, setters and pointers to view members for one sniper mission, so that a single loop
  // body can drive all three. The widget members are applied to the open view with view().*member.
  struct Ladder {
    int (*count)();
    void (*setCount)(int);
    int (*target)();
    void (*setTarget)(int);
    int (*steps)();
    void (*setSteps)(int);
    engine::Ref<engine::ui::Button> Views::MissionView::*button;
    engine::Ref<engine::ui::Text> Views::MissionView::*reward;
    engine::Ref<engine::ui::Text> Views::MissionView::*targetText;
  };
  const Ladder head{&PlayerData::SniperHeadShotCount, &PlayerData::SetSniperHeadShotCount,
                    &PlayerData::SniperHeadShotCountMax, &PlayerData::SetSniperHeadShotCountMax,
                    &PlayerData::SniperHeadRewardCount, &PlayerData::SetSniperHeadRewardCount,
                    &Views::MissionView::headShotButton, &Views::MissionView::rewardHeadValue,
                    &Views::MissionView::headShotMaxValue};
  const Ladder explosion{&PlayerData::SniperExplosionShotCount, &PlayerData::SetSniperExplosionShotCount,
                         &PlayerData::SniperExplosionShotMax, &PlayerData::SetSniperExplosionShotMax,
                         &PlayerData::SniperExplosionRewardCount, &PlayerData::SetSniperExplosionRewardCount,
                         &Views::MissionView::explosionButton, &Views::MissionView::rewardExplosionValue,
                         &Views::MissionView::explosionMaxValue};
  const Ladder noMiss{&PlayerData::SniperNoMissCount, &PlayerData::SetSniperNoMissCount, &PlayerData::SniperNoMissMax,
                      &PlayerData::SetSniperNoMissMax, &PlayerData::SniperNoMissRewardCount,
                      &PlayerData::SetSniperNoMissRewardCount, &Views::MissionView::noMissButton,
                      &Views::MissionView::rewardNoMissValue, &Views::MissionView::noMissMaxValue};
  // The first numbers are the record before the claim, where steps is how many claims the mission
  // has already paid. The rest is what one click must pay and leave behind.
  struct Case {
    const char* name;
    const Ladder* ladder;
    int count, target, steps;
    bool doubled;
    int coins, uncommon, common, keys;  // paid
    int countAfter, targetAfter;
    const char* rewardText;  // of the next step
    bool claimableAfter;
  };
  // A claim takes the old target off the count and keeps the rest: 9 of 7 leaves 2 towards the
  // next target, 10. With 17 of 7 the 10 left over already meet that target, so the button stays
  // on. Doubling changes the payment alone. The ladder has five steps and starts again: 4 and 9
  // earlier claims both pay the key, and the target drops from 20 to 7.
  const Case cases[] = {
      {"head 9/7, first step", &head, 9, 7, 0, false, 1000, 0, 0, 0, 2, 10, "+1.5K COIN", false},
      {"head 9/7 doubled", &head, 9, 7, 0, true, 2000, 0, 0, 0, 2, 10, "+1.5K COIN", false},
      {"head second step", &head, 10, 10, 1, false, 1500, 0, 0, 0, 0, 13, "+Uncommon CASES", false},
      {"head second step doubled", &head, 10, 10, 1, true, 3000, 0, 0, 0, 0, 13, "+Uncommon CASES", false},
      {"head surplus carries", &head, 17, 7, 0, false, 1000, 0, 0, 0, 10, 10, "+1.5K COIN", true},
      {"explosion third step", &explosion, 8, 7, 2, false, 0, 1, 0, 0, 1, 10, "+Common CASES", false},
      {"explosion fourth step doubled", &explosion, 10, 10, 3, true, 0, 0, 2, 0, 0, 12, "+KEY", false},
      {"head fifth claim", &head, 20, 20, 4, false, 0, 0, 0, 1, 0, 7, "+1K COIN", false},
      {"head fifth claim doubled", &head, 20, 20, 9, true, 0, 0, 0, 2, 0, 7, "+1K COIN", false},
      {"no-miss 12/10", &noMiss, 12, 10, 0, false, 1000, 0, 0, 0, 2, 13, "+1.5K COIN", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one engine and one record, so the counts and the doubling flag of the case
    // before must go first.
    NothingToClaim();
    PlayerData::SetDidMissionRewX2(c.doubled);
    c.ladder->setCount(c.count);
    c.ladder->setTarget(c.target);
    c.ladder->setSteps(c.steps);
    // Balances are noted before the claim and compared as differences, so the expectations don't
    // depend on what a new player starts with.
    const int coins = PlayerData::Coin(), uncommon = PlayerData::UnCommonBoxCount(),
              common = PlayerData::CommonBoxCount(), keys = PlayerData::KeyCount();
    Open();
    ASSERT_EQ(Page(), 0) << "a sniper mission is claimable";
    engine::ui::Button* claim = (view().*c.ladder->button).get();
    ASSERT_TRUE(claim->interactable());
    // The doubling mark of the head shot row is checked in every case, whichever mission is
    // claimed, because the flag applies to the whole screen.
    EXPECT_EQ(Shown(view().headShotX2), c.doubled);
    // Capturing starts just before the click, so the line looked for below can come only from the
    // claim itself.
    engine::LogCapture log;
    ASSERT_TRUE(claim->Click());
    EXPECT_EQ(PlayerData::Coin() - coins, c.coins);
    if (c.coins) {
      EXPECT_EQ(TopBarMoney(), PlayerData::Coin());
    }
    EXPECT_EQ(PlayerData::UnCommonBoxCount() - uncommon, c.uncommon);
    EXPECT_EQ(PlayerData::CommonBoxCount() - common, c.common);
    EXPECT_EQ(PlayerData::KeyCount() - keys, c.keys);
    // A doubled claim still counts as one step. The payment grows, but the ladder doesn't skip
    // ahead.
    EXPECT_EQ(c.ladder->steps(), c.steps + 1);
    EXPECT_EQ(c.ladder->count(), c.countAfter);
    EXPECT_EQ(c.ladder->target(), c.targetAfter);
    // Target, reward and button are read with no time run since the click, so the claim has to
    // refresh the row itself and at once.
    EXPECT_EQ(TextOf(view().*c.ladder->targetText), std::to_string(c.targetAfter));
    EXPECT_EQ(TextOf(view().*c.ladder->reward), c.rewardText);
    EXPECT_EQ(claim->interactable(), c.claimableAfter);
    if (c.ladder == &noMiss) {
      // The logged numbers are the count and target from before the claim, 12 and 10, not the 2
      // and 13 it leaves.
      EXPECT_TRUE(log.Contains("   =================  12   10"));
    }
    Close();
  }
}

TEST_F(MissionsTest, ACaseClaimPlaysItsEffectAtTheButtonForTwoSeconds) {
  PlayerData::SetSniperExplosionShotCount(7);
  PlayerData::SetSniperExplosionShotMax(7);
  // Two earlier claims put the explosion ladder on its third step, which pays an uncommon case. A
  // coin step wouldn't be expected to show this effect.
  PlayerData::SetSniperExplosionRewardCount(2);
  Open();
  ASSERT_TRUE(view().explosionButton->Click());
  // Counts direct children of the screen by name, so an effect placed deeper in the tree or under
  // another parent would not be found. Each comparison adds 0 or 1.
  auto effects = [this] {
    int count = 0;
    engine::Transform root = screen_->sceneObject().transform();
    for (int child = 0; child < root.childCount(); ++child) count += root.GetChild(child).sceneObject().name() == "UncommonCaseFx";
    return count;
  };
  EXPECT_EQ(effects(), 1);
  // A little over the two seconds, so the check doesn't hang on which step of the clock removes
  // the effect.
  engine_.RunFor(2.1);
  EXPECT_EQ(effects(), 0);
}

TEST_F(MissionsTest, TheDailyPageShowsCappedCountsAndPaysEachMissionOncePerDay) {
  // One daily mission: the counter to fill, its row's widgets, the balance its reward goes to, and
  // the flag that marks it taken. The row widgets are the same members the sniper page uses,
  // filled again for the daily page.
  struct Daily {
    const char* name;
    void (*setCount)(int);
    int count;
    engine::Ref<engine::ui::Button> Views::MissionView::*button;
    engine::Ref<engine::ui::Text> Views::MissionView::*current;
    int (*boxes)();
    bool (*taken)();
    const char* shown;
    bool claimable;
  };
  // The caps are 30, 25, 12 and 25. A count past its cap is shown as the cap, so 31 reads "30" and
  // 40 reads "25". The last row, 24 of 25, is one short: it shows the true count and must pay
  // nothing.
  const Daily cases[] = {
      {"won levels 31", &PlayerData::SetDailyDeadCount, 31, &Views::MissionView::deadButton,
       &Views::MissionView::deadCurrentValue, &PlayerData::RareBoxCount, &PlayerData::DoesDailyDeadRewardTake, "30", true},
      {"head shots 25", &PlayerData::SetDailyHeadShotCount, 25, &Views::MissionView::headShotButton,
       &Views::MissionView::headShotCurrentValue, &PlayerData::CommonBoxCount, &PlayerData::DoesDailyHeadRewardTake, "25", true},
      {"explosions 12", &PlayerData::SetDailyExplosionShotCount, 12, &Views::MissionView::explosionButton,
       &Views::MissionView::explosionCurrentValue, &PlayerData::KeyCount, &PlayerData::DoesDailyExplosionRewardTake, "12", true},
      {"no-miss 40", &PlayerData::SetDailyNoMissCount, 40, &Views::MissionView::noMissButton,
       &Views::MissionView::noMissCurrentValue, &PlayerData::UnCommonBoxCount, &PlayerData::DoesDailyNoMissRewardTake, "25", true},
      {"head shots 24", &PlayerData::SetDailyHeadShotCount, 24, &Views::MissionView::headShotButton,
       &Views::MissionView::headShotCurrentValue, &PlayerData::CommonBoxCount, &PlayerData::DoesDailyHeadRewardTake, "24", false},
  };
  for (bool doubled : {false, true}) {
    for (const Daily& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (doubled ? ", doubled" : ""));
      NothingToClaim();
      PlayerData::SetDidMissionRewX2(doubled);
      c.setCount(c.count);
      Open();
      // A claimable daily mission makes the screen open on page 1 by itself. With 24 head shots
      // nothing is claimable, the screen opens on page 0 and has to be turned.
      if (!c.claimable) TurnTo(1);
      ASSERT_EQ(Page(), 1);
      EXPECT_EQ(screen_->missionDataType, missionDataType::DailyReward);
      EXPECT_TRUE(Shown(view().deadPanel)) << "the won-level row";
      EXPECT_TRUE(Shown(view().levelTitle));
      EXPECT_FALSE(Shown(view().deadTitle));
      EXPECT_TRUE(Shown(view().remaingTimeText));
      EXPECT_EQ(TextOf(view().*c.current), c.shown);
      // The four caps joined in row order, 30, 25, 12 and 25, so one comparison covers them all.
      EXPECT_EQ(TextOf(view().deadMaxValue) + TextOf(view().headShotMaxValue) + TextOf(view().explosionMaxValue) +
                    TextOf(view().noMissMaxValue),
                "30251225");
      EXPECT_EQ(TextOf(view().rewardDeadValue), "Rare CASES");
      EXPECT_EQ(TextOf(view().rewardHeadValue), "+Common CASES");
      EXPECT_EQ(TextOf(view().rewardExplosionValue), "+KEY");
      EXPECT_EQ(TextOf(view().rewardNoMissValue), "+Uncommon CASES");
      EXPECT_EQ(Shown(view().deadX2), doubled);
      engine::ui::Button* claim = (view().*c.button).get();
      EXPECT_EQ(claim->interactable(), c.claimable);
      const int before = c.boxes();
      // The result of the click is left unchecked on purpose, because in the last case the button
      // is off. What counts is that the balance and the taken flag then stay as they were.
      claim->Click();
      EXPECT_EQ(c.boxes() - before, c.claimable ? (doubled ? 2 : 1) : 0);
      EXPECT_EQ(c.taken(), c.claimable);
      EXPECT_FALSE(claim->interactable()) << "until the daily reset";
      Close();
    }
  }
}

TEST_F(MissionsTest, TheScreenOpensOnThePageWithSomethingToClaimAndClosesTurnedToIt) {
  PlayerData::SetDailyExplosionShotCount(12);
  Open();
  EXPECT_EQ(Page(), 1) << "only a daily mission is claimable";
  TurnTo(0);
  EXPECT_EQ(screen_->missionDataType, missionDataType::SniperMission);
  EXPECT_FALSE(Shown(view().deadPanel)) << "no kill row on the sniper page";
  // The title's own switch stays on and only its parent row is hidden, which is why this reads
  // activeSelf() where the other checks ask about the whole hierarchy.
  EXPECT_TRUE(view().deadTitle->sceneObject().activeSelf()) << "under the hidden row";
  EXPECT_FALSE(Shown(view().remaingTimeText));
  ASSERT_TRUE(view().closeButton->Click());
  engine_.RunFor(1);
  EXPECT_FALSE(view().IsActive());
  EXPECT_EQ(Page(), 1) << "turned to the map's page as it closed";

  // The 12 daily explosions are still in the record, so both pages now have something to claim and
  // the order of preference decides.
  PlayerData::SetSniperHeadShotCount(7);
  PlayerData::SetSniperDeadCount(50);
  Open();
  EXPECT_EQ(Page(), 0) << "a sniper mission comes first";
  EXPECT_FALSE(view().deadButton->sceneObject().activeInHierarchy()) << "the kill count grows, its row stays hidden";
  Close();

  NothingToClaim();
  Open();
  EXPECT_EQ(Page(), 0);
}

TEST_F(MissionsTest, TheFirstOpeningHintsAtTheOneClaimableMissionAndThePagesTeachOnce) {
  PlayerData::SetLastPlayedLevel(21);  // the missions tutorial's level
  // Ten meets the first no-miss target and the other counters are zero, so exactly one mission is
  // claimable, which the hint requires.
  PlayerData::SetSniperNoMissCount(10);
  Open();
  EXPECT_TRUE(PlayerData::DidMissionOpen());
  EXPECT_TRUE(Shown(view().noMissPanel));
  // The hinted row's canvas is lifted out of the normal drawing order. The next opening must undo
  // this, or the row would stay on top of the others.
  EXPECT_TRUE(view().noMissCanvas->overrideSorting());
  EXPECT_EQ(view().noMissCanvas->sortingOrder(), 5);
  EXPECT_FALSE(Shown(view().missionPanel)) << "the hint shows instead of the page tutorial";
  Close();

  // Later openings: no hint; the sniper page's tutorial until the daily page has been seen.
  Open();
  EXPECT_FALSE(Shown(view().noMissPanel));
  EXPECT_FALSE(view().noMissCanvas->overrideSorting());
  EXPECT_TRUE(Shown(view().missionPanel));
  // While the first page teaches, the player can't close the screen and the next button is raised,
  // which leads on to the daily page. Turning there gives the close button back and drops the
  // button from order 3 to 1.
  EXPECT_FALSE(Shown(view().closeButton));
  EXPECT_EQ(view().nextButtonCanvas->sortingOrder(), 3);
  TurnTo(1);
  EXPECT_FALSE(Shown(view().missionPanel));
  EXPECT_TRUE(Shown(view().missionPanel2));
  EXPECT_TRUE(Shown(view().closeButton));
  EXPECT_EQ(view().nextButtonCanvas->sortingOrder(), 1);
  EXPECT_TRUE(PlayerData::DidDailyMissionOpen());
  TurnTo(0);
  EXPECT_FALSE(Shown(view().missionPanel2));
  EXPECT_FALSE(Shown(view().missionPanel)) << "taught once";
  Close();

  // Two claimable missions give no hint; below the tutorial's level nothing teaches.
  engine::StoredPreferences::Current().DeleteAll();
  PlayerData::SetLastPlayedLevel(30);
  // Ten and 7 meet the first targets of both missions. This is again a first opening, since the
  // flags were wiped, so only the second claimable mission keeps the hint away.
  PlayerData::SetSniperNoMissCount(10);
  PlayerData::SetSniperHeadShotCount(7);
  Open();
  EXPECT_FALSE(Shown(view().noMissPanel) || Shown(view().headShotPanel));
  EXPECT_TRUE(Shown(view().missionPanel));
  screen_->MissionTutoClose();
  Close();
  engine::StoredPreferences::Current().DeleteAll();
  // One level below 21, with all tutorial flags cleared, to pin the lower edge of the level rule.
  PlayerData::SetLastPlayedLevel(20);
  Open();
  EXPECT_FALSE(Shown(view().missionPanel));
  ASSERT_TRUE(view().closeButton->sceneObject().activeInHierarchy());
}

TEST_F(MissionsTest, TheTutorialCloseButtonHidesThePageTutorial) {
  PlayerData::SetLastPlayedLevel(25);
  // With the first opening already recorded, the screen goes straight to the page tutorial and
  // needs no claimable mission.
  PlayerData::SetDidMissionOpen(true);
  Open();
  ASSERT_TRUE(Shown(view().missionPanel));
  ASSERT_TRUE(view().missionTutoCloseButton->Click());
  EXPECT_FALSE(Shown(view().missionPanel));
  EXPECT_TRUE(Shown(view().closeButton));
}

TEST_F(MissionsTest, ALanguageChangeRebuildsTheRewardTextsWhileOpen) {
  PlayerData::SetSniperHeadShotCount(3);
  Open();
  EXPECT_EQ(TextOf(view().rewardHeadValue), "+1K COIN");
  // No time is run after the change, so the open screen must rebuild its texts inside this call.
  engine::localization::Locales::setSelected("tr");
  EXPECT_EQ(TextOf(view().rewardHeadValue), "+1K ALTIN");
  // The list holds the bare names in ladder order, one for each of the five steps. The plus sign
  // is added when a row is filled.
  EXPECT_EQ(screen_->sniperNoMissRewardValues,
            (std::vector<std::string>{"1K ALTIN", "1.5K ALTIN", "Nadir KASA", "Sıradan KASA", "ANAHTAR"}));
  TurnTo(1);
  EXPECT_EQ(TextOf(view().rewardExplosionValue), "+ANAHTAR");
  Close();
  engine::localization::Locales::setSelected("en");
  EXPECT_EQ(TextOf(view().rewardExplosionValue), "+ANAHTAR") << "a closed screen is not listening";
}

TEST_F(MissionsTest, AClaimWithNothingToClaimPaysNothing) {
  // The sniper page: counters below their targets.
  PlayerData::SetSniperHeadShotCount(3);
  PlayerData::SetSniperNoMissCount(4);
  Open();
  ASSERT_EQ(Page(), 0);
  const int coins = PlayerData::Coin();
  // The claim methods are called directly because the buttons are off in this state. The methods
  // must refuse by themselves: taking 7 from 3 head shots would leave -4 and pay a coin step.
  screen_->HeadReward();
  screen_->NoMissReward();
  screen_->DeadReward();
  EXPECT_EQ(PlayerData::Coin(), coins);
  EXPECT_EQ(PlayerData::SniperHeadShotCount(), 3) << "no counter goes below zero";
  EXPECT_EQ(PlayerData::SniperNoMissCount(), 4);
  EXPECT_EQ(PlayerData::SniperHeadRewardCount(), 0);
  Close();

  // The daily page: a reward taken already, a counter below its cap.
  PlayerData::SetDailyHeadShotCount(25);
  PlayerData::SetDoesDailyHeadRewardTake(true);
  PlayerData::SetDailyExplosionShotCount(11);
  Open();
  // Neither mission can be claimed, so the screen opens on page 0. Without this turn the calls
  // below would be sniper claims.
  TurnTo(1);
  const int common = PlayerData::CommonBoxCount(), keys = PlayerData::KeyCount();
  screen_->HeadReward();
  screen_->ExplosionReward();
  EXPECT_EQ(PlayerData::CommonBoxCount(), common) << "paid once a day";
  EXPECT_EQ(PlayerData::KeyCount(), keys);
  EXPECT_FALSE(PlayerData::DoesDailyExplosionRewardTake());
}

}  // namespace
