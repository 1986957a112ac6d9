// The shooting range's popups over their shipped object files, opened by the screen manager on a
// stepped clock: what each way out of the range pays, the skull reward's keep and give-up, and the
// entry popup's start.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/map/MapView.h"
#include "game/screens/shootingrange/PolygonEndViewModel.h"
#include "game/screens/shootingrange/PolygonEnterViewModel.h"
#include "game/screens/shootingrange/PolygonExitBeforeViewModel.h"
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/ui/Canvas.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Models::PlayerData;
using namespace ViewModels;

// A shooting-range visit: the popups, the top bar, the league board, the visit's coins and a rifle.
class RangePopups : public ::testing::Test {
 protected:
  // The engine has to exist before anything else here: scene objects and components are made
  // through it. That is why engine_ is declared first and the raw component pointers are filled in
  // the body.
  RangePopups() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    // The screens go in before InitializeModule, and the top bar is opened after it, because the
    // tests read the top bar's model and view to see payments and the coin case.
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "LeaderBoard", "PolygonEnter", "PolygonSkullReward", "PolygonEnd", "PolygonExitBefore"});
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    module_->InitializeModule();
    module_->Get<TopBarViewModel>()->Open({});
    targets_ = SceneObject::Create("Targets").AddComponent<TargetsManager>();
    // This capture lives to the end of the constructor, so what the rifle logs on being added
    // without its surroundings stays out of the test output.
    engine::LogCapture noRig;
    rifle_ = SceneObject::Create("Rifle").AddComponent<Gun>();
    // Known balances: a payment shows as the distance from 1000, and no ticket is at hand unless a
    // test grants one.
    PlayerData::SetCoin(1000);
    PlayerData::SetRewardedTicketCount(0);
    PlayerData::SetAllTimeXp(0);
  }

  template <class V>
  V* Get() {
    return module_->Get<V>();
  }
  Models::TopBarModel& topBar() { return *Get<TopBarViewModel>()->Model; }
  // A missing widget counts as hidden. The object's own flag is read, so a hidden parent makes no
  // difference.
  static bool Shown(const engine::Component* widget) { return widget && widget->sceneObject().activeSelf(); }

  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  TargetsManager* targets_ = nullptr;
  Gun* rifle_ = nullptr;
};

TEST_F(RangePopups, LeavingEarlyPaysAShareByTheShotsLeftOrEveryCoinForATicket) {
  struct Case {
    int coins;
    int clip;
    int share;
  };
  // The share does not simply grow with the shots left: 12 left pay 36 of 95 coins, while 15 left
  // pay 10 of 100. Nine coins with an empty clip round out to nothing.
  for (const Case& c : {Case{95, 12, 36}, Case{9, 0, 0}, Case{100, 15, 10}}) {
    SCOPED_TRACE(::testing::Message() << c.coins << " coins, " << c.clip << " shots left");
    PlayerData::SetCoin(1000);
    // Coins and clip are set before the popup opens, since its texts must show both the whole sum
    // and the share worked out from them.
    targets_->caseCoin = c.coins;
    rifle_->Clip = c.clip;
    ui_->PolygonExitBeforePopupOpen({});
    auto* popup = Get<PolygonExitBeforeViewModel>();
    engine_.RunFor(0.5);
    EXPECT_EQ(popup->View()->PolyGonCaseCoinText()->text(), std::to_string(c.coins));
    EXPECT_EQ(popup->View()->ExitpolyGonCaseCoinText()->text(), std::to_string(c.share));
    EXPECT_TRUE(PlayerData::DidPolygonOpen());
    EXPECT_TRUE(Shown(popup->View()->MissionOpenButton()));
    // Started just before the click, so the fragment must come from the click and not from the
    // opening.
    engine::LogCapture tracked;
    popup->View()->ContinueButton()->Click();
    EXPECT_TRUE(tracked.ContainsFragment("hb4rnx"));
    // The clock is not run between the click and these checks. No fade is set on ui_ in this test,
    // so paying and closing both fall inside the click, unlike in the end popup's test.
    EXPECT_EQ(PlayerData::Coin(), 1000 + c.share);
    EXPECT_EQ(topBar().Money.Value(), PlayerData::Coin());
    EXPECT_FALSE(popup->View()->IsActive()) << "closed at once as the screen went black";
  }

  // The all-coins button for a ticket: every coin, coins / 30 league points, the badge gone.
  PlayerData::SetCoin(1000);
  PlayerData::SetRewardedTicketCount(1);
  targets_->caseCoin = 95;
  rifle_->Clip = 12;
  // League points add up over a player's life, so the check is relative: 95 / 30 in whole numbers
  // gives 3.
  const int xp = PlayerData::AllTimeXp();
  ui_->PolygonExitBeforePopupOpen({});
  auto* popup = Get<PolygonExitBeforeViewModel>();
  engine_.RunFor(0.5);
  EXPECT_TRUE(Shown(popup->View()->RewTicket()));
  // Spends the one ticket and pays all 95 coins, 1000 to 1095, where the same coins and clip paid
  // 36 in the first case.
  popup->RewardedContinue();
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);
  EXPECT_FALSE(Shown(popup->View()->RewTicket()));
  EXPECT_EQ(PlayerData::Coin(), 1095);
  EXPECT_EQ(PlayerData::AllTimeXp(), xp + 3);

  // Without a ticket or a video nothing is paid and the popup stays; close goes back to the range.
  ui_->PolygonExitBeforePopupOpen({});
  engine_.RunFor(0.5);
  popup->RewardedContinue();  // usable until the video's state first changes: pressed, it pays nothing
  EXPECT_EQ(PlayerData::Coin(), 1095);
  EXPECT_FALSE(Get<TopBarViewModel>()->View()->PolyGonCase().activeSelf()) << "hidden by the opening";
  // Closing this way pays nothing and brings the top bar's coin case back; the state is checked
  // after half a second, when the closing has run.
  popup->View()->CloseButton()->Click();
  engine_.RunFor(0.5);
  EXPECT_FALSE(popup->View()->IsActive());
  EXPECT_TRUE(Get<TopBarViewModel>()->View()->PolyGonCase().activeSelf());
}

TEST_F(RangePopups, TheEndPopupPaysEveryCoinAndSkipsTheInterstitialUnderTheMapsTutorial) {
  SceneObject map = SceneObject::Create("Map");
  auto* mapView = map.AddComponent<Views::MapView>();
  mapView->polygonTutorialPanel = SceneObject::Create("RangeTutorial");
  // The fixture makes no map and no fade, so both are hooked onto the manager by hand: the panel
  // decides about the interstitial, the fade delays the payment.
  ui_->_mapView = mapView;
  auto* fade = SceneObject::Create("Fade").AddComponent<engine::ui::WidgetGroup>();
  ui_->_fade = fade;
  struct Case {
    bool tutorial;
    bool interstitial;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.tutorial ? "tutorial up" : "no tutorial");
    // The pass before has paid its 240 coins, so the balance goes back to 1000 and the fade to
    // clear before the next opening.
    PlayerData::SetCoin(1000);
    targets_->caseCoin = 240;
    mapView->polygonTutorialPanel.SetActive(c.tutorial);
    fade->setAlpha(0);
    ui_->PolygonEndPopupOpen({});
    auto* popup = Get<PolygonEndViewModel>();
    engine_.RunFor(0.5);
    EXPECT_EQ(popup->View()->PolyGonCaseCoinText()->text(), "240");
    engine::LogCapture log;
    popup->View()->ContinueButton()->Click();
    // Compared with the flag instead of expected true, so the second pass also proves that no
    // interstitial is asked for while the tutorial is up.
    EXPECT_EQ(log.ContainsFragment("<SHOWINTERS>"), c.interstitial);
    EXPECT_TRUE(log.ContainsFragment("hb4rnx"));
    EXPECT_EQ(PlayerData::Coin(), 1000) << "paid when the screen is black";
    // Payment falls between the click and this point, 1.1 seconds later: 1000 + 240 = 1240. By
    // then the tutorial panel is down too, even in the pass that raised it.
    engine_.RunFor(1.1);
    EXPECT_EQ(PlayerData::Coin(), 1240);
    EXPECT_FALSE(mapView->polygonTutorialPanel.activeSelf());
    EXPECT_FALSE(popup->View()->IsActive());
    // Emptied by hand so that the second opening starts without entries left from the first.
    ui_->activePopups.clear();
  }
}

TEST_F(RangePopups, TheSkullPopupKeepsTheCoinsForATicketOrGivesThemUpAfterASecond) {
  int closed = 0;
  targets_->caseCoin = 60;
  // The sum is held twice, in the targets manager and in the top bar's model; giving up must clear
  // both.
  topBar().PolygonMoney.Value(60);
  PlayerData::SetRewardedTicketCount(1);
  ui_->PolygonSkullRewardPopupOpen([&] { ++closed; });
  auto* popup = Get<PolygonSkullRewardViewModel>();
  engine_.RunFor(0.5);
  EXPECT_EQ(popup->View()->LosingCoins()->text(), " 60 COIN");
  EXPECT_FALSE(popup->View()->ContinueAdButton()->interactable()) << "no rewarded video, even with a ticket";
  EXPECT_FALSE(Shown(popup->View()->RetryButton()));
  // Called on the model because the button cannot be pressed here. The ticket is spent and the
  // callback runs within 0.1 seconds, before the popup is checked as closed.
  popup->Model->Continue();
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);
  EXPECT_FALSE(Shown(popup->View()->RewTicket()));
  engine_.RunFor(0.1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(targets_->caseCoin, 60) << "kept";
  engine_.RunFor(0.5);
  EXPECT_FALSE(popup->View()->IsActive());

  ui_->PolygonSkullRewardPopupOpen([&] { ++closed; });
  // The give-up button was still hidden at half a second; by 2.1 seconds it has appeared and can
  // be clicked.
  engine_.RunFor(2.1);
  EXPECT_TRUE(Shown(popup->View()->RetryButton()));
  popup->View()->RetryButton()->Click();
  // The two runs bracket the one-second delay: at 0.9 seconds the 60 coins are still there, at 1.1
  // they are gone and the callback has run a second time.
  engine_.RunFor(0.9);
  EXPECT_EQ(targets_->caseCoin, 60);
  engine_.RunFor(0.2);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(targets_->caseCoin, 0);
  EXPECT_EQ(topBar().PolygonMoney.Value(), 0);
}

TEST_F(RangePopups, TheEntryPopupStartsTheRangeOnceItHasClosed) {
  int started = 0;
  ui_->PolygonEnterPopupOpen([&] { ++started; });
  auto* popup = Get<PolygonEnterViewModel>();
  engine_.RunFor(0.5);
  popup->View()->CloseButton()->Click();
  EXPECT_EQ(started, 0);
  engine_.RunFor(0.5);
  EXPECT_EQ(started, 1);
  // The start action is dropped once it has run, so a later closing cannot start the range again.
  EXPECT_FALSE(popup->Model->customCloseAction);
}

}  // namespace
