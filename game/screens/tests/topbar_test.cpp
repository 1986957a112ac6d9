// The heads-up bar over the shipped object file, on a stepped clock; the banner frame and the
// cut-out mask.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/shootingrange/PolygonExitBeforeViewModel.h"
#include "game/screens/topbar/BannerView.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/tests/PauseOnlyGameManager.h"
#include "game/ui/UIModule.h"
#include "game/ui/widgets/CutOutMask.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/tween/Tween.h"

namespace {

using engine::SceneObject;
using ViewModels::TopBarViewModel;

// The two colours the bullet counters are compared with, component for component.
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

// Points the engine at the content folder in the source tree. SNIPER_SOURCE_DIR has to be defined
// as a string literal by the build.
engine::ApplicationSettings ShippedContent() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// The game scene's screen layer with the shipped top bar, settings and leave-the-range popups.
class TopBarTest : public ::testing::Test {
 protected:
  // engine_ is declared first and so exists before the scene objects made here. The screens and
  // the text table are in place before InitializeModule, and the bar itself stays unbound until a
  // test calls Open.
  TopBarTest() : engine_(ShippedContent()) {
    SceneObject root = SceneObject::Create("UI");
    root.AddComponent<Managers::testing::PauseOnlyGameManager>();
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    // Listens from here on, so the later check covers loading the screens as well as the text
    // table.
    engine::LogCapture loading;
    for (const char* name : {"TopBar", "Settings", "PolygonExitBefore"}) {
      auto file = engine::BuiltinResources::Load<engine::ObjectFile>(std::string("Screens/") + name);
      EXPECT_TRUE(file) << name;
      // A missing screen has already failed the check above; skipping it avoids instantiating a
      // null file.
      if (!file) continue;
      module_->viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
    }
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    EXPECT_EQ(loading.Count(engine::LogType::Warning) + loading.Count(engine::LogType::Error), 0u);
    module_->InitializeModule();
    topBar_ = module_->Get<TopBarViewModel>();
  }

  Models::TopBarModel& model() { return *topBar_->Model; }
  Views::TopBarView& view() { return *topBar_->View(); }
  // Asks about the widget's own flag alone, so a hidden parent makes no difference here.
  static bool Shown(const engine::Component* widget) { return widget && widget->sceneObject().activeSelf(); }
  bool CounterOpen() { return view().MoneyIndicatorAnimator()->GetBool("open"); }
  // Reads the number back from the text without its separators: "2,750" gives 2750. The text must
  // hold a number, as std::stoi throws on an empty string.
  int ShownMoney() {
    std::string digits;
    for (char c : view().MoneyIndicator()->text()) {
      if (c != ',') digits += c;
    }
    return std::stoi(digits);
  }

  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  TopBarViewModel* topBar_ = nullptr;
};

// The model is filled before the bar is opened, so the first checks show what binding itself
// paints. Later changes must reach the widgets at once, and after closing they must not.
TEST_F(TopBarTest, BindingPaintsEveryValueAndTheSettingsStateReopensACounterThatAScreenClosed) {
  model().Money.Value(12345);
  model().Level.Value(1);
  model().LevelIndicatorVisible.Value(true);
  model().ShowMoney.Value(false);  // a screen closed the coin counter before the bar was bound
  topBar_->Open({});

  EXPECT_TRUE(model().ShowMoney.Value()) << "SettingsButtonState (true) is copied into ShowMoney at bind";
  EXPECT_TRUE(CounterOpen());
  EXPECT_EQ(view().MoneyIndicator()->text(), "12,345") << "written at once, no count";
  EXPECT_EQ(view().PolyGonCaseCoinText()->text(), "0");
  EXPECT_EQ(view().LevelIndicator()->text(), "LEVEL 1");
  EXPECT_TRUE(Shown(view().LevelIndicator()));
  EXPECT_TRUE(Shown(view().SettingsButton()));
  // The shop button's parent is the object whose visibility counts here.
  EXPECT_TRUE(view().MoneyIndicatorShopButton()->sceneObject().transform().parent().sceneObject().activeSelf());
  EXPECT_FALSE(Shown(view().HeadDistanceIndicator()));
  EXPECT_FALSE(Shown(view().VisionButton()));
  EXPECT_FALSE(view().RightTouchLine().activeSelf());
  EXPECT_FALSE(view().LeftTouchLine().activeSelf());
  EXPECT_EQ(topBar_->polyGonText, view().PolyGonText());

  model().VisionText.Value("NIGHT VISION ACTIVE");
  model().VisionButtonState.Value(true);
  model().LeftTouchLine.Value(true);
  model().Level.Value(12);
  EXPECT_EQ(view().VisionButton()->text(), "NIGHT VISION ACTIVE");
  EXPECT_TRUE(Shown(view().VisionButton()));
  EXPECT_TRUE(view().LeftTouchLine().activeSelf());
  EXPECT_FALSE(view().RightTouchLine().activeSelf());
  EXPECT_EQ(view().LevelIndicator()->text(), "LEVEL 12");

  // Unbound, nothing reaches the widgets and the buttons do nothing.
  topBar_->CloseImmediate();
  model().Level.Value(13);
  view().MoneyIndicatorShopButton()->Click();
  EXPECT_EQ(view().LevelIndicator()->text(), "LEVEL 12");
  EXPECT_TRUE(model().ShowMoney.Value());
  // No subscriber left shows that closing took the binding away, not just that the text happened
  // to stay.
  EXPECT_EQ(model().Level.subscriberCount(), 0u);
}

// Checks the count at its midpoint: from 1000 to 2750 the counter should read about 1875 after
// 0.875 s. A new target then starts from the number on show, not from the old target.
TEST_F(TopBarTest, TheCoinCounterCountsOnRealTimeFromTheNumberShown) {
  model().Money.Value(1000);
  topBar_->Open({});
  engine_.time().timeScale = 0;  // a popup pauses the game: the counter still counts

  model().Money.Value(1000);
  EXPECT_EQ(engine::tween::activeCount(), 0) << "an equal value starts no count";

  model().Money.Value(2750);
  engine_.RunFor(0.875);
  const int halfway = ShownMoney();
  // The margin of 40 leaves room for the stepped clock, which need not land exactly on the
  // midpoint.
  EXPECT_NEAR(halfway, 1875, 40);

  model().Money.Value(4000);  // a second set counts from the number shown
  engine_.RunFor(0.875);
  // From about 1875 the way to 4000 is 2125, so half of it gives roughly 2937.
  EXPECT_NEAR(ShownMoney(), halfway + (4000 - halfway) / 2, 40);
  engine_.RunFor(1);
  EXPECT_EQ(view().MoneyIndicator()->text(), "4,000");

  model().PolygonMoney.Value(300);
  engine_.RunFor(2);
  EXPECT_EQ(view().PolyGonCaseCoinText()->text(), "300");
}

// The limit lies between 2, which is red, and 3, which is green. Low and high counts take turns,
// so the colour has to change at each step.
TEST_F(TopBarTest, TheBulletCountersTurnRedBelowThreeAndKeepTheirTextsWithoutALevelOrGun) {
  topBar_->Open({});
  // A marker text set by hand. With no level or gun there is no magazine to read, so only the
  // colour may change and this text must survive.
  view().BulletIndicator()->setText("x7");
  view().PolygonBulletIndicator()->setText("x7");
  struct Case {
    int bullets;
    engine::Color colour;
  };
  for (const Case& c : {Case{2, kRed}, Case{3, kGreen}, Case{0, kRed}, Case{15, kGreen}}) {
    SCOPED_TRACE(c.bullets);
    model().Bullet.Value(c.bullets);
    EXPECT_EQ(view().BulletIndicator()->color(), c.colour);
    EXPECT_EQ(view().PolygonBulletIndicator()->color(), c.colour);
    EXPECT_EQ(view().BulletIndicator()->text(), "x7");
    EXPECT_EQ(view().PolygonBulletIndicator()->text(), "x7");
  }
}

// With a level and a rifle present the texts come from the magazine. On the range 15 rounds show
// as "x10" and "x9", that is less five and less six, while other level types show the plain
// number.
TEST_F(TopBarTest, TheBulletCountersShowTheMagazineAndTheRangeShowsItLessFiveAndSix) {
  topBar_->Open({});
  SceneObject scene = SceneObject::Create("Level");
  auto* levels = scene.AddComponent<Managers::LevelManager>();
  auto* level = SceneObject::Create("Level_1").AddComponent<LevelBehaviour>();
  levels->CurrentLevel = level;
  engine::LogCapture noRig;  // a rifle without a player rig says so once
  Gun* rifle = SceneObject::Create("Rifle").AddComponent<Gun>();
  struct Case {
    Models::LevelTypes type;
    int clip;
    int bullets;
    const char* counter;
    const char* rangeCounter;
    engine::Color colour;
  };
  for (const Case& c : {Case{Models::LevelTypes::City, 2, 2, "x2", "x2", kRed},
                        Case{Models::LevelTypes::Tutorial, 30, 30, "x30", "x30", kGreen},
                        Case{Models::LevelTypes::Polygon, 15, 15, "x10", "x9", kGreen}}) {
    SCOPED_TRACE(c.counter);
    level->LevelType = c.type;
    // Set before the bullet value, because changing that value is what makes the bar read the
    // magazine.
    rifle->Clip = c.clip;
    model().Bullet.Value(c.bullets);
    EXPECT_EQ(view().BulletIndicator()->text(), c.counter);
    EXPECT_EQ(view().PolygonBulletIndicator()->text(), c.rangeCounter);
    EXPECT_EQ(view().BulletIndicator()->color(), c.colour);
    EXPECT_EQ(view().PolygonBulletIndicator()->color(), c.colour);
  }

  // The magazine is read when the count changes: the rifle's own reset paints the new count.
  level->LevelType = Models::LevelTypes::City;
  rifle->GunReset(7);
  EXPECT_EQ(model().Bullet.Value(), 7);
  EXPECT_EQ(view().BulletIndicator()->text(), "x7");
}

// Each showing starts its own two-second countdown, and hiding does not cancel it. Shown at 0 s,
// hidden at 0.5 s and shown again at 1 s, the indicator is still there at 1.9 s and gone at 2.1 s.
TEST_F(TopBarTest, TheHeadIndicatorHidesTwoGameSecondsAfterEachShowingAndAnEarlierCountdownIsNotStopped) {
  topBar_->Open({});
  const auto shown = [this] { return Shown(view().HeadDistanceIndicator()); };

  model().HeadDistanceIndicatorVisible.Value(true);
  EXPECT_TRUE(shown());
  engine_.RunFor(0.5);
  model().HeadDistanceIndicatorVisible.Value(false);
  EXPECT_FALSE(shown());
  engine_.RunFor(0.5);
  model().HeadDistanceIndicatorVisible.Value(true);  // at 1 s
  engine_.RunFor(0.9);
  EXPECT_TRUE(shown()) << "at 1.9 s";
  engine_.RunFor(0.2);
  EXPECT_FALSE(shown()) << "the first countdown hides it 2 s after the first showing";
  EXPECT_FALSE(model().HeadDistanceIndicatorVisible.Value());

  model().HeadDistanceIndicatorVisible.Value(true);
  // The countdown runs on game time, so five real seconds at scale 0 use up none of it.
  engine_.time().timeScale = 0;
  engine_.RunFor(5);
  EXPECT_TRUE(shown()) << "held while the game is paused";
  engine_.time().timeScale = 1;
  engine_.RunFor(2.05);
  EXPECT_FALSE(shown());
}

// Presses the bar's three buttons and checks where each leads: the counter's toggle, the settings
// popup and the popup for leaving the range.
TEST_F(TopBarTest, TheButtonsToggleTheCounterOpenTheSettingsAndTheLeaveTheRangePopup) {
  topBar_->Open({});
  view().MoneyIndicatorShopButton()->Click();
  EXPECT_FALSE(model().ShowMoney.Value());
  EXPECT_FALSE(CounterOpen());
  view().MoneyIndicatorShopButton()->Click();
  EXPECT_TRUE(model().ShowMoney.Value()) << "twice returns to the first state";
  EXPECT_TRUE(CounterOpen());

  auto* settings = module_->Get<ViewModels::SettingsViewModel>();
  view().SettingsButton()->Click();
  EXPECT_TRUE(settings->View()->IsActive());

  // The panel is switched on first, so finding it off after the click proves that it was hidden on
  // the way.
  view().PolyGonCase().SetActive(true);
  view().BtnPolygonExit()->sceneObject().SetActive(true);
  view().BtnPolygonExit()->Click();
  EXPECT_TRUE(module_->Get<ViewModels::PolygonExitBeforeViewModel>()->View()->IsActive());
  EXPECT_FALSE(view().PolyGonCase().activeSelf()) << "the screen manager hides the range's coin panel first";
}

// The height is written when the frame becomes active, not when the component is added: the
// inactive frame keeps its 20. The second round, from height 0, shows that it happens again, and x
// and z keep their values both times.
TEST(BannerView, MovesToHeight145WheneverItBecomesActive) {
  engine::Engine engine;
  SceneObject frame = SceneObject::Create("Banner");
  frame.SetActive(false);
  frame.transform().setPosition({3, 20, 7});
  frame.AddComponent<Views::BannerView>();
  EXPECT_EQ(frame.transform().position(), (engine::Vector3{3, 20, 7}));
  frame.SetActive(true);
  EXPECT_EQ(frame.transform().position(), (engine::Vector3{3, 145, 7}));
  frame.transform().setPosition({-4, 0, 2});
  frame.SetActive(false);
  frame.SetActive(true);
  EXPECT_EQ(frame.transform().position(), (engine::Vector3{-4, 145, 2}));
}

// The stencil test goes into a copy used for drawing, which takes over the shader and the other
// properties. The mask's own material must stay without it.
TEST(CutOutMask, DrawsWithACopyOfItsMaterialThatTestsTheStencilForNotEqual) {
  engine::Engine engine;
  auto* mask = SceneObject::Create("Overlay").AddComponent<CutOutMask>();
  mask->material().setShader("UI/Overlay");
  mask->material().SetFloat("_Alpha", 0.5f);
  const engine::ui::Material drawn = mask->drawingMaterial();
  EXPECT_EQ(drawn.GetInt("_StencilComp"), 6);
  EXPECT_EQ(drawn.shader(), "UI/Overlay");
  EXPECT_EQ(drawn.GetFloat("_Alpha"), 0.5f);
  EXPECT_FALSE(mask->material().HasProperty("_StencilComp")) << "its own material is untouched";
  // Asked through the base type, as code that knows just a Graphic would do; the mask's version
  // has to answer there too.
  engine::ui::Graphic* asGraphic = mask;
  EXPECT_EQ(asGraphic->drawingMaterial().GetInt("_StencilComp"), 6);
}

}  // namespace
