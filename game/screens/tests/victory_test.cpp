// The popup of a won level over its shipped object file, opened by the screen manager on a stepped
// clock with the game paused under it: its figures, the continue and multiply roads, the
// multiplier bar's sweep, pick and remote switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/ManualRemoteConfigSettings.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/services/CoinManager.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/tests/FakeMediation.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Models::PlayerData;
using QuillmoorGames::TolvaneModule::Tolvane;
using QuillmoorGames::TolvaneModule::testing::FakeMediationService;
using ViewModels::VictoryViewModel;

// Remote values are planted as defaults, and the settle call lets the asynchronous set finish
// before the check. A failed ASSERT leaves only this helper, not the test that called it.
void SetRemote(const std::map<std::string, vendor::firebase::DefaultValue>& values) {
  auto set = vendor::firebase::FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(values);
  vendor::Settle();
  ASSERT_TRUE(set.isCompleted());
}

// The screen layer of a game scene with the shipped top bar and victory popup, the coin flight
// and a best shot of 123.456 m.
class VictoryTest : public ::testing::Test {
 protected:
  // The screens are added before the module is initialized, and the view model is fetched only
  // afterwards.
  VictoryTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Victory", "LeaderBoard"});
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    module_->InitializeModule();
    victory_ = module_->Get<VictoryViewModel>();

    SceneObject coins = SceneObject::Create("Coins");
    // The object stays inactive while its component gets a template and a target, so activation at
    // the end finds both in place.
    coins.SetActive(false);
    coinFlight_ = coins.AddComponent<CoinManager>();
    coinFlight_->coinTemplate = SceneObject::Create("Coin");
    coinFlight_->coinTemplate.AddComponent<engine::ui::Image>();
    coinFlight_->targetCoinHouse = SceneObject::Create("Counter").transform();
    coins.SetActive(true);

    auto* distance = SceneObject::Create("Distance").AddComponent<DistanceGUIManager>();
    engine_.RunFor(0.02);  // the distance display takes its place when it starts
    // Written after the display has started, so its start-up can't replace the value. The popup
    // later rounds 123.456 to "123.46 m".
    distance->BestDistance = 123.456f;
    // A known balance of 1000 and level 4 are the base for the sums and the bar periods in the
    // tests; cases that need another level set their own.
    PlayerData::SetCoin(1000);
    PlayerData::SetLastPlayedLevel(4);
  }

  Models::VictoryModel& model() { return *victory_->Model; }
  Views::VictoryView& view() { return *victory_->View(); }
  Models::TopBarModel& topBar() { return *module_->Get<ViewModels::TopBarViewModel>()->Model; }
  // An opening or closing popup doesn't count as open, so a test that passes this check acts on a
  // settled screen.
  bool Open() { return view().IsOpened() && !view().IsOpeningOrClosing(); }
  // Tests the whole parent chain, so a widget under a hidden group counts as hidden even when its
  // own flag is on. A null widget counts as not shown.
  static bool Shown(const engine::Component* widget) { return widget && widget->sceneObject().activeInHierarchy(); }

  // A level of 2 head shots and 1 double shot won; the popup open with the game paused.
  void WinAndOpen(std::function<void()> onClosed = {}) {
    // The tallies are written before the popup is requested because they feed its sums: 200 + 100
    // + the 1000 passed below gives 1300 earned. Calling this again restores the tallies after a
    // test has zeroed or multiplied them.
    model().HeadMoney.Value(200);
    model().OneShotMoney.Value(100);
    model().TotalKill.Value(3);
    ui_->ShowVictoryPopup(1000, std::move(onClosed), false);
    engine_.time().timeScale = 0;
    // The 2.5 s cover the screen manager's 2 s wait and the opening that follows. The time scale
    // is already 0 here, so the popup must get through both without game time.
    engine_.RunFor(2.5);
    ASSERT_TRUE(Open());
  }

  // Declared first, so it is built before the constructor body creates any scene object and
  // destroyed after the other members. The raw pointers below are borrowed from components in its
  // scene.
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  VictoryViewModel* victory_ = nullptr;
  CoinManager* coinFlight_ = nullptr;
};

// Looks at the popup at two moments: soon after opening, when the money is already paid but
// Continue is still hidden, and 2 s later, when Continue is active. The scale is checked another
// half second on, once the button has reached full size.
TEST_F(VictoryTest, BindingShowsTheFiguresTheDistanceAndRevealsTheContinueButtonTwoSecondsLater) {
  PlayerData::SetRewardedTicketCount(0);
  model().HeadMoney.Value(200);
  model().OneShotMoney.Value(100);
  model().TotalKill.Value(3);
  ui_->ShowVictoryPopup(1000, {}, false);
  engine_.time().timeScale = 0;
  engine_.RunFor(2.1);  // the screen manager's 2 s, then the opening
  ASSERT_TRUE(view().IsActive());

  EXPECT_EQ(PlayerData::Coin(), 2300) << "1000 + 200 head shots + 100 double shot + 1000";
  EXPECT_EQ(view().HeadMoneyIndicator()->text(), "+ 200");
  EXPECT_EQ(view().OneShotTwoKillIndicator()->text(), "+ 100");
  EXPECT_EQ(view().ExMoneyIndicator()->text(), "+ 0");
  EXPECT_EQ(view().CompleteIndicator()->text(), "+1,000");
  EXPECT_EQ(view().TotalKillIndicator()->text(), "x3");
  EXPECT_EQ(view().EarnedMoneyIndicator()->text(), "+ 1,300");
  EXPECT_EQ(view().BestDistance()->text(), "Best Distance:  123.46 m");
  EXPECT_FALSE(Shown(view().RewTicket()));
  EXPECT_FALSE(view().MultiplyRewardAdButton()->interactable()) << "no rewarded video is loaded";
  EXPECT_FALSE(Shown(view().ContinueButton()));

  // Read before the clock moves on, because the daily count rises by one during the next 2 s.
  // Comparing with the earlier count keeps the check independent of the stored starting value.
  const int dailyKills = PlayerData::DailyDeadCount();
  engine_.RunFor(2);
  EXPECT_TRUE(Shown(view().ContinueButton()));
  EXPECT_EQ(PlayerData::DailyDeadCount(), dailyKills + 1);
  engine_.RunFor(0.5);
  EXPECT_FLOAT_EQ(view().ContinueButton()->sceneObject().transform().localScale().x, 1);
}

// The first press starts a 2 s countdown to the close action, and the second comes 1 s into it.
// The checks at 1.9 s and 2.1 s show that the second press neither delays nor hastens the close.
TEST_F(VictoryTest, ContinuePressedTwiceFliesCoinsOnceZeroesTheTalliesAndClosesOnce) {
  int closed = 0;
  WinAndOpen([&] { ++closed; });
  // Continue appears only about 2 s after the popup opens, so the test waits before pressing it.
  engine_.RunFor(2);
  view().ContinueButton()->Click();
  engine_.RunFor(1);
  view().ContinueButton()->Click();
  EXPECT_TRUE(model().CompletedInteraction);
  EXPECT_EQ(topBar().Money.Value(), PlayerData::Coin());
  for (int tally : {model().EarnedMoney.Value(), model().HeadMoney.Value(), model().OneShotMoney.Value(),
                    model().ExMoney.Value(), model().LevelComplete.Value(), model().TotalKill.Value()}) {
    EXPECT_EQ(tally, 0);
  }
  EXPECT_EQ(view().HeadMoneyIndicator()->text(), "+ 0") << "the small figures jump";

  engine_.RunFor(0.9);
  EXPECT_EQ(closed, 0) << "2 s after the first press";
  engine_.RunFor(0.2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(topBar().ShowMoney);
  EXPECT_EQ(view().EarnedMoneyIndicator()->text(), "+ 0") << "the earned figure counted down in 1.5 s";
  // Had the second press scheduled its own close, it would fall 3 s after the first press. This
  // run goes on to about 4.1 s, so a repeated call would be counted.
  engine_.RunFor(2);
  EXPECT_EQ(closed, 1) << "the second press found the action cleared";
  // One flight is 10 coins, so a second flight would show up as a larger number.
  EXPECT_EQ(coinFlight_->Coins(), 10);
}

// Spends a ticket in place of a video, for each multiplier that the popup can apply. The amount
// won is already in the balance, so only the difference is added: 333 at x2.5 becomes 832, and the
// balance grows by 499.
TEST_F(VictoryTest, ATicketMultipliesAtOnceAndTheCloseActionRunsFiveSecondsLater) {
  struct Case {
    const char* name;
    bool bar;
    float cursor;
    int earned;  // before
    int after;
  };
  // The 333 row pins truncation, as 333 * 2.5 is 832.5 and must give 832. Without the bar the
  // multiplier is 2, wherever the cursor stands.
  const Case cases[] = {
      {"no bar: twice", false, 0, 1300, 2600},
      {"x2.5 right, truncated", true, 70, 333, 832},
      {"x3", true, 40, 1300, 3900},
      {"x2.5 left", true, 20, 1300, 3250},
  };
  auto settings = engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath);
  // With an extra of 0 the period is one level, so the fixed level 4 shows the bar whenever the
  // remote switch is on.
  settings->levelShowIndex = 1;  // the bar on every level
  settings->moreIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int closed = 0;
    PlayerData::SetRewardedTicketCount(2);
    // Set before the popup opens, because the choice between the bar and the plain claim count is
    // made on opening.
    SetRemote({{"hitRewardShow", c.bar}});
    WinAndOpen([&] { ++closed; });
    EXPECT_TRUE(Shown(view().RewTicket()));
    EXPECT_EQ(Shown(view().Gambling()), c.bar);
    EXPECT_EQ(view().ClaimCount().activeSelf(), !c.bar);
    model().EarnedMoney.Value(c.earned);
    // Taken after the win has been paid, so the later comparison sees only what the multiplier
    // adds.
    const int coins = PlayerData::Coin();
    // The cursor is placed by hand and its sweep killed with no clock step between or after, so
    // the multiplier is read at exactly this value.
    view().Gambling()->mainCursor->setValue(c.cursor);
    engine::tween::Kill(view().Gambling()->mainCursor.get());

    model().RewardedContinue();
    EXPECT_EQ(PlayerData::RewardedTicketCount(), 1);
    EXPECT_EQ(model().EarnedMoney.Value(), c.after);
    EXPECT_EQ(PlayerData::Coin(), coins + c.after - c.earned);
    EXPECT_FALSE(model().CanWatchAd);
    EXPECT_FALSE(view().ContinueButton()->interactable());
    // Checks on both sides of the 5 s delay, at 4.9 s and 5.1 s. The further 3 s prove that the
    // action isn't run again.
    engine_.RunFor(4.9);
    EXPECT_EQ(closed, 0);
    engine_.RunFor(0.2);
    EXPECT_EQ(closed, 1);
    engine_.RunFor(3);
    EXPECT_EQ(closed, 1);
    // Closes the popup without waiting, so that the next case binds afresh with its own remote
    // value and callback.
    victory_->CloseImmediate();
  }
}

// Follows the multiply button through three openings: no video loaded, a video without the bar,
// and a video with the bar. Each stage closes the popup before the next, so every opening reads
// the ad state and remote switch set just before it.
TEST_F(VictoryTest, TheMultiplyButtonWaitsForAVideoAndAVideoThatCantShowChangesNothing) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  FakeMediationService& fake = FakeMediationService::Instance();
  // The fake is registered before Tolvane initializes, and it must then report its own success
  // before readiness is checked.
  Tolvane::RegisterService(&fake);
  QuillmoorGames::CavishModule::Cavish::Instance().Initialize();
  QuillmoorGames::FendrelModule::Fendrel::Instance().Initialize();
  Tolvane::Instance().Initialize();
  fake.report(QuillmoorGames::Toskel::InitializationResult::Initialized);
  ASSERT_TRUE(Tolvane::Instance().Ready());

  // A ticket without a loaded video: the button can't be pressed; pressed anyway, nothing is paid.
  PlayerData::SetRewardedTicketCount(0);
  int closed = 0;
  WinAndOpen([&] { ++closed; });
  EXPECT_FALSE(view().MultiplyRewardAdButton()->interactable());
  const int coins = PlayerData::Coin();
  // Calls the model directly, going round the disabled button. The earned figure stays at 1300 and
  // the balance is unchanged, yet Continue must still be able to close the popup afterwards.
  model().RewardedContinue();
  EXPECT_EQ(model().EarnedMoney.Value(), 1300);
  EXPECT_EQ(PlayerData::Coin(), coins);
  engine_.RunFor(2);
  view().ContinueButton()->Click();
  engine_.RunFor(3);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(coinFlight_->Coins(), 0) << "the press already counted as the interaction";
  victory_->CloseImmediate();

  // A loaded video: the button pulses; the video is asked under its placement and pays on success.
  fake.rewardedVideo.isLoaded = true;
  SetRemote({{"hitRewardShow", false}});
  WinAndOpen();
  EXPECT_TRUE(view().MultiplyRewardAdButton()->interactable());
  EXPECT_TRUE(engine::tween::IsTweening(view().MultiplyRewardAdButtonContainer()));
  // The capture starts after the popup is open, so the placement it finds belongs to the request
  // made on the next line.
  engine::LogCapture ads;
  model().RewardedContinue();
  EXPECT_TRUE(ads.ContainsFragment("Show(GetMoreCoinsRewardShow)"));
  EXPECT_EQ(model().EarnedMoney.Value(), 1300) << "nothing before the video is watched";
  // Plays the part of a video watched to its end. Only this signal doubles the 1300 to 2600, and
  // it also disables the button and stops its pulse.
  fake.rewardedVideo.closed.Emit(true);
  EXPECT_EQ(model().EarnedMoney.Value(), 2600);
  EXPECT_FALSE(view().MultiplyRewardAdButton()->interactable());
  EXPECT_FALSE(engine::tween::IsTweening(view().MultiplyRewardAdButtonContainer()));
  victory_->CloseImmediate();

  // With the bar the cursor stops at once and the video is asked 0.6 s later.
  SetRemote({{"hitRewardShow", true}});
  engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath)->levelShowIndex = 1;
  WinAndOpen();
  engine::LogCapture barAds;
  model().RewardedContinue();
  EXPECT_FALSE(view().Gambling()->spinState);
  // At 0.5 s nothing may have been asked yet, and at 0.7 s the request must be there, which
  // brackets the 0.6 s delay.
  engine_.RunFor(0.5);
  EXPECT_FALSE(barAds.ContainsFragment("Show(GamblingRewardShow)"));
  engine_.RunFor(0.2);
  EXPECT_TRUE(barAds.ContainsFragment("Show(GamblingRewardShow)"));
}

// The bar shows when the level count is a multiple of levelShowIndex plus moreIndex, provided the
// remote switch is on. The second half measures the cursor's sweep at known times.
TEST_F(VictoryTest, TheBarShowsOnEveryPeriodOfLevelsAndSweepsOnRealTime) {
  auto settings = engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath);
  ASSERT_TRUE(settings);
  struct Case {
    bool remote;
    int levelShowIndex;
    int moreIndex;
    int levelsPlayed;
    bool shown;
  };
  // A levelShowIndex of 0 is raised to 1, so 0+2 means a period of 3: levels 3 and 6 show the bar
  // and 4 doesn't. A period of 2 shows it at 4 but not at 5, and the last row is hidden by the
  // remote switch alone.
  const Case cases[] = {
      {true, 0, 2, 3, true},  {true, 0, 2, 6, true},  {true, 0, 2, 4, false},
      {true, 2, 0, 4, true},  {true, 2, 0, 5, false}, {false, 1, 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.remote << " " << c.levelShowIndex << "+" << c.moreIndex << " at "
                                      << c.levelsPlayed);
    SetRemote({{"hitRewardShow", c.remote}});
    settings->levelShowIndex = c.levelShowIndex;
    settings->moreIndex = c.moreIndex;
    PlayerData::SetLastPlayedLevel(c.levelsPlayed);
    // Opens the view model directly, skipping the screen manager's 2 s wait and the money set-up,
    // which the bar's visibility doesn't need.
    victory_->Open({});
    engine_.RunFor(0.5);
    EXPECT_EQ(Shown(view().Gambling()), c.shown);
    EXPECT_EQ(view().ClaimCount().activeSelf(), !c.shown);
    EXPECT_EQ(settings->rewardShow, c.remote);
    EXPECT_EQ(view().showGampling, c.remote);
    // Applies only with the switch on; the rows that start at 0 prove that the raised value is
    // written back to the settings.
    if (c.remote) {
      EXPECT_GE(settings->levelShowIndex, 1);
    }
    victory_->CloseImmediate();
    EXPECT_FALSE(Shown(view().Gambling())) << "unbinding switches the bar off";
  }

  // The sweep: 0 -> 100 in speedSpin (2) seconds of real time and back, with the game paused.
  SetRemote({{"hitRewardShow", true}});
  settings->levelShowIndex = 1;
  settings->moreIndex = 0;
  engine_.time().timeScale = 0;
  victory_->Open({});
  GamblingController& bar = *view().Gambling();
  engine_.RunFor(1);
  // The speed is 100 units in 2 s, so 1 s gives 50. The tolerance of 3 units allows for about 0.06
  // s of start-up and frame steps.
  EXPECT_NEAR(bar.mainCursor->value(), 50, 3);
  // The extra 0.05 s carries the cursor past the turn at 2 s. At about 3.05 s it has come back
  // 1.05 s, to roughly 47.5, which is within 4 of 50.
  engine_.RunFor(1.05);
  engine_.RunFor(1);
  EXPECT_NEAR(bar.mainCursor->value(), 50, 4) << "on its way back";
  bar.SpinComplete();
  // Stopping must freeze the cursor where it is, so the value is compared exactly after another
  // second. A position near the middle lies in the x3 zone.
  const float stopped = bar.mainCursor->value();
  engine_.RunFor(1);
  EXPECT_EQ(bar.mainCursor->value(), stopped);
  EXPECT_EQ(bar.selectRewardCount, GamblingController::Spin::x3);
  EXPECT_FLOAT_EQ(bar.rewardCount, 3);
}

// Runs the controller on a bar built by hand, with bounds at 20, 40, 60 and 80, so the result
// doesn't depend on the shipped layout. Each case checks the chosen zone, its multiplier, and the
// colour and parent of all five zone images.
TEST(GamblingController, TheZoneUnderTheCursorGivesTheMultiplierAndABoundBelongsToTheHigherZone) {
  // The variable shares its name with the namespace. That is legal, because a name before :: is
  // looked up only among namespaces and types, so engine::SceneObject below still resolves.
  engine::Engine engine(ShippedContent());
  SceneObject root = SceneObject::Create("Bar");
  auto* bar = root.AddComponent<GamblingController>();
  SceneObject lit = SceneObject::Create("Lit");
  SceneObject grey = SceneObject::Create("Grey");
  bar->rootObject = lit;
  bar->fakeObject = grey;
  // Holds the addresses of the bar's own fields, so the loop below fills those fields and a zone
  // can later be recognised by its address.
  engine::SceneObject* zones[] = {&bar->x2L_img, &bar->x25L_img, &bar->x3_img, &bar->x25R_img, &bar->x2R_img};
  for (engine::SceneObject* zone : zones) {
    *zone = SceneObject::Create("Zone");
    zone->AddComponent<engine::ui::Image>();
  }
  SceneObject cursor = SceneObject::Create("Cursor");
  bar->mainCursor = cursor.AddComponent<engine::ui::Slider>();
  // The range is set before any value, so that positions from 0 to 100 fit the slider.
  bar->mainCursor->setRange(0, 100);
  bar->x2_LbetweenValue = 20;
  bar->x25_LbetweenValue = 40;
  bar->x3_betweenValue = 60;
  bar->x25_RbetweenValue = 80;
  using Spin = GamblingController::Spin;
  struct Case {
    float value;
    Spin zone;
    float multiplier;
    SceneObject* lit;
  };
  // The pairs around a bound matter most: 19.99 is still x2 left, while 20 is already x2.5 left.
  // The ends 0 and 100 must fall in the outer zones.
  const Case cases[] = {
      {0, Spin::x2L, 2, &bar->x2L_img},       {19.99f, Spin::x2L, 2, &bar->x2L_img},
      {20, Spin::x25L, 2.5f, &bar->x25L_img}, {40, Spin::x3, 3, &bar->x3_img},
      {60, Spin::x25R, 2.5f, &bar->x25R_img}, {79.9f, Spin::x25R, 2.5f, &bar->x25R_img},
      {80, Spin::x2R, 2, &bar->x2R_img},      {100, Spin::x2R, 2, &bar->x2R_img},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Clears the previous pick before the cursor is placed, since the pick is made by SpinComplete
    // from the value current at that moment.
    bar->ResetMachine();
    bar->mainCursor->setValue(c.value);
    bar->SpinComplete();
    EXPECT_FALSE(bar->spinState);
    EXPECT_EQ(bar->selectRewardCount, c.zone);
    EXPECT_FLOAT_EQ(bar->rewardCount, c.multiplier);
    for (engine::SceneObject* zone : zones) {
      // Exactly one zone matches by address. It must be green under the lit root, and the other
      // four grey under the grey root.
      const bool picked = zone == c.lit;
      EXPECT_EQ(zone->transform().parent().sceneObject(), picked ? lit : grey);
      const engine::Color colour = picked ? engine::Color{0, 1, 0, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
      EXPECT_EQ(zone->FindComponent<engine::ui::Image>()->color(), colour);
    }
  }

  // The last case picked x2 right, which left x3 and x2 left grey under the grey root. The checks
  // that follow therefore prove that a reset restores colour, place and parent, and puts the
  // multiplier back to 2.
  bar->ResetMachine();
  EXPECT_EQ(bar->selectRewardCount, Spin::none);
  EXPECT_FLOAT_EQ(bar->rewardCount, 2);
  EXPECT_EQ(bar->x3_img.FindComponent<engine::ui::Image>()->color(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(bar->x2L_img.transform().localPosition(), (engine::Vector3{-320, 10, 0}));
  EXPECT_EQ(bar->x2L_img.transform().parent().sceneObject(), lit);
}

}  // namespace
