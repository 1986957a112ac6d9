// The loot-box screen over its shipped object file on a stepped clock with the game paused under
// it: the bar's fill, the box's opening, the claim and the ways on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/LootBoxData.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/screens/tests/ShippedScreens.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"

namespace {

using Screens::testing::ShippedContent;

using engine::SceneObject;
using Models::PlayerData;
using ViewModels::LootBoxViewModel;

// The code goes into adRewardId and picks what a claim pays: the cases further down expect three
// common boxes for "200", two uncommon for "300" and one rare for "400".
std::shared_ptr<Models::LootBoxData> Box(const std::string& code, int level) {
  auto box = std::make_shared<Models::GachaLootBox>();
  box->adRewardId = code;
  box->rewardedAt = level;
  return box;
}

// The engine has to exist before scene objects are made, and the module is initialized before its
// screen is fetched. The raw pointers refer to components added to the root object, and the
// fixture does not delete them.
class LootBoxTest : public ::testing::Test {
 protected:
  LootBoxTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    Screens::testing::AddShippedScreens(*module_, {"TopBar", "LootBox"});
    module_->InitializeModule();
    screen_ = module_->Get<LootBoxViewModel>();
    PlayerData::SetRewardedTicketCount(0);
    // With the time scale at zero, whatever moves in these tests has to run on unscaled time.
    engine_.time().timeScale = 0;
  }

  Models::LootBoxModel& model() { return *screen_->Model; }
  Views::LootBoxView& view() { return *screen_->View(); }
  // Tests the whole parent chain, so a widget under a hidden container counts as hidden, and so
  // does an empty object.
  static bool Shown(engine::SceneObject object) { return object && object.activeInHierarchy(); }
  static bool Shown(const engine::Component* widget) { return widget && Shown(widget->sceneObject()); }
  // Reads the parameter from the mask's material instead of the model, so the checks cover what
  // the bar draws.
  float Fill() { return view().UIFillMask()->material().GetFloat(LootBoxViewModel::RenderBelowParam); }

  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  LootBoxViewModel* screen_ = nullptr;
};

TEST_F(LootBoxTest, TheFifthLevelFillsTheBarFromEightyPerCentAndOpensTheBox) {
  Models::LootBoxModel::LootBox(0.8f, 1.0f, Box("200", 5));
  EXPECT_TRUE(model().lootboxValid);
  EXPECT_TRUE(module_->Get<ViewModels::TopBarViewModel>()->Model->ShowMoney);
  EXPECT_EQ(view().TopTextView()->text(), "80%") << "bound at the fill before the level";
  EXPECT_FLOAT_EQ(Fill(), 0.8f);
  EXPECT_TRUE(Shown(view().AdButtonsContainer()));
  EXPECT_FALSE(Shown(view().DefaultButtonsContainer()));
  EXPECT_FALSE(Shown(view().SimpleClaimButton())) << "the decline waits its delay";

  // The model's value is full after this half second; the text and the material are read 0.6 s
  // later, at 1.1 s.
  engine_.RunFor(0.5);  // opened: the bar fills to full in 0.5 s
  EXPECT_FLOAT_EQ(model().FillPercentage.Value(), 1);
  engine_.RunFor(0.6);
  EXPECT_EQ(view().TopTextView()->text(), "100%");
  EXPECT_FLOAT_EQ(Fill(), 1);
  EXPECT_FALSE(Shown(view().Thumbnail())) << "the box is still opening";

  // Brings the clock to 2.3 s after binding, by which time the opening has to be over.
  engine_.RunFor(1.2);  // the percentage shrinks, the box opens, the content flies in
  EXPECT_FALSE(view().UIFillMask()->enabled());
  EXPECT_TRUE(Shown(view().ClaimWithAdButton()));
  EXPECT_TRUE(Shown(view().Thumbnail()));
  EXPECT_TRUE(Shown(view().ShineEffect()));
  EXPECT_FLOAT_EQ(view().TopTextView()->sceneObject().transform().localScale().x, 1);
  EXPECT_EQ(view().LootBoxImage().localPosition(), view().LootBoxOpened().localPosition());
  // The button is visible but cannot be pressed, since the fixture left no tickets and no video is
  // there to pay for the claim.
  EXPECT_FALSE(view().ClaimWithAdButton()->interactable()) << "no rewarded video is loaded";

  engine_.RunFor(0.5);
  EXPECT_TRUE(Shown(view().SimpleClaimButton())) << "2 s after binding";
  EXPECT_EQ(view().SimpleClaimButtonText()->text(), "No Thanks");
}

TEST_F(LootBoxTest, ABoxNotYetFullOffersTheWaysOnAndAQuickDeclineShowsAtOnce) {
  Models::LootBoxModel::LootBox(0.0f, 0.2f, Box("300", 10));
  engine_.RunFor(1.2);
  EXPECT_EQ(view().TopTextView()->text(), "20%");
  EXPECT_FALSE(Shown(view().AdButtonsContainer()));
  EXPECT_TRUE(Shown(view().DefaultButtonsContainer()));
  EXPECT_FALSE(Shown(view().Thumbnail()));
  // Closes the screen so that the next box binds it afresh, with the delay and text set below.
  screen_->CloseImmediate();

  // A delay this short puts the decline up during binding, without a frame being run. The text is
  // set beforehand to show that this path leaves it as it was, where the two-second delay of the
  // first test ended in "No Thanks".
  screen_->noThanksButtonDelay = 0.05f;
  view().SimpleClaimButtonText()->setText("SKIP");
  Models::LootBoxModel::LootBox(0.8f, 1.0f, Box("300", 10));
  EXPECT_TRUE(Shown(view().SimpleClaimButton()));
  EXPECT_EQ(view().SimpleClaimButtonText()->text(), "SKIP") << "the scene's text";

  // Nothing to show the box for: nothing opens.
  engine_.RunFor(0.5);
  screen_->CloseImmediate();
  // The screen was closed just before, so an active view here could come only from this call.
  Models::LootBoxModel::LootBox(0.0f, 0.0f, nullptr);
  EXPECT_FALSE(view().IsActive());
}

TEST_F(LootBoxTest, ATicketClaimsTheBoxOnceAndTheGameMovesOn) {
  struct Case {
    const char* code;
    int common, uncommon, rare;
  };
  for (const Case& c : {Case{"200", 3, 0, 0}, Case{"300", 0, 2, 0}, Case{"400", 0, 0, 1}}) {
    SCOPED_TRACE(c.code);
    PlayerData::SetRewardedTicketCount(1);
    // The counts are read again in each round because the rewards add up over the three cases; the
    // checks compare differences.
    const int common = PlayerData::CommonBoxCount(), uncommon = PlayerData::UnCommonBoxCount();
    const int rare = PlayerData::RareBoxCount(), keys = PlayerData::KeyCount();
    Models::LootBoxModel::LootBox(0.8f, 1.0f, Box(c.code, 15));
    // Three seconds is more than the 2.3 s in which the first test sees the box open.
    engine_.RunFor(3);
    // Spends the one ticket, pays the boxes for the code and adds one key whichever code it was.
    model().ClaimWithAd();
    EXPECT_EQ(PlayerData::RewardedTicketCount(), 0);
    EXPECT_EQ(PlayerData::CommonBoxCount(), common + c.common);
    EXPECT_EQ(PlayerData::UnCommonBoxCount(), uncommon + c.uncommon);
    EXPECT_EQ(PlayerData::RareBoxCount(), rare + c.rare);
    EXPECT_EQ(PlayerData::KeyCount(), keys + 1);
    EXPECT_FALSE(model().lootboxValid);
    EXPECT_FALSE(view().IsActive()) << "the level's end closed the screen";
    EXPECT_FALSE(module_->Get<ViewModels::TopBarViewModel>()->Model->ShowMoney);

    // A new ticket is granted so that lack of payment cannot be what stops the second claim. The
    // box is no longer valid, so the ticket stays unspent and no second key is paid.
    PlayerData::SetRewardedTicketCount(1);
    model().ClaimWithAd();  // the box was left: nothing more
    EXPECT_EQ(PlayerData::RewardedTicketCount(), 1);
    EXPECT_EQ(PlayerData::KeyCount(), keys + 1);
  }

  // Without a ticket or a video the claim only unlocks the screen again.
  PlayerData::SetRewardedTicketCount(0);
  Models::LootBoxModel::LootBox(0.8f, 1.0f, Box("200", 20));
  const int keys = PlayerData::KeyCount();
  // The box stays valid after this failed claim and the lock is released, so the player can still
  // try again or decline.
  model().ClaimWithAd();
  EXPECT_FALSE(model().Locked);
  EXPECT_TRUE(model().lootboxValid);
  EXPECT_EQ(PlayerData::KeyCount(), keys);
}

TEST(LootBoxManager, ABoxIsDueEveryFiveLevels) {
  engine::Engine engine(ShippedContent());
  auto* boxes = SceneObject::Create("LootBoxes").AddComponent<Managers::LootBoxManager>();
  struct Case {
    int level;
    bool due;
  };
  // Being a multiple of five is not enough: 0 and 5000 are both refused, while 4995 is still due.
  for (const Case& c : {Case{5, true}, Case{6, false}, Case{4995, true}, Case{5000, false}, Case{0, false}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(boxes->HasLootBox(c.level), c.due);
  }
}

}  // namespace
