// The popups of a lost level and of a new rank over their shipped object files, opened by the
// screen manager on a stepped clock: the defeat's skip modes, countdown, continue, skip and retry;
// the rank-up's slide and close.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/leaderboard/RankManager.h"
#include "game/screens/rankup/RankUpViewModel.h"
#include "game/screens/tests/NamedRank.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/standins/admost/Admost.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"

namespace {

using engine::SceneObject;
using Models::PlayerData;
using ViewModels::DefeatViewModel;
using ViewModels::RankUpViewModel;

// The shipped content, and a data folder of its own for the vendors' behaviour files.
engine::ApplicationSettings ShippedContent(const std::string& dataFolder) {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  settings.dataPath = dataFolder;
  return settings;
}

// mkdtemp() replaces the X's in place, so the pattern must be a writable array. Each call creates
// a new folder, which keeps the tests' behaviour files apart.
std::string MakeFolder() {
  char pattern[] = "/tmp/result_screens_XXXXXX";
  return mkdtemp(pattern);
}

class ResultScreens : public ::testing::Test {
 protected:
  // folder_ and clock_ are declared before engine_, so the folder exists when the engine's
  // settings name it, and the clock outlives the engine that borrows it.
  ResultScreens() : folder_(MakeFolder()), engine_(ShippedContent(folder_)) {
    engine_.SetClock(&clock_);
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "Defeat", "RankUp"});
    module_->InitializeModule();
    defeat_ = module_->Get<DefeatViewModel>();
    rankUp_ = module_->Get<RankUpViewModel>();
    // The tests count from these values: no ticket to spend and 6 levels played, so a skip reads
    // as 7 and a rank keyed at 6 is the new one.
    PlayerData::SetRewardedTicketCount(0);
    PlayerData::SetLastPlayedLevel(6);
  }

  // The Admost stand-in started, serving "skipbuton" = `mode`.
  void ServeSkipMode(const std::string& mode) {
    // The file is written before the SDK starts and again for each later mode; the start happens
    // once, so a second call changes only the served value.
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAdmost, {{"start", nlohmann::json::object()}, {"remoteConfig", {{"values", {{"skipbuton", mode}}}}}}));
    if (!vendor::admost::AMRSDK::isInitialized()) {
      vendor::admost::AMRSdkConfig config;
      config.ApplicationIdAndroid = "app-1";
      vendor::admost::AMRSDK::startWithConfig(config, [](bool, std::string) {});
      engine_.RunFor(1.0, 0.1);
      // The helper waits for the vendor's callbacks and then runs one frame of no length, so the
      // start is finished before SkipActive() asks for the mode.
      vendor::WaitForCallbacks();
      engine_.RunFrame(0);
    }
    defeat_->SkipActive();
  }
  Models::DefeatModel& defeat() { return *defeat_->Model; }
  Views::DefeatView& defeatView() { return *defeat_->View(); }
  Models::TopBarModel& topBar() { return *module_->Get<ViewModels::TopBarViewModel>()->Model; }
  // Reads the widget's own active flag, not that of its parents, so a button inside a closed popup
  // can still count as shown. A null widget counts as hidden.
  static bool Shown(const engine::Component* widget) { return widget && widget->sceneObject().activeSelf(); }

  // The level lost: the popup open 1 s later with the game paused; `loaded` says whether a
  // rewarded video can be watched.
  void Lose(bool loaded, std::function<void()> onClosed = {}) {
    ui_->ShowDefeatPopup(std::move(onClosed), false);
    // The popup's 1 s delay has to run out while the game is paused. The 1.5 s run leaves half a
    // second for it to open.
    engine_.time().timeScale = 0;
    defeat().CanWatchAd.Value(loaded);
    Run(1.5);
    ASSERT_TRUE(defeatView().IsOpened());
  }

  ~ResultScreens() override {
    engine_.SetClock(nullptr);
    std::filesystem::remove_all(folder_);
  }
  // Frames of `seconds`, the device's clock (the countdown's) moving with them.
  void Run(double seconds) {
    // The clock moves before the frame, so the frame already sees the new time. Whole frames are
    // run and may pass `seconds` by a part of one, so the checks leave a margin.
    constexpr double kStep = 1.0 / 60;
    for (double done = 0; done < seconds; done += kStep) {
      clock_.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(kStep)));
      engine_.RunFrame(kStep);
    }
  }

  std::string folder_;
  engine::ManualDeviceClock clock_{std::chrono::system_clock::now()};
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  DefeatViewModel* defeat_ = nullptr;
  RankUpViewModel* rankUp_ = nullptr;
};

TEST_F(ResultScreens, TheSkipModeShowsTheSkipButtonAndItsAdMark) {
  struct Case {
    const char* mode;
    const char* key;
    bool button;
    bool adMark;
  };
  // The mode "false" hides the button and leaves the ad mark alone, which is why its mark is still
  // true. An unknown mode ends up with the key "false" but touches neither widget.
  const Case cases[] = {{"false", "false", false, true},
                        {"inters", "inters", true, false},
                        {"rewarded", "rewarded", true, true},
                        {"sometimes", "false", true, true}};  // left as the scene has it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    defeatView().SkipButton()->sceneObject().SetActive(true);
    defeatView().SkipRewardedIcon()->sceneObject().SetActive(true);
    ServeSkipMode(c.mode);
    EXPECT_EQ(defeat_->skipKey, c.key);
    EXPECT_EQ(Shown(defeatView().SkipButton()), c.button);
    EXPECT_EQ(Shown(defeatView().SkipRewardedIcon()), c.adMark);
  }

  // Shown but not usable while no rewarded video is loaded.
  ServeSkipMode("inters");
  Lose(false);
  EXPECT_TRUE(Shown(defeatView().SkipButton()));
  EXPECT_FALSE(defeatView().SkipButton()->interactable());
  EXPECT_FALSE(defeatView().ContinueAdButton()->interactable());
}

TEST_F(ResultScreens, TheCountdownRetriesOnlyAfterTenSecondsOfAVideoBeingAvailable) {
  int closed = 0;
  Lose(false, [&] { ++closed; });
  // About half a second has passed since the popup bound. The next run brings it to 2.1 s, just
  // past the button's 2 s delay.
  EXPECT_FALSE(Shown(defeatView().RetryButton()));
  Run(1.6);
  EXPECT_TRUE(Shown(defeatView().RetryButton())) << "2 s after binding";
  Run(20);
  EXPECT_TRUE(defeatView().IsOpened()) << "held while no video is loaded";
  EXPECT_FLOAT_EQ(defeatView().HeartIndicator()->fillAmount(), 1);

  defeat().CanWatchAd.Value(true);
  // 4 of the 10 s gone leaves 0.6 of the indicator; the tolerance of 0.02 stands for 0.2 s.
  Run(4);
  EXPECT_NEAR(defeatView().HeartIndicator()->fillAmount(), 0.6, 0.02);
  // The app in the background holds it too: pause and focus loss each add a block.
  engine_.SetApplicationPaused(true);
  // Two blocks are on now; getting focus back removes one, and the countdown needs both gone.
  engine_.SetApplicationFocused(false);
  Run(30);
  engine_.SetApplicationFocused(true);
  Run(5);
  EXPECT_TRUE(defeatView().IsOpened()) << "one block is still on";
  engine_.SetApplicationPaused(false);
  // Only unblocked time with a video counts: 4 s before the pause and 6.2 s now make 10.2 s, just
  // past the ten.
  Run(6.2);
  EXPECT_FALSE(defeatView().IsActive()) << "retried: the level's restart closed the popup";
  // This zero also shows that the 5 s with one block left were not counted. Otherwise the retry
  // would have come about 1 s into the last run, and the action, 1 s after it, would already have
  // run.
  EXPECT_EQ(closed, 0);
  Run(1.1);
  EXPECT_EQ(closed, 1) << "1 s after the retry";
  EXPECT_FALSE(topBar().ShowMoney);
  EXPECT_FALSE(defeat().AdSuccess);
}

TEST_F(ResultScreens, ATicketContinuesTheLevelOnceAndTheCountdownDoesNotRetryAgain) {
  PlayerData::SetRewardedTicketCount(1);
  int closed = 0;
  Lose(true, [&] { ++closed; });
  EXPECT_TRUE(Shown(defeatView().RewTicketContinue()));
  defeatView().ContinueAdButton()->Click();
  EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);
  EXPECT_FALSE(defeat().Locked);
  EXPECT_FALSE(defeat().AdSuccess) << "set 0.05 s later";
  Run(0.1);
  EXPECT_TRUE(defeat().AdSuccess) << "the gun's reset gives the 3 shots and clears it";
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(defeatView().IsActive());

  // Opened again with the flag still set, a run-out countdown retries nothing.
  const std::any none;
  ui_->ShowDefeatPopup(none);
  // 12 s leaves room for the opening and the full ten seconds. AdSuccess is still true from the
  // continue, and that holds back the retry.
  defeat().CanWatchAd.Value(true);
  Run(12);
  EXPECT_TRUE(defeatView().IsOpened());
}

TEST_F(ResultScreens, SkippingAdvancesOneLevelAndRunsNoCloseAction) {
  struct Case {
    const char* mode;
    int tickets;
    int levels;     // levels played after the press
    int ticketsLeft;
  };
  // From 6 levels, "inters" skips without a ticket and "rewarded" spends one, 2 to 1. With no
  // ticket "rewarded" gives no level at the press, and "false" does nothing.
  const Case cases[] = {{"inters", 0, 7, 0}, {"rewarded", 2, 7, 1}, {"rewarded", 0, 6, 0}, {"false", 0, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " with " << c.tickets << " tickets");
    PlayerData::SetLastPlayedLevel(6);
    PlayerData::SetRewardedTicketCount(c.tickets);
    ServeSkipMode(c.mode);
    int closed = 0;
    Lose(true, [&] { ++closed; });
    // Called on the model, since in the mode "false" the button is hidden and the refusal could
    // not be tried through it.
    defeat().Skip();
    EXPECT_EQ(PlayerData::LastPlayedLevel(), c.levels);
    EXPECT_EQ(PlayerData::RewardedTicketCount(), c.ticketsLeft);
    EXPECT_EQ(Shown(defeatView().RewTicketSkip()), c.ticketsLeft > 0);
    EXPECT_FALSE(defeat().Locked);
    Run(2);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(defeatView().IsActive(), c.levels == 6) << "a skip closes the popup behind the fade";
    // The cases that did not skip leave the popup open; closing it here lets the next Lose() start
    // from a closed one.
    defeat_->CloseImmediate();
  }
}

class RankUp : public ResultScreens {
 protected:
  static engine::AssetRef<Models::RankItem> Rank(const std::string& id, const std::string& title) {
    return Screens::testing::NamedRank::Ref(id, title);
  }
};

TEST_F(RankUp, TheNewRankSlidesInAndTheCloseButtonClosesWithTheAction) {
  auto* ranks = Managers::RankManager::Instance();
  ranks->_rankItems = {{0, Rank("r1", "Private")}, {6, Rank("r2", "corporal first class")}};
  int closed = 0;
  engine::LogCapture log;
  ui_->ShowRankUpPopup([&] { ++closed; }, false);
  engine_.time().timeScale = 0;
  Run(1.6);
  Views::RankUpView& view = *rankUp_->View();
  ASSERT_TRUE(view.IsActive());
  EXPECT_TRUE(log.ContainsFragment("]: Private to corporal first class"));
  EXPECT_EQ(view.OldRankContainer()->Title()->text(), "PRIVATE");
  EXPECT_EQ(view.NewRankContainer()->Title()->text(), "CORPORAL FIRST CLASS");
  EXPECT_EQ(view.NewRankContainer()->Icon()->sprite(), "Sprites/r2");
  EXPECT_FALSE(Shown(view.CloseButton()));

  Run(1.2);  // 0.5 s, then the 0.5 s slide
  // The old rank leaves to -1500 while the new one comes in from 1500 to 0; the close button,
  // hidden until now, appears after the slide.
  EXPECT_FLOAT_EQ(view.OldRankContainer()->sceneObject().transform().localPosition().x, -1500);
  EXPECT_FLOAT_EQ(view.NewRankContainer()->sceneObject().transform().localPosition().x, 0);
  EXPECT_TRUE(Shown(view.CloseButton()));

  view.CloseButton()->Click();
  Run(1);
  EXPECT_FALSE(view.IsActive());
  EXPECT_EQ(closed, 1);
  // Both containers return to their starting places, so the next opening can slide from the same
  // positions.
  EXPECT_FLOAT_EQ(view.OldRankContainer()->sceneObject().transform().localPosition().x, 0) << "put back";
  EXPECT_FLOAT_EQ(view.NewRankContainer()->sceneObject().transform().localPosition().x, 1500);
}

TEST_F(RankUp, WithoutANewRankThePopupClosesByItselfOnceOpenAndRunsTheAction) {
  Managers::RankManager::Instance()->_rankItems = {{0, Rank("r1", "Private")}};
  int closed = 0;
  ui_->ShowRankUpPopup([&] { ++closed; }, true);
  engine_.time().timeScale = 0;
  // 3.4 s stops just short of the 3.5 s opening that the argument true brings. The next 2 s cover
  // the opening, the popup's own close and its action.
  Run(3.4);
  EXPECT_FALSE(rankUp_->View()->IsActive()) << "3.5 s after a bonus level";
  Run(2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(rankUp_->View()->IsActive());
}

}  // namespace
