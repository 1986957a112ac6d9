// The daily reward panel over its shipped object file on a manual device clock: the cycle as the
// screens are built at each start, the painting of the cells, and the take button's payments.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/DateCode.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/dailyreward/DailyRewardViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"

namespace {

using engine::SceneObject;
using Models::PlayerData;
using QuillmoorGames::FendrelModule::Fendrel;
using ViewModels::DailyRewardViewModel;
using namespace std::chrono;

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const sys_seconds kFirstStart = sys_days{2026y / March / 10} + hours(8);

std::string CodeAt(int hour) {
  return Models::DateCode::Unspecified(Models::DateCode::CivilOf(Models::DateCode::TicksOf(kFirstStart + hours(hour)))).value();
}

// Hours after the first start of a stored date; none when it does not read.
std::optional<double> HoursOf(const std::string& code) {
  std::optional<Models::DateValue> date = Models::DateCode::Decode(code);
  if (!date) return std::nullopt;
  return double(date->ticks - Models::DateCode::TicksOf(kFirstStart)) / (3600.0 * Models::DateCode::kTicksPerSecond);
}

// The shipped panel beside the top bar, with the inventory module ready, on a device clock at
// the first start (UTC, no offset). Start() is one game start: the panel's model is built anew
// and the cells painted, as the screen manager does.
class DailyRewardTest : public ::testing::Test {
 protected:
  DailyRewardTest() : engine_(Screens::testing::ShippedContent()), clock_(kFirstStart) {
    engine_.SetClock(&clock_);
    Fendrel::Instance().Initialize();
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "DailyReward"});
    module_->InitializeModule();
    screen_ = module_->Get<DailyRewardViewModel>();
    engine_.time().timeScale = 0;
  }

  void Start() {
    screen_->Initialize();
    screen_->AdjustDailyRewards();
  }
  void StartAt(int hour) {
    clock_.Set(kFirstStart + hours(hour));
    Start();
  }
  // A start on `day` of a cycle whose last day step was an hour ago.
  void StartOnDay(int day) {
    PlayerData::SetIsFirstDay(false);
    PlayerData::SetFirstPlayDate(CodeAt(-(day - 1) * 24 - 1));
    PlayerData::SetLastPlayDate(CodeAt(-1));
    PlayerData::SetIsTodayRewardTaken(false);
    StartAt(0);
  }

  Models::DailyRewardModel& model() { return *screen_->Model; }
  Views::DailyRewardView& view() { return *screen_->View(); }
  Models::DailyRewardItemModel& Cell(int day) { return *view().dailyRewardItemsDataList[day - 1]; }
  bool Marked(int day) { return Cell(day).okImage->sceneObject().activeSelf(); }
  engine::Color Tint(int day) { return Cell(day).CellImage()->color(); }
  bool Pulsing(int day) { return engine::tween::IsTweening(view().dailyRewardImages[day - 1]->sceneObject().transform()); }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::ManualDeviceClock clock_;
  UIModule* module_ = nullptr;
  DailyRewardViewModel* screen_ = nullptr;
};

TEST_F(DailyRewardTest, EachStartFindsTheDayOfTheCycleAndWhetherItsRewardIsTaken) {
  struct Case {
    const char* name;
    int hour;                      // after the first start
    const char* storedLast;        // written before the start, or none
    int day;
    bool taken;
    std::optional<double> first;   // hours of FirstPlayDate and LastPlayDate after the start
    std::optional<double> last;
    bool reset;                    // "Daily reward reset" logged
    bool take;                     // the reward is taken after the start
  };
  const Case starts[] = {
      {"first start", 0, nullptr, 1, false, 0, 0, false, true},
      {"+10 h", 10, nullptr, 1, true, 0, 0, false, false},
      {"+30 h: a day step", 30, nullptr, 2, false, 0, 30, false, true},
      {"+50 h: the day runs ahead of the step", 50, nullptr, 3, true, 0, 30, false, false},
      {"50 h after the last step", 80, nullptr, 1, false, 80, 80, true, true},
      {"a day step", 104, nullptr, 2, false, 80, 104, false, true},
      {"a day step", 128, nullptr, 3, false, 80, 128, false, true},
      {"a day step", 152, nullptr, 4, false, 80, 152, false, true},
      {"a day step", 176, nullptr, 5, false, 80, 176, false, true},
      {"a day step", 200, nullptr, 6, false, 80, 200, false, true},
      {"day 7", 224, nullptr, 7, false, 80, 224, false, true},
      {"day 8", 248, nullptr, 1, false, 248, 248, true, true},
      {"the clock moved back", 218, nullptr, 0, true, 248, 248, false, false},
      {"an unreadable date", 230, "soon", 1, false, 230, 230, true, false},
  };
  for (const Case& s : starts) {
    SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(s.hour) + " h");
    if (s.storedLast) PlayerData::SetLastPlayDate(s.storedLast);
    engine::LogCapture log;
    StartAt(s.hour);
    EXPECT_EQ(model()._playedDay, s.day);
    EXPECT_EQ(PlayerData::IsTodayRewardTaken(), s.taken);
    EXPECT_FALSE(PlayerData::IsFirstDay());
    EXPECT_EQ(HoursOf(PlayerData::FirstPlayDate()), s.first);
    EXPECT_EQ(HoursOf(PlayerData::LastPlayDate()), s.last);
    EXPECT_EQ(log.Contains(engine::LogType::Info, "Daily reward reset"), s.reset);
    const bool hasDay = s.day >= 1 && s.day <= 7;
    EXPECT_EQ(model().GetTodaysReward(), hasDay ? &Cell(s.day) : nullptr);
    EXPECT_EQ(view().takeRewardButton->interactable(), hasDay && !s.taken);
    if (hasDay) {
      EXPECT_EQ(Marked(s.day), s.taken);
      EXPECT_EQ(Tint(s.day), s.taken ? kGrey : engine::Color::white());
      EXPECT_EQ(Pulsing(s.day), !s.taken);
      if (s.day > 1) {
        EXPECT_EQ(Tint(s.day - 1), kGrey) << "a past day";
      }
      if (s.day < 7) {
        EXPECT_FALSE(Marked(s.day + 1));
      }
    }
    if (s.take) screen_->TakeRewardButtonClick(model().GetTodaysReward());
  }
}

TEST_F(DailyRewardTest, TheCellsShowTheirRewards) {
  Start();
  EXPECT_EQ(Cell(1).infoText->text(), "+250");
  EXPECT_EQ(Cell(3).infoText->text(), "+500");
  for (int day : {2, 7}) {
    SCOPED_TRACE(day);
    auto item = Cell(day).dailyRewardItemData.get()->rewardedItem.get();
    ASSERT_TRUE(item);
    EXPECT_EQ(Cell(day).infoText->text(), item->Title());
  }
}

TEST_F(DailyRewardTest, TakingPaysTodaysRewardOnceAndClosesThePanel) {
  struct Case {
    const char* name;
    int day;      // 2: an item, 3: 500 coins
    bool owned;   // the day's item is owned before
    int coins;    // gained
    bool granted; // the item is unlocked through the shop
  };
  const Case cases[] = {
      {"an item day", 2, false, 0, true},
      {"an item day whose item is owned", 2, true, 0, false},
      {"a 500-coin day", 3, false, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string itemId = Cell(2).dailyRewardItemData.get()->rewardedItem.get()->Id();
    Fendrel::SetOwnedQuantity(itemId, c.owned ? 1 : 0);
    PlayerData::SetCoin(1000);
    auto* topBar = module_->Get<ViewModels::TopBarViewModel>();
    topBar->Model->ShowMoney.Value(false);
    StartOnDay(c.day);
    std::vector<std::string> unlocked;
    engine::ScopedConnection heard =
        Managers::ShopManager::ItemUnlocked().Connect([&](const std::string& id) { unlocked.push_back(id); });
    // A tween of someone else's survives the panel's stop.
    SceneObject other = SceneObject::Create("Other");
    engine::tween::Scale(other.transform(), 2.0f, 1.0f).SetLoops(-1).SetUnscaledTime(true);
    int closed = 0;
    model().CloseAction = [&closed] { ++closed; };
    screen_->Open({});
    engine_.RunFor(1.0);
    ASSERT_TRUE(Pulsing(c.day));

    ASSERT_TRUE(view().takeRewardButton->Click()) << "the take button is live";
    EXPECT_TRUE(PlayerData::IsTodayRewardTaken());
    EXPECT_TRUE(Marked(c.day));
    EXPECT_EQ(Tint(c.day), kGrey);
    EXPECT_FALSE(view().takeRewardButton->interactable());
    EXPECT_FALSE(Pulsing(c.day));
    EXPECT_FALSE(engine::tween::IsTweening(view().takeRewardButton->sceneObject().transform()));
    EXPECT_TRUE(engine::tween::IsTweening(other.transform())) << "only the panel's own tweens stop";
    EXPECT_EQ(PlayerData::Coin(), 1000 + c.coins);
    EXPECT_EQ(Fendrel::GetOwnedQuantity(itemId), c.owned || c.granted ? 1 : 0);
    EXPECT_EQ(unlocked, c.granted ? std::vector<std::string>{itemId} : std::vector<std::string>{});
    EXPECT_EQ(topBar->Model->ShowMoney.Value(), c.coins > 0);
    if (c.coins > 0) {
      EXPECT_EQ(topBar->Model->Money.Value(), 1000 + c.coins);
    }
    engine_.RunFor(1.0);
    EXPECT_EQ(closed, 1) << "closed with its action";

    // Taken already: the button only closes the panel.
    screen_->Open({});
    engine_.RunFor(1.0);
    screen_->TakeRewardButtonClick(model().GetTodaysReward());
    engine_.RunFor(1.0);
    EXPECT_EQ(PlayerData::Coin(), 1000 + c.coins);
    EXPECT_EQ(closed, 2);
    SceneObject::Destroy(other);
  }
}

}  // namespace
