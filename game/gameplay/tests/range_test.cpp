// The shooting range: its targets and the catcher behind them, shot with real bullets on a scene
// with the range's screens, the player rig, the rifle's magazine and targets that turn open and
// closed with their animation events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/tests/ShotScene.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/Hit_MissShot.h"
#include "game/gameplay/zones/Hit_Polygon.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/shootingrange/PolygonEndViewModel.h"
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Graphic.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr double kFrame = 0.02;
constexpr int kSkull = 4, k750 = 2, k1000 = 3;

// A seed whose first draw of a row (0 to 4) is `row`: what the target's hit draws next.
std::uint32_t SeedFor(int row) {
  engine::RandomNumbers probe;
  for (std::uint32_t seed = 1;; ++seed) {
    probe.Seed(seed);
    if (probe.IntBetween(0, 5) == row) return seed;
  }
}

// The target's turns: opening (0.5 s) ends with "False", closing (0.5 s) with "True".
std::shared_ptr<engine::anim::AnimatorController> TargetTurns() {
  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->defaultState = "Idle";
  auto state = [&](const char* name, const char* eventText) {
    engine::anim::AnimatorState made;
    made.name = name;
    made.length = 0.5f;
    if (eventText) {
      engine::anim::AnimationEvent event;
      event.time = 0.5f;
      event.functionName = Hit_Polygon::kControlEvent;
      event.stringParameter = eventText;
      made.events.push_back(event);
    }
    controller->states.push_back(made);
  };
  state("Idle", nullptr);
  state(Hit_Polygon::kOpenState, "False");
  state(Hit_Polygon::kCloseState, "True");
  return controller;
}

// The range: a target at z 10 (1 x 1) before a catcher at z 12 (20 x 20), the range's screens, the
// touch blocker, the rig with gun control, and a rifle whose magazine the test sets as it would
// fire. Bullets start at z 0 and fly along +z.
class RangeTest : public ::testing::Test {
 protected:
  RangeTest() : engine_(gameplay_testing::ShippedContent()) {
    engine::Time::setFixedDeltaTime(kFrame);
    shot_testing::LetBulletsThrough();
    SceneObject game = SceneObject::Create("Game");
    ui_ = game.AddComponent<Managers::UIManager>();
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"TopBar", "PolygonEnd", "PolygonSkullReward"});
    module_->InitializeModule();
    blocker_ = SceneObject::Create("Blocker");
    blocker_.SetActive(false);
    ui_->_screenBlocker = blocker_;
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    auto* levels = game.AddComponent<Managers::LevelManager>();
    auto* level = SceneObject::Create("Range").AddComponent<LevelBehaviour>();
    level->LevelType = Models::LevelTypes::Polygon;
    levels->CurrentLevel = level;

    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    rig.transform().setPosition({0, 0, -5});
    rig_ = rig.AddComponent<Controller::PlayerController>();
    rig_->isGunControl = true;
    rifle_ = SceneObject::Create("Rifle").AddComponent<Gun>();
    rifle_->Clip = 13;

    targets_ = TargetsManager::Instance();
    for (int row = 0; row < 5; ++row) {
      targets_->rewardImages.push_back("Range/Reward" + std::to_string(row));
      SceneObject effect = SceneObject::Create("Effect " + std::to_string(row));
      effect.setTag("RangeFX");
      targets_->FXList.push_back(effect);
    }

    SceneObject target = SceneObject::Create("Target");
    target.transform().setPosition({0, 0, 10});
    target.AddComponent<engine::physics::BoxShape>()->setSize({1, 1, 0.2f});
    animator_ = target.AddComponent<engine::anim::Animator>();
    animator_->setController(TargetTurns());
    target_ = target.AddComponent<Hit_Polygon>();
    reward_ = SceneObject::Create("Reward image").AddComponent<engine::ui::Image>();
    target_->RewardedImage = reward_;
    SceneObject catcher = SceneObject::Create("Catcher");
    catcher.transform().setPosition({0, 0, 12});
    catcher.AddComponent<engine::physics::BoxShape>()->setSize({20, 20, 0.2f});
    catcher.AddComponent<Hit_MissShot>();
    Run(kFrame);
  }

  // One round fired at x (0 meets the target and the catcher behind it, 3 only the catcher),
  // drawing `row` when it meets the target; the frames until the bullet has ended.
  void Fire(float x, int row = 0) {
    rifle_->Clip -= 1;
    engine::RandomNumbers::Get().Seed(SeedFor(row));
    SceneObject object = SceneObject::Create("Bullet");
    object.setLayer(shot_testing::kBulletLayer);
    object.transform().SetPositionAndRotation({x, 0, 0}, engine::Quaternion::LookRotation({0, 0, 1}));
    object.AddComponent<engine::physics::PhysicsBody>()->setUsesGravity(false);
    object.AddComponent<AsBullet>()->MuzzleVelocity = 790;
    for (int i = 0; i < 10 && object; ++i) engine_.RunFrame(kFrame);
    ASSERT_FALSE(object) << "the bullet ended";
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine_.RunFrame(kFrame);
  }

  ViewModels::TopBarViewModel& TopBar() { return *module_->Get<ViewModels::TopBarViewModel>(); }
  std::string HeadText() { return TopBar().View()->HeadDistanceIndicator()->text(); }
  engine::Color HeadColour() { return TopBar().View()->HeadDistanceIndicator()->color(); }
  int PolygonMoney() { return TopBar().Model->PolygonMoney.Value(); }
  bool EndPopupOpen() { return module_->Get<ViewModels::PolygonEndViewModel>()->View()->IsActive(); }
  bool SkullPopupOpen() { return module_->Get<ViewModels::PolygonSkullRewardViewModel>()->View()->IsActive(); }
  std::size_t Effects() const { return SceneObject::FindAllByTag("RangeFX").size() - 5; }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  SceneObject blocker_;
  Controller::PlayerController* rig_ = nullptr;
  Gun* rifle_ = nullptr;
  TargetsManager* targets_ = nullptr;
  engine::anim::Animator* animator_ = nullptr;
  Hit_Polygon* target_ = nullptr;
  engine::ui::Image* reward_ = nullptr;
};

// One visit of seven rounds: the skull with nothing won, four rows of 750 through the target and
// on into the catcher (hits, not misses), a miss, and the skull with coins won on the sixth round
// left, which ends the visit with the end popup once the skull popup is closed.
TEST_F(RangeTest, AVisitOfSevenRoundsEndsAtSixLeftWithTheCoinsWon) {
  // The skull with nothing won: no popup, the target closes and gives the rifle back.
  Fire(0, kSkull);
  EXPECT_TRUE(blocker_.activeSelf());
  EXPECT_FALSE(rig_->isGunControl);
  EXPECT_EQ(HeadText(), "SKULL");
  EXPECT_EQ(reward_->sprite(), "Range/Reward4");
  EXPECT_EQ(Effects(), 1u);
  Run(2.1);
  EXPECT_EQ(Effects(), 0u) << "the effect goes 2 s later";
  EXPECT_TRUE(TopBar().Model->HeadDistanceIndicatorVisible.Value());
  Run(0.6);  // the closing turn and its "True"
  EXPECT_FALSE(SkullPopupOpen());
  EXPECT_TRUE(rig_->isGunControl);
  EXPECT_FALSE(blocker_.activeSelf());
  EXPECT_EQ(targets_->caseCoin, 0);

  for (int hit = 1; hit <= 4; ++hit) {
    SCOPED_TRACE(hit);
    Fire(0, k750);
    EXPECT_EQ(targets_->caseCoin, 750 * hit) << "the catcher behind took nothing";
    EXPECT_EQ(HeadText(), "+750 COIN");
    EXPECT_FALSE(rig_->isGunControl);
    Run(2.1);
    EXPECT_EQ(PolygonMoney(), 750 * hit);
    Run(0.6);
    EXPECT_TRUE(rig_->isGunControl);
    EXPECT_FALSE(blocker_.activeSelf());
  }
  EXPECT_EQ(targets_->caseCoin, 3000);

  Fire(3);
  EXPECT_EQ(targets_->caseCoin, 2500);
  EXPECT_FALSE(rig_->isGunControl);
  Run(1.4);
  EXPECT_EQ(HeadText(), "-500 COIN");
  EXPECT_EQ(HeadColour(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(PolygonMoney(), 2500);
  EXPECT_TRUE(rig_->isGunControl) << "rounds are left";
  EXPECT_FALSE(EndPopupOpen());

  // The skull with coins won: its popup after 2 s of real time, also with the game stopped.
  Fire(0, kSkull);
  ASSERT_EQ(rifle_->Clip, 6);
  engine::Time::setTimeScale(0);
  Run(1.9);
  EXPECT_FALSE(SkullPopupOpen());
  EXPECT_TRUE(blocker_.activeSelf());
  Run(0.2);
  EXPECT_TRUE(SkullPopupOpen());
  EXPECT_FALSE(blocker_.activeSelf());
  engine::Time::setTimeScale(1);
  auto& skull = *module_->Get<ViewModels::PolygonSkullRewardViewModel>()->Model;
  ASSERT_TRUE(skull.closeAction);
  skull.closeAction();
  EXPECT_TRUE(blocker_.activeSelf());
  EXPECT_TRUE(TopBar().View()->PolyGonCase().activeSelf());
  Run(2.1);
  EXPECT_TRUE(EndPopupOpen()) << "six rounds left: the visit is over";
  EXPECT_EQ(module_->Get<ViewModels::PolygonEndViewModel>()->View()->PolyGonCaseCoinText()->text(), "2500");
  EXPECT_FALSE(blocker_.activeSelf());
  EXPECT_FALSE(TopBar().View()->PolyGonCase().activeSelf());
  Run(1);
  EXPECT_FALSE(rig_->isGunControl) << "no turn back, no control";
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName(Hit_Polygon::kOpenState));
}

// A miss takes 500 of the coins won (none below 0) and shows the red "-500 COIN"; with rounds left
// the rifle comes back, at six left the end popup opens instead.
TEST_F(RangeTest, AMissTakesFiveHundredAndEndsTheVisitAtSixRoundsLeft) {
  struct Case {
    int won, clipBefore, left;
    bool over;
  };
  for (const Case& c : {Case{300, 10, 0, false}, Case{1250, 7, 750, true}}) {
    SCOPED_TRACE(c.won);
    targets_->caseCoin = c.won;
    rifle_->Clip = c.clipBefore;
    rig_->isGunControl = true;
    Fire(3);
    EXPECT_EQ(targets_->caseCoin, c.left);
    EXPECT_FALSE(rig_->isGunControl);
    Run(0.7);
    EXPECT_NE(HeadText(), "-500 COIN") << "0.8 s later";
    Run(1.0);
    EXPECT_EQ(HeadText(), "-500 COIN");
    EXPECT_EQ(HeadColour(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(PolygonMoney(), c.left);
    EXPECT_EQ(EndPopupOpen(), c.over);
    EXPECT_EQ(rig_->isGunControl, !c.over);
    TopBar().View()->HeadDistanceIndicator()->setText("");
  }
}

// The target's animation events hand the rifle back: "True" gives control and lifts the blocker,
// "False" takes control and sends the rig to third person with the blocker kept, any other text
// takes control and lifts the blocker.
TEST_F(RangeTest, TheTargetsAnimationEventsHandTheRifleBack) {
  struct Case {
    const char* text;
    bool control, blocked, thirdPerson;
  };
  for (const Case& c : {Case{"True", true, false, false}, Case{"False", false, true, true}, Case{"Open", false, false, false}}) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    blocker_.SetActive(true);
    rig_->isGunControl = !c.control;
    target_->AnimShotControlEvent(c.text);
    Run(0.2);
    EXPECT_EQ(rig_->isGunControl, c.control);
    EXPECT_EQ(blocker_.activeSelf(), c.blocked);
    EXPECT_EQ(log.Contains("[PlayerController] back to third person"), c.thirdPerson);
  }
}

// A scene whose lists are shorter than the table: the row's image and effect are skipped with an
// Error each, and the row still pays.
TEST_F(RangeTest, ARowWithoutItsImageOrEffectIsAnErrorAndSkipped) {
  targets_->rewardImages.resize(3);
  targets_->FXList.resize(2);
  reward_->setSprite("Before");
  engine::LogCapture log;
  Fire(0, k1000);
  EXPECT_EQ(targets_->caseCoin, 1000);
  EXPECT_EQ(reward_->sprite(), "Before");
  EXPECT_EQ(Effects(), 0u) << "no effect made";
  EXPECT_EQ(log.messages(engine::LogType::Error).size(), 2u);
}

}  // namespace
