// The older coin scripts in their own test scene (content/Scenes/CoinShopTest.json), frame by
// frame: the shop of looks with its count-down, the chests and keys, the case bar, the gain
// count-up, all on the scripts' own stored coin total.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/screens/legacy/BoxBar.h"
#include "game/screens/legacy/ChestUI.h"
#include "game/screens/legacy/NewShopManager.h"
#include "game/screens/legacy/WinCoinScript.h"
#include "game/screens/tests/ShippedScreens.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/engine/detail/Content.h"

namespace {

using engine::SceneObject;

// One simulated frame in seconds, the fixed step that the per-frame counts and easing sums below
// depend on.
constexpr double kFrame = 1.0 / 60;

engine::StoredPreferences& Prefs() { return engine::StoredPreferences::Current(); }
// The default of -1 tells a total that was never stored apart from a stored 0.
int Total() { return Prefs().GetInt("totalCoinKey", -1); }

// The shipped test scene with only the root `keep` active.
class CoinScriptsTest : public ::testing::Test {
 protected:
  // Tests that need stored values write them before calling this, so the scripts find them
  // whenever they first read. A failed ASSERT here leaves only Load, not the calling test, which
  // is why most callers check the component they look up next.
  void Load(const std::string& keep) {
    const std::string path = std::string(SNIPER_SOURCE_DIR) + "/content/Scenes/CoinShopTest.json";
    std::optional<std::string> text = engine::detail::ReadTextFile(path);
    ASSERT_TRUE(text) << path;
    engine::LogCapture loading;
    std::shared_ptr<engine::ObjectFile> file = engine::ObjectFile::Read(engine::Json::parse(*text), "CoinShopTest.json");
    ASSERT_TRUE(file);
    engine::InstantiateAll(*file, engine::Scenes::GetActiveScene());
    for (const char* root : {"Shop", "Chests", "CaseBar", "WinCoin"}) {
      // keep is a std::string, so this compares characters, not pointers. The result of Find is
      // used directly, so the scene must contain all four roots.
      if (root != keep) SceneObject::Find(root).SetActive(false);
    }
    EXPECT_EQ(loading.Count(engine::LogType::Warning) + loading.Count(engine::LogType::Error), 0u);
  }
  void Frame() { engine_.RunFrame(kFrame); }

  // googletest builds a new fixture for each test, so each one starts with its own engine.
  engine::Engine engine_{Screens::testing::ShippedContent()};
};

TEST_F(CoinScriptsTest, TheShopBuysALookWithTheStoredTotalAndCountsTheShownTotalDown) {
  Prefs().SetInt("totalCoinKey", 300);
  Load("Shop");
  auto* shop = engine::FindFirstOfType<Managers::NewShopManager>();
  ASSERT_TRUE(shop);
  auto buy = [shop](int look) -> engine::ui::Button& { return *shop->buyButtons[static_cast<std::size_t>(look)]; };
  auto use = [shop](int look) -> engine::ui::Button& { return *shop->useButtons[static_cast<std::size_t>(look)]; };
  engine::ui::Text& total = *shop->totalCoin;

  Frame();
  EXPECT_EQ(total.text(), "300");
  // Prices 100, 500 and 250.
  EXPECT_TRUE(buy(0).interactable());
  // 300 covers the prices 100 and 250 but not 500.
  EXPECT_FALSE(buy(1).interactable());
  EXPECT_TRUE(buy(2).interactable());
  EXPECT_FALSE(use(0).sceneObject().activeSelf());
  EXPECT_EQ(Prefs().GetInt("buttonKey_1", -1), 0) << "the marks are stored at start";

  shop->buy(0);
  EXPECT_EQ(Total(), 200) << "stored at once";
  EXPECT_EQ(Prefs().GetInt("buttonKey_0"), 1);
  EXPECT_EQ(Prefs().GetInt("useKey_0"), 1);
  EXPECT_EQ(Prefs().GetInt("imageKey", -1), 0);
  EXPECT_EQ(shop->mainCustomImage->sprite(), "Looks/Look0");

  // During the count-down the shown total runs above the stored one: look 2 (250) can't be bought.
  std::vector<std::string> shown;
  // Going from 300 to 200 in steps of 5 takes 20 frames; the two extra frames show that the count
  // stops at 200 and does not overshoot.
  for (int frame = 0; frame < 22; ++frame) {
    Frame();
    shown.push_back(total.text());
    if (frame == 0) {
      // The shown 295 would cover the price of 250, but the stored 200 does not, so the button has
      // to follow the stored total.
      EXPECT_FALSE(buy(2).interactable()) << "shown " << total.text();
      shop->buy(2);
      EXPECT_EQ(Total(), 200) << "a buy the stored total does not cover does nothing";
      EXPECT_EQ(Prefs().GetInt("buttonKey_2"), 0);
    }
  }
  std::vector<std::string> expected;
  // Yields 20 values, 295 down to 200. With the two repeats below that makes 22, one for each
  // frame run, since vector equality also compares lengths.
  for (int value = 295; value >= 200; value -= 5) expected.push_back(std::to_string(value));
  expected.insert(expected.end(), {"200", "200"});
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(buy(0).sceneObject().activeSelf());
  EXPECT_TRUE(use(0).sceneObject().activeSelf());
  EXPECT_FALSE(use(0).interactable()) << "equipped";

  // A total or price text that is not a whole number: the last total is kept, the look can't be bought.
  total.setText("lots");
  shop->priceTexts[2]->setText("cheap");
  Frame();
  EXPECT_EQ(shop->oldCoin, 200);
  EXPECT_FALSE(buy(2).interactable());
  shop->buy(2);
  EXPECT_EQ(Total(), 200);
  shop->loseCoin(10);
  Frame();
  // The loss counts down from the kept 200, not from the unreadable text. One frame takes 5 of the
  // 10 coins, hence 195.
  EXPECT_EQ(total.text(), "195");
  EXPECT_EQ(Total(), 200) << "a loss on the shown total only";
}

TEST_F(CoinScriptsTest, UsingALookUnequipsEveryOtherShownLook) {
  // Looks 0 and 1 are marked as bought and look 2 is not; look 0 is then marked as equipped.
  for (int look = 0; look < 3; ++look) Prefs().SetInt("buttonKey_" + std::to_string(look), look < 2 ? 1 : 0);
  Prefs().SetInt("useKey_0", 1);
  Load("Shop");
  auto* shop = engine::FindFirstOfType<Managers::NewShopManager>();
  Frame();
  ASSERT_FALSE(shop->useButtons[0]->interactable());
  ASSERT_TRUE(shop->useButtons[1]->interactable());

  shop->use(1);
  // The checks follow a frame, so they do not pin down whether use() itself or the next update
  // refreshes the buttons.
  Frame();
  EXPECT_EQ(Prefs().GetInt("useKey_1"), 1);
  EXPECT_EQ(Prefs().GetInt("useKey_0"), 0);
  EXPECT_EQ(Prefs().GetInt("imageKey"), 1);
  EXPECT_TRUE(shop->useButtons[0]->interactable());
  EXPECT_FALSE(shop->useButtons[1]->interactable());
  EXPECT_EQ(shop->mainCustomImage->sprite(), "Looks/Look1");
}

TEST_F(CoinScriptsTest, TheLastKeyOpensTheChestsAndCountsTheirCoinsOntoTheTotal) {
  struct Case {
    const char* name;
    const char* secondChestText;  // none: the chest's own amount
  };
  for (const Case& c : {Case{"amounts", nullptr}, Case{"a text that is no number", "many"}}) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine beside the fixture's engine_. Frames must therefore be run on
    // this local one; Frame() would advance the other.
    engine::Engine engine(Screens::testing::ShippedContent());
    // Seeding makes the drawn amounts repeatable. The checks still take them from the chest texts,
    // so no particular draw is assumed.
    engine::RandomNumbers::Get().Seed(71);
    Prefs().SetInt("totalCoinKey", 100);
    Load("Chests");
    auto* chests = engine::FindFirstOfType<ChestUI>();
    ASSERT_TRUE(chests);
    EXPECT_EQ(ChestUI::chestUI.get(), chests);
    engine.RunFrame(kFrame);
    std::vector<int> coins;
    for (int chest = 0; chest < 3; ++chest) {
      const int amount = std::stoi(chests->coinQuantities[static_cast<std::size_t>(chest)]->text());
      // Multiples of 5 let a count of five coins a frame end exactly on zero.
      EXPECT_TRUE(amount >= 25 && amount <= 100 && amount % 5 == 0) << amount;
      coins.push_back(amount);
    }
    if (c.secondChestText) {
      chests->coinQuantities[1]->setText(c.secondChestText);
      // An unreadable chest text counts the previously opened chest's amount again: 40, "many" and
      // 70 would give 40 + 40 + 70 = 150. The real text is parsed before it is replaced, because
      // std::stoi throws on "many".
      coins[1] = coins[0];
    }
    const int gain = coins[0] + coins[1] + coins[2];

    for (int chest = 0; chest < 2; ++chest) {
      chests->GetCoin(chests->coinQuantities[static_cast<std::size_t>(chest)].get());
      EXPECT_FALSE(chests->keyList[static_cast<std::size_t>(chest)].activeSelf());
      EXPECT_EQ(Total(), 100) << "a key only";
      EXPECT_TRUE(chests->chestButList[2]->interactable());
    }
    // The third call spends the last key and stores the whole gain at once; the frames after it
    // only move the shown numbers.
    chests->GetCoin(chests->coinQuantities[2].get());
    EXPECT_EQ(Total(), 100 + gain);
    EXPECT_TRUE(chests->starImg.activeSelf());
    for (const auto& button : chests->chestButList) EXPECT_FALSE(button->interactable());

    engine.RunFrame(kFrame);
    EXPECT_EQ(chests->totCoinTx->text(), "105");
    EXPECT_EQ(chests->winCoinTx->text(), std::to_string(gain - 5));
    // The largest gain is 3 * 100 = 300, which is 60 frames of five coins, or one second at
    // kFrame. This check and the one 0.25 s later bracket the moment the continue button appears.
    engine.RunFor(1.8);
    EXPECT_FALSE(chests->contBtn.activeSelf());
    EXPECT_EQ(chests->totCoinTx->text(), std::to_string(100 + gain)) << "counted up within 1.8 s";
    EXPECT_EQ(chests->winCoinTx->text(), "0");
    engine.RunFor(0.25);
    EXPECT_TRUE(chests->contBtn.activeSelf());
    EXPECT_FALSE(chests->starImg.activeSelf());
  }
}

TEST_F(CoinScriptsTest, ChestResetAsksForTheSceneItNames) {
  Load("Chests");
  // Capturing starts after Load, so only messages from the reset are compared. No frame is run, so
  // the error must be logged within the call, and exactly once.
  engine::LogCapture log;
  engine::FindFirstOfType<ChestUI>()->ChestReset();
  EXPECT_EQ(log.messages(engine::LogType::Error),
            std::vector<std::string>{"Can't load scene \"UIFullScene\": it is not in the build list"});
}

TEST_F(CoinScriptsTest, TheCaseBarEasesToEachQuarterAndOpensTheBoxWhenFull) {
  Load("CaseBar");
  auto* bar = engine::FindFirstOfType<BoxBar>();
  ASSERT_TRUE(bar);
  engine::ui::Image& fill = *bar->Bar;
  engine::ui::Text& percent = *bar->percentText;

  Frame();  // starts at 25 %
  EXPECT_FLOAT_EQ(bar->fill, 0.25f);
  EXPECT_EQ(percent.text(), "%0");
  // Each frame closes the gap to the target by gap * frame time. The first step is 0.25 / 60,
  // about 0.004, which still reads as 0 percent.
  EXPECT_NEAR(fill.fillAmount(), 0.25f / 60, 1e-6);
  Frame();
  EXPECT_NEAR(fill.fillAmount(), 0.25f / 60 + (0.25f - 0.25f / 60) / 60, 1e-6);
  // The gap shrinks roughly as e^-t, so after 8 s about 0.0001 of the bar is left to fill.
  engine_.RunFor(8);
  EXPECT_EQ(percent.text(), "%25");

  // Two calls with no frame between them must add up: 25 + 25 + 25 gives 75.
  bar->GetValue(25);
  bar->GetValue(25);
  engine_.RunFor(8);
  EXPECT_EQ(percent.text(), "%75");
  EXPECT_FALSE(bar->OpenBox.activeSelf());

  bar->GetValue(25);
  bool opened = false;
  // The exact opening frame is not pinned; 600 frames, ten seconds, is only the limit that ends
  // the loop if the box stays shut.
  for (int frame = 0; frame < 600 && !opened; ++frame) {
    const float before = fill.fillAmount();
    Frame();
    opened = bar->OpenBox.activeSelf();
    // The opening frame also resets the fill to 0, so growth can only be expected on the frames
    // before it.
    if (!opened) {
      EXPECT_GT(fill.fillAmount(), before);
    }
  }
  ASSERT_TRUE(opened);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0);
  EXPECT_FLOAT_EQ(bar->oldValue, 0);
  EXPECT_FALSE(percent.sceneObject().activeSelf());
  EXPECT_FALSE(bar->sceneObject().FindComponent<engine::ui::Image>()->enabled());
  EXPECT_FALSE(bar->control);
}

TEST_F(CoinScriptsTest, AGainCountsOntoTheStoredTotalFiveCoinsAFrame) {
  Load("WinCoin");
  auto* win = engine::FindFirstOfType<WinCoinScript>();
  ASSERT_TRUE(win);
  Frame();
  win->Gain();
  EXPECT_EQ(win->amount->text(), "+40");
  // 40 coins at 5 a frame take 8 frames. Unlike in the shop and the chests, the stored total
  // itself climbs step by step, and the label stays up until the ninth frame.
  for (int frame = 1; frame <= 8; ++frame) {
    Frame();
    EXPECT_EQ(Total(), 5 * frame);
    EXPECT_EQ(win->amount->text(), "+40");
  }
  Frame();
  EXPECT_EQ(win->amount->text(), "");
  EXPECT_EQ(Total(), 40);
  EXPECT_EQ(win->totCoinTx->text(), "40");

  // A gain text that is no number counts the last gain again.
  win->gainedCoin->setText("+a lot");
  win->Gain();
  EXPECT_EQ(win->amount->text(), "+40");
  // Eight frames count the 40 coins, one clears the label and one is spare. Passing kFrame as the
  // step keeps the run at the frame rate this sum assumes.
  engine_.RunFor(10 * kFrame, kFrame);
  EXPECT_EQ(Total(), 80);
  // The amount is passed in directly here, so the unreadable gain text plays no part: two frames
  // of 5 take 80 to 90.
  win->WinCoin(10);
  engine_.RunFor(3 * kFrame, kFrame);
  EXPECT_EQ(Total(), 90);
}

}  // namespace
