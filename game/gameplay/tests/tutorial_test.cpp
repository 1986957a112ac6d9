/*
 * Checks the scope tutorial in two settings: by itself on a small player rig, and created by the
 * tutorial manager when a level loads. On the rig a test sets touches, gun control and the enemy's
 * place, runs one frame, then compares the active hint and the click, aim and release events
 * counted in it. The tutorial ends through its completed flag or an enemy's death, and its object
 * must then be gone. The manager test reaches the live tutorial through the static
 * sniperTutorial() and completes it before the next load.
 */
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/aim/FPSController.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/tutorial/TutorialManager.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using engine::Touch;
using engine::TouchPhase;

constexpr double kFrame = 0.02;

// The player rig with its scope object (the aiming motor turning a pivot that looks down +z), an
// enemy tagged "Human" beside the pivot's ray, and the tutorial with its three hints; the step
// events it raises are counted per frame.
class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() : engine_(gameplay_testing::ShippedContent()) {
    // Frame and physics step are equally long, so each frame holds one step. The enemy death test
    // counts on that.
    engine::Time::setFixedDeltaTime(kFrame);
    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    player_ = rig.AddComponent<Controller::PlayerController>();
    SceneObject scope = SceneObject::Create("Scope");
    // The scope stays inactive until its motor knows the pivot it turns, so activation finds
    // FPSmain set.
    scope.SetActive(false);
    scope.transform().SetParent(rig.transform());
    player_->fpsModObject = scope;
    SceneObject pivot = SceneObject::Create("Pivot");
    pivot.transform().SetParent(scope.transform());
    scope.AddComponent<FPSController>()->FPSmain = pivot;
    scope.SetActive(true);
    enemy_ = SceneObject::Create("Enemy");
    enemy_.setTag("Human");
    // At 50 ahead and 30 to the side the enemy is clear of the aim ray. The hint test brings it
    // onto the ray by setting x to 0.
    enemy_.transform().setPosition({30, 0, 50});
    enemy_.AddComponent<engine::physics::BoxShape>();
    SceneObject wall = SceneObject::Create("Wall behind");  // not tagged: never an aim
    wall.transform().setPosition({0, 0, 90});
    wall.AddComponent<engine::physics::BoxShape>();

    SceneObject object = SceneObject::Create("Tutorial");
    // Inactive until the three hints are made and assigned, so the tutorial never wakes without
    // them.
    object.SetActive(false);
    for (SceneObject* hint : {&hold_, &look_, &release_}) {
      *hint = SceneObject::Create("Hint");
      // As children of the tutorial the hints are destroyed with it; the completion check relies
      // on this.
      hint->transform().SetParent(object.transform());
    }
    tutorial_ = object.AddComponent<SniperTutorialBehaviour>();
    tutorial_->holdAnimation = hold_;
    tutorial_->lookAroundAnimation = look_;
    tutorial_->releaseAnimation = release_;
    object.SetActive(true);
    tutorial_->Initialize();
    clicked_ = tutorial_->OnClickAction().Connect([this] { ++clicks_; });
    aimed_ = tutorial_->OnAimAction().Connect([this] { ++aims_; });
    released_ = tutorial_->OnReleaseAction().Connect([this] { ++releases_; });
  }

  // The hint shown: "none", "hold", "look" or "release"; "several" is a fault.
  std::string Shown() const {
    // Collects all active hints rather than stopping at the first, so that two shown at once come
    // out as "several" and fail the comparison.
    std::vector<std::string> shown;
    if (hold_.activeSelf()) shown.push_back("hold");
    if (look_.activeSelf()) shown.push_back("look");
    if (release_.activeSelf()) shown.push_back("release");
    return shown.empty() ? "none" : shown.size() == 1 ? shown.front() : "several";
  }

  // Declared before the engine, so saved state is fresh before the engine starts and is cleaned up
  // after it has gone.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  Controller::PlayerController* player_ = nullptr;
  SceneObject enemy_;
  SceneObject hold_, look_, release_;
  // A reference that tests false once the tutorial is destroyed. A plain pointer would dangle
  // there.
  engine::Ref<SniperTutorialBehaviour> tutorial_;
  engine::ScopedConnection clicked_, aimed_, released_;
  int clicks_ = 0, aims_ = 0, releases_ = 0;
};

TEST_F(TutorialTest, ItFindsTheRigAndTheScopesPivot) {
  EXPECT_EQ(SniperTutorialBehaviour::sniperTutorial(), tutorial_.get());
  EXPECT_EQ(tutorial_->playerController.get(), player_);
  ASSERT_TRUE(tutorial_->fpsController);
  // The tutorial must aim along the motor's pivot, not the scope object that carries the motor.
  EXPECT_EQ(tutorial_->fpsModeObj, tutorial_->fpsController->FPSmain.transform());
  EXPECT_EQ(Shown(), "none");
}

// The hints frame by frame; each row feeds the touches (none: leave them), gun control and where
// the enemy stands, then runs one frame.
TEST_F(TutorialTest, TheHintsFollowGunControlTheTouchAndTheAim) {
  // The rows form one sequence, each starting from the state the row before it left, so they
  // cannot be reordered or run alone.
  struct Frame {
    const char* name;
    bool gunControl;
    int touches;  // -1: leave them as they are
    TouchPhase phase;
    bool enemyOnRay;
    const char* shown;
    // Events expected in this frame alone. Each touch counts by itself, so two fingers on the
    // enemy give two clicks and two aims. A lifted finger still gives its click and one release
    // but no aim, even with the enemy on the ray.
    int clicks, aims, releases;
  };
  const Frame frames[] = {
      {"before gun control", false, 0, TouchPhase::Began, false, "none", 0, 0, 0},
      {"first gun control", true, 0, TouchPhase::Began, false, "hold", 0, 0, 0},
      {"holding off target", true, 1, TouchPhase::Began, false, "look", 1, 0, 0},
      {"moving onto an enemy in that frame", true, -1, TouchPhase::Stationary, true, "release", 1, 1, 0},
      {"two touches on the enemy", true, 2, TouchPhase::Moved, true, "release", 2, 2, 0},
      {"two touches off it", true, 2, TouchPhase::Moved, false, "look", 2, 0, 0},
      {"back to one touch, on the enemy", true, 1, TouchPhase::Moved, true, "release", 1, 1, 0},
      {"release", true, 1, TouchPhase::Ended, true, "look", 1, 0, 1},
      {"gun control lost", false, 0, TouchPhase::Began, false, "look", 0, 0, 0},
      {"gun control regained: the hold hint does not come back", true, 0, TouchPhase::Began, false, "look", 0, 0, 0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    player_->isGunControl = f.gunControl;
    enemy_.transform().setPosition({f.enemyOnRay ? 0.0f : 30.0f, 0, 50});
    // With -1 the touch of the row before stays down and the row's phase is not used. That row
    // still expects one click, from the finger being held.
    if (f.touches >= 0) {
      std::vector<Touch> touches;
      for (int finger = 0; finger < f.touches; ++finger) touches.push_back({finger, {540.0f + 100 * finger, 960}, {}, f.phase});
      engine_.input().SetTouches(touches);
    }
    engine::Input::setMultiTouchEnabled(true);  // the aiming motor turns it off when it starts
    // Reset before each frame, so the counts do not add up over the rows.
    clicks_ = aims_ = releases_ = 0;
    engine_.RunFrame(kFrame);
    EXPECT_EQ(Shown(), f.shown);
    EXPECT_EQ(clicks_, f.clicks);
    EXPECT_EQ(aims_, f.aims);
    EXPECT_EQ(releases_, f.releases);
  }
  // Fatal, because the tutorial is used directly below.
  ASSERT_TRUE(tutorial_);

  // Completion: gone at the end of that frame, its hints with it; the rig goes on without it.
  tutorial_->tutorialCompleted = true;
  engine_.input().SetTouches({{0, {540, 960}, {}, TouchPhase::Ended}});
  releases_ = clicks_ = 0;
  engine_.RunFrame(kFrame);
  EXPECT_EQ(releases_, 1);
  EXPECT_EQ(clicks_, 0) << "a completed tutorial's release brings no hint back";
  EXPECT_FALSE(tutorial_);
  EXPECT_EQ(SniperTutorialBehaviour::sniperTutorial(), nullptr);
  EXPECT_FALSE(hold_);
  // Five more frames without a tutorial, to see that the rig does not depend on it and keeps gun
  // control.
  engine_.RunFor(0.1, kFrame);
  EXPECT_TRUE(player_->isGunControl);
}

TEST_F(TutorialTest, AnyEnemysDeathEndsItInTheNextFrameWithoutAShot) {
  EnemyManager* enemies = EnemyManager::Instance();
  std::vector<DamageManager*> bodies;
  for (const char* name : {"First", "Second"}) {
    SceneObject body = SceneObject::Create(name);
    auto* damage = body.AddComponent<DamageManager>();
    // Less than the 50 damage dealt below, so one call kills.
    damage->hp = 10;
    enemies->enemyList.push_back(body);
    bodies.push_back(damage);
  }
  // One frame lets the new bodies start before they are damaged.
  engine_.RunFrame(kFrame);
  bodies[0]->ApplyDamage(50, {}, {}, 1);
  engine_.RunFrame(kFrame);  // dies at this frame's physics step; the tutorial sees it in the frame
  EXPECT_FALSE(tutorial_);
  // The fixture's own enemy was never put in the list, so of the two bodies one is left.
  EXPECT_EQ(enemies->enemyList.size(), 1u);
  bodies[1]->ApplyDamage(50, {}, {}, 1);  // a later death finds no tutorial
  engine_.RunFrame(kFrame);
  EXPECT_TRUE(enemies->enemyList.empty());
}

// The tutorial manager over the level road: the shipped first level loaded behind the fade, with
// a tutorial registered for level 0 only.
TEST(TutorialManagerTest, OnlyALevelWithAnEntryGetsItsTutorialUnderTheInGamePanel) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::Engine engine(gameplay_testing::ShippedContent());
  engine::LogCapture log;
  SceneObject game = SceneObject::Create("Game");
  auto* ui = game.AddComponent<Managers::UIManager>();
  game.AddComponent<UIModule>();
  auto* fade = SceneObject::Create("Fade").AddComponent<engine::ui::WidgetGroup>();
  fade->setAlpha(0);
  ui->_fade = fade;
  // The panel that a created tutorial must be placed under. It is set before the UI is initialized
  // and before a level loads.
  ui->InGamePanel = SceneObject::Create("InGamePanel").AddComponent<engine::ui::RectTransform>();
  ui->InitializeUi();
  auto* levels = game.AddComponent<Managers::LevelManager>();
  // Both lists hold the same single level, so levels 0 and 1 differ only in whether the manager
  // has a tutorial for them.
  levels->levelNameList = {"Level_1"};
  levels->loopedLevelNameList = {"Level_1"};
  auto* manager = game.AddComponent<Managers::TutorialManager>();
  auto made = engine::ObjectFile::Read(
      nlohmann::json{{"objects", {{{"name", "Scope tutorial"}, {"components", {{{"type", "SniperTutorialBehaviour"}}}}}}}}, "Tutorial");
  ASSERT_TRUE(made);
  // The key is the level's index, so level 1 finds no entry.
  manager->tutorials[0] = engine::AssetRef<engine::ObjectFile>(made);
  manager->Initialize();

  struct Case {
    const char* name;
    int level;
    bool retry;
    bool created;
  };
  // The cases run in order on one scene. The retry needs the tutorial that the first case made,
  // and the last case must leave none behind.
  const Case cases[] = {
      {"the first level", 0, false, true},
      {"a retry: the old one ends, the reloaded level makes a new one", 0, true, true},
      {"a level without an entry", 1, false, false},
  };
  engine::Ref<SniperTutorialBehaviour> previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Models::PlayerData::SetLastPlayedLevel(c.level);
    // Completed before the load, so that the old tutorial removes itself and whatever is found
    // afterwards was made by this load.
    if (SniperTutorialBehaviour* live = SniperTutorialBehaviour::sniperTutorial()) live->tutorialCompleted = true;
    levels->LoadLevel(c.retry);
    // Two seconds, 100 frames, leave time for the fade, the loading of the level and the removal
    // of the old tutorial.
    engine.RunFor(2, kFrame);
    // In the first round there is no previous tutorial and this holds by itself. From the second
    // on it shows that the old object is gone.
    EXPECT_FALSE(previous) << "the completed tutorial removed itself";
    SniperTutorialBehaviour* tutorial = SniperTutorialBehaviour::sniperTutorial();
    ASSERT_EQ(tutorial != nullptr, c.created);
    if (tutorial) {
      EXPECT_EQ(tutorial->transform().parent(), ui->InGamePanel->transform());
      // The flag set on the old tutorial must not carry over: a retry starts from the beginning.
      EXPECT_FALSE(tutorial->tutorialCompleted);
    }
    previous = tutorial;
  }
}

}  // namespace
