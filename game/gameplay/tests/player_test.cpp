/*
 * Tests how the player's rig switches between body and scope, how a level's path gets its covers,
 * and how the rig walks from cover to cover until the level is won or lost. One fixture builds a
 * bare rig, screen manager and level; a second extends it with floor, navigation, camera and enemy
 * groups, so that the rig can really walk. Tests typically build a path, let ManageWaypoint place
 * covers and bind their events to the mover, then run fixed frames and check components and log
 * lines. Templates must be set before the path is managed, and waits pass only while frames run.
 */
#include "game/gameplay/player/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/allies/AllyControl.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/EndOfLine.h"
#include "game/gameplay/player/WPBehaviour.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/screens/UIManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/audio/Sound.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameStage.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;

// Seconds of game time per frame. The waits in the tests are counted in it: 0.3 s is 15 frames and
// 1.1 s is 55, so a check placed 0.1 s before or after a wait has about five frames of slack.
constexpr double kFrame = 0.02;

// The player rig with its waypoint mover, scope object, body and the screen manager's crosshair,
// and a level of our own.
class PlayerTest : public ::testing::Test {
 protected:
  // Leaves the rig in third person: scope and crosshair are hidden, while the body stays active.
  // The level is created but not yet made current; a test that needs a current level adds a
  // LevelManager and sets CurrentLevel itself.
  PlayerTest() : engine_(gameplay_testing::ShippedContent()) {
    ui_ = SceneObject::Create("Game").AddComponent<Managers::UIManager>();
    ui_->crossHair = SceneObject::Create("CrossHair");
    ui_->crossHair.SetActive(false);
    rig_ = SceneObject::Create("Player");
    rig_.setTag("Player");
    mover_ = rig_.AddComponent<engine::nav::WaypointMover>();
    player_ = rig_.AddComponent<Controller::PlayerController>();
    player_->fpsModObject = SceneObject::Create("Scope");
    player_->fpsModObject.transform().SetParent(rig_.transform());
    player_->fpsModObject.SetActive(false);
    player_->tpsCharacter = SceneObject::Create("Body");
    player_->tpsCharacter.transform().SetParent(rig_.transform());
    level_ = SceneObject::Create("Level_3").AddComponent<LevelBehaviour>();
  }

  // A path of `waypoints` points under the level and `templates` cover templates, each cover's
  // event calling "CoverInitiate" on itself.
  Controller::WPController* MakePath(int waypoints, int templates) {
    // Points stand 10 m apart, at z = 0, 10, 20 and so on. The path and its set-up component share
    // one object, which is how a test can find the path again from the returned pointer. Nothing
    // is placed or bound yet: the caller still has to run ManageWaypoint or LevelInitiate.
    SceneObject pathObject = SceneObject::Create("Path");
    pathObject.transform().SetParent(level_->transform());
    auto* path = pathObject.AddComponent<engine::nav::WaypointPath>();
    std::vector<engine::Transform> points;
    for (int i = 0; i < waypoints; ++i) {
      SceneObject point = SceneObject::Create("Waypoint " + std::to_string(i));
      point.transform().SetParent(pathObject.transform());
      point.transform().setPosition({0, 0, float(10 * i)});
      points.push_back(point.transform());
    }
    path->setWaypoints(points);
    auto* setUp = pathObject.AddComponent<Controller::WPController>();
    auto cover = [&](const std::string& name) {
      SceneObject object = SceneObject::Create(name);
      object.transform().SetParent(level_->transform());
      auto* made = object.AddComponent<Controller::Cover>();
      // One metre ahead on z. The placed copy is expected to have exactly this as its local
      // position under its waypoint.
      made->coverOffset = {0, 0, 1};
      // The call targets the template's own object. A copy has to call itself instead, or the
      // cover that answers an arrival would be the template and not the one at the waypoint; the
      // path set-up test compares the targets for this reason.
      made->eventCover.AddCall(object, "CoverInitiate");
      return made;
    };
    for (int i = 0; i < templates; ++i) setUp->CoverTemplateList.emplace_back(cover("Cover " + std::to_string(i)));
    // The dummy stays out of CoverTemplateList, so it is never counted among the templates left
    // over. It serves the last waypoint, and the other waypoints too when the list is empty.
    setUp->dummyCoverTemplate = cover("Dummy cover");
    return setUp;
  }

  // Members are built from top to bottom and destroyed in reverse, so the fresh state is in place
  // before the engine starts and outlasts it, and the log capture ends before the engine does.
  // Keep this order. The pointers below own nothing: after a test destroys the level's object,
  // level_ has to be given a new one before it is used again.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  engine::LogCapture log_;
  Managers::UIManager* ui_ = nullptr;
  SceneObject rig_;
  engine::nav::WaypointMover* mover_ = nullptr;
  Controller::PlayerController* player_ = nullptr;
  LevelBehaviour* level_ = nullptr;
};

TEST_F(PlayerTest, TheRigIsThePlayerUntilItIsDestroyed) {
  EXPECT_EQ(Controller::PlayerController::player.get(), player_);
  SceneObject::Destroy(rig_);
  // The reference is read after one more frame, which gives the destruction time to take effect.
  engine_.RunFrame(kFrame);
  EXPECT_FALSE(Controller::PlayerController::player);
}

// Each view switch from the scope up, with gun control: right after it starts and after its wait.
TEST_F(PlayerTest, TheViewSwitchesShowTheScopeOrTheBodyAfterTheirWait) {
  // What a view switch changes, in the order the case table writes it: gun control, scope, body,
  // crosshair.
  struct View {
    bool gunControl, scope, body, crosshair;
  };
  struct Case {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. It therefore takes the
    // rig as its argument instead of reaching for the fixture's player_.
    engine::Routine (*start)(Controller::PlayerController*);
    bool range;
    View atOnce, afterWait;
  };
  using Rig = Controller::PlayerController;
  // All four end with the scope down and the body shown; they differ in the rest. OpenTps drops
  // gun control at once, except on the range, where it stays through the wait and after it.
  // DeadTps is the one that leaves the crosshair on, and bonusShowTps keeps gun control until its
  // wait is over.
  const Case cases[] = {
      {"back to third person", [](Rig* rig) { return rig->OpenTps(1); }, false, {false, true, false, true},
       {false, false, true, false}},
      {"back to third person on the range", [](Rig* rig) { return rig->OpenTps(1); }, true, {true, true, false, true},
       {true, false, true, false}},
      {"third person after a defeat", [](Rig* rig) { return rig->DeadTps(1); }, false, {false, true, false, true},
       {false, false, true, true}},
      {"third person after a bonus", [](Rig* rig) { return rig->bonusShowTps(1); }, false, {true, true, false, true},
       {false, false, true, false}},
  };
  // Makes level_ the current level; the cases switch its type between City and Polygon, the latter
  // being the range.
  auto* levels = SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();
  levels->CurrentLevel = level_;
  auto view = [&] {
    return View{player_->isGunControl, player_->fpsModObject.activeSelf(), player_->tpsCharacter.activeSelf(),
                ui_->crossHair.activeSelf()};
  };
  auto expect = [](const View& seen, const View& expected) {
    EXPECT_EQ(seen.gunControl, expected.gunControl);
    EXPECT_EQ(seen.scope, expected.scope);
    EXPECT_EQ(seen.body, expected.body);
    EXPECT_EQ(seen.crosshair, expected.crosshair);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_->LevelType = c.range ? Models::LevelTypes::Polygon : Models::LevelTypes::City;
    // A case has to start from the scope up, with the body hidden and the crosshair on, whatever
    // the case before it left behind. The three assertions stop the test if that start is not
    // reached, since the comparisons would then mean nothing.
    player_->isGunControl = true;
    player_->StartRoutine(player_->FPSOpen());
    engine_.RunFor(0.3, kFrame);
    ASSERT_TRUE(player_->fpsModObject.activeSelf());
    ASSERT_FALSE(player_->tpsCharacter.activeSelf());
    ASSERT_TRUE(ui_->crossHair.activeSelf());

    // No frame is run between starting the routine and the first comparison, so the "at once"
    // values must come from the part of the routine before its first wait.
    player_->StartRoutine(c.start(player_));
    {
      SCOPED_TRACE("at once");
      expect(view(), c.atOnce);
    }
    // The routines were given a wait of 1 s, so 1.1 s takes them just past it.
    engine_.RunFor(1.1, kFrame);
    {
      SCOPED_TRACE("after the wait");
      expect(view(), c.afterWait);
    }
  }
}

TEST_F(PlayerTest, ThePathSetUpPlacesACoverAtEveryWaypointAndBindsTheMoversEvents) {
  struct Case {
    const char* name;
    int waypoints, templates;
    std::size_t templatesLeft;
    bool templatesRanOut;
  };
  // Templates are used up by all waypoints but the last, and the list is refilled when empty. With
  // 4 waypoints and 5 templates, three are taken and 2 stay. With 6 and 3, waypoints 0 to 2 empty
  // the list, waypoint 3 logs the shortage and refills it, and waypoints 3 and 4 take two, leaving
  // 1. With no templates at all there is nothing to run out of, so no shortage is logged.
  const Case cases[] = {
      {"4 waypoints, 5 templates", 4, 5, 2, false},
      {"6 waypoints, 3 templates: they serve again", 6, 3, 1, true},
      {"1 waypoint: the dummy only", 1, 2, 2, false},
      {"no templates: the dummy everywhere", 3, 0, 0, false},
      {"no waypoints", 0, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the constructor's level in the first round and the destroyed one in later rounds.
    // The name stays Level_3 because the expected log line contains it.
    level_ = SceneObject::Create("Level_3").AddComponent<LevelBehaviour>();
    Controller::WPController* setUp = MakePath(c.waypoints, c.templates);
    // The mover belongs to the rig and outlives the case, so it is restarted before a new path is
    // bound; the loop below accepts exactly one call per waypoint.
    mover_->RestartWaypoint();
    log_.Clear();

    setUp->ManageWaypoint();

    ASSERT_EQ(setUp->coverIniList.size(), std::size_t(c.waypoints));
    EXPECT_EQ(setUp->coverTempList.size(), c.templatesLeft);
    EXPECT_EQ(log_.ContainsFragment("[WPBehaviour] Level_3: no cover template left for waypoint 3"), c.templatesRanOut);
    // Names of the covers placed before the templates ran out. Only their being distinct is
    // checked, not their order, so the set-up may draw templates in any order. From waypoint
    // number `templates` on, repeats are allowed.
    std::set<std::string> firstPlaced;
    for (int i = 0; i < c.waypoints; ++i) {
      SCOPED_TRACE("waypoint " + std::to_string(i));
      CoverBehaviour* cover = setUp->coverIniList[std::size_t(i)].get();
      ASSERT_TRUE(cover);
      EXPECT_EQ(cover->transform().parent(), setUp->waypointList[std::size_t(i)]);
      EXPECT_EQ(cover->transform().localPosition(), engine::Vector3(0, 0, 1));
      const std::string name = cover->name();
      // With one waypoint, index 0 is already the last, so it gets the dummy although two
      // templates are there.
      if (i == c.waypoints - 1 || c.templates == 0) {
        EXPECT_EQ(name, "Dummy cover");
      } else {
        EXPECT_NE(name, "Dummy cover");
        if (i < c.templates) {
          EXPECT_TRUE(firstPlaced.insert(name).second) << name << " twice before the templates ran out";
        }
      }
      // These two assertions guard the indexing in the next check: the event must exist and hold a
      // single call.
      ASSERT_GT(mover_->events().size(), std::size_t(i));
      ASSERT_EQ(mover_->events()[std::size_t(i)].calls().size(), 1u);
      EXPECT_EQ(mover_->events()[std::size_t(i)].calls()[0].target, cover->sceneObject()) << "the copy's own event";
    }
    EXPECT_EQ(mover_->path(), setUp->FindComponent<engine::nav::WaypointPath>());
    EXPECT_EQ(level_->playerWaypoint.get(), nullptr) << "only the level's initiation keeps it";
    // The path, waypoints and templates all hang under the level, so destroying it clears the
    // whole case. The frame lets that finish before the next level with the same name is created.
    SceneObject::Destroy(level_->sceneObject());
    engine_.RunFrame(kFrame);
  }
}

TEST_F(PlayerTest, TheLevelSetsUpItsPathAndDisposingItRestartsTheRigsMover) {
  Controller::WPController* setUp = MakePath(3, 3);
  auto* levels = SceneObject::Create("Levels").AddComponent<Managers::LevelManager>();
  levels->CurrentLevel = level_;
  // LevelInitiate is given no path: it has to come upon the one under the level by itself. Unlike
  // a direct ManageWaypoint call, it also keeps the set-up component in playerWaypoint.
  level_->LevelInitiate();
  EXPECT_EQ(level_->playerWaypoint.get(), setUp);
  EXPECT_EQ(mover_->events().size(), 3u);
  ASSERT_TRUE(mover_->path());

  // Disposal goes through the manager, which acts on CurrentLevel; that is why the level was made
  // current above. A mover still holding the old path or its events would carry them into the next
  // level.
  levels->DisposeLevel();
  EXPECT_FALSE(mover_->path());
  EXPECT_TRUE(mover_->events().empty());
  EXPECT_EQ(mover_->currentPoint(), 0);
}

TEST_F(PlayerTest, TheRangesFirstVisitHoldsTheGunForFourSecondsWithTheRangeCamera) {
  SceneObject followObject = SceneObject::Create("TpsCam");
  auto* follow = followObject.AddComponent<Miscellaneous::Camera::CameraFollow>();
  follow->setEnabled(false);
  player_->isGunControl = true;
  // Makes the next initiation a first visit. The flag is not touched again in this test, so the
  // second LevelPolygonInitiate counts as a later visit only because the first one recorded
  // itself.
  Models::PlayerData::SetDidPolygonOpen(false);

  level_->LevelPolygonInitiate();
  EXPECT_FALSE(player_->isGunControl);
  EXPECT_EQ(follow->Offset, engine::Vector3(-1.12f, -0.66f, 0.14f));
  // 3.9 s is just short of the four-second hold, and the 0.2 s that follow bring the total to 4.1
  // s, just past it. The follow camera, switched off above, must be on again by then.
  engine_.RunFor(3.9, kFrame);
  EXPECT_FALSE(player_->isGunControl);
  engine_.RunFor(0.2, kFrame);
  EXPECT_TRUE(player_->isGunControl);
  EXPECT_TRUE(follow->enabled());

  // A later visit leaves the gun control as it is.
  follow->Offset = {};
  level_->LevelPolygonInitiate();
  EXPECT_TRUE(player_->isGunControl);
  EXPECT_EQ(follow->Offset, engine::Vector3(-1.12f, -0.66f, 0.14f));
}

// The rig on a flat, walkable level: a 20 x 60 floor with its navigation surface, the rig walking
// on a navigation agent with a kinematic capsule (for triggers), an animation switcher, footsteps,
// the follow camera, a rifle, the top bar, and an enemy root of two wave groups ahead.
class CoverTest : public PlayerTest {
 protected:
  // The base constructor has already run, so ui_, rig_ and level_ exist. The screen and the fade
  // are set before InitializeUi, and levels_ before FillLevel, which writes through it. The
  // closing frame gives the new components one update before a test body begins.
  CoverTest() {
    // Gives the physics step the same length as a frame, so triggers are tested in pace with the
    // rig's movement.
    engine::Time::setFixedDeltaTime(kFrame);
    SceneObject game = ui_->sceneObject();
    module_ = game.AddComponent<UIModule>();
    gameplay_testing::AddShippedScreens(*module_, {"TopBar"});
    auto* fade = SceneObject::Create("Fade").AddComponent<engine::ui::WidgetGroup>();
    fade->setAlpha(0);
    ui_->_fade = fade;
    ui_->InitializeUi();
    levels_ = game.AddComponent<Managers::LevelManager>();
    manager_ = EnemyManager::Instance();
    FillLevel();

    // A stopping distance, so that the agent brakes into each cover rather than sliding past it.
    rig_.AddComponent<engine::nav::NavigationAgent>()->setStoppingDistance(0.05f);
    // Kinematic, so that the navigation agent or a test moves the rig and physics forces do not,
    // while trigger contacts still count.
    rig_.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
    rig_.AddComponent<engine::physics::CapsuleShape>()->setCenter({0, 1, 0});
    animation_ = gameplay_testing::AddAnimatedStates(rig_, {"Stop", "Run", "StopCrawlCover"});
    player_->_animationController = animation_;
    footsteps_ = rig_.AddComponent<engine::audio::SoundSource>();
    footsteps_->setClip(std::make_shared<engine::audio::SoundClip>(1.0f, "Footsteps"));
    // A looping sound goes on playing past the clip's one second until it is stopped. Tests that
    // check isPlaying therefore stop it by hand between their cases.
    footsteps_->setLoop(true);
    follow_ = SceneObject::Create("TpsCam").AddComponent<Miscellaneous::Camera::CameraFollow>();
    player_->TpsCam = follow_->sceneObject();
    player_->fpsModObject.AddComponent<GunHanddle>();
    rifle_ = SceneObject::Create("Rifle").AddComponent<Gun>();
    engine_.RunFrame(kFrame);
  }

  // level_ as the current level, its outcomes recorded, with the floor, its navigation surface and
  // the enemy root of two groups, 8 m left and right 45 m ahead.
  void FillLevel() {
    // Also used to refill a new level halfway through a test: it empties outcomes_ and groups_ and
    // points ended_ at the new level's signal, so results and groups of the old level do not leak
    // into the new run. level_ must be set before the call.
    levels_->CurrentLevel = level_;
    outcomes_.clear();
    ended_ = level_->Completed().Connect([this](bool success) { outcomes_.push_back(success); });
    SceneObject floor = SceneObject::Create("Floor");
    floor.transform().SetParent(level_->transform());
    // The box is 1 m thick and centred at y = -0.5, so its top lies at y = 0, where the rig walks.
    // Centred at z = 20 with a length of 60, it reaches from z = -10 to 50 and so carries the
    // enemy groups at 45 too.
    floor.transform().setPosition({0, -0.5f, 20});
    floor.AddComponent<engine::physics::BoxShape>()->setSize({20, 1, 60});
    level_->navMeshSurfaces = level_->sceneObject().AddComponent<engine::nav::NavigationSurface>();
    SceneObject enemies = SceneObject::Create("Enemies");
    enemies.SetActive(false);  // its groups are set before it is created, as a level file does
    enemies.transform().SetParent(level_->transform());
    groups_.clear();
    // Both sides lie within the floor's half width of 10. The left group goes in first, so
    // groups_[0] is the one the rig should face for the first wave.
    for (float side : {-8.0f, 8.0f}) {
      SceneObject group = SceneObject::Create(side < 0 ? "First" : "Second");
      group.transform().SetParent(enemies.transform());
      group.transform().setPosition({side, 0, 45});
      groups_.push_back(group);
    }
    enemies.AddComponent<Controller::EnemyController>()->enemyPosList = groups_;
    enemies.SetActive(true);
  }

  // A cover template under the level whose event calls its own CoverInitiate.
  Controller::Cover* CoverTemplate(const std::string& name, float pauseTime, engine::Vector3 camPos) {
    SceneObject object = SceneObject::Create(name);
    object.transform().SetParent(level_->transform());
    auto* cover = object.AddComponent<Controller::Cover>();
    cover->pauseTime = pauseTime;
    cover->camPos = camPos;
    cover->stopAnim = "Stop";
    cover->runAnim = "Run";
    // Arriving at such a cover gives the rig gun control, which tests use as the sign that it has
    // arrived.
    cover->isControl = true;
    // The wait between the order to leave and the run itself; arrival copies it to the player's
    // mForwardpauseTime. Zero means leaving without delay.
    cover->smoothTime = 0.5f;
    cover->fpsCamAlignPos = {0, 1.5f, 0};
    cover->eventCover.AddCall(object, "CoverInitiate");
    return cover;
  }

  // A path of waypoints at z = 5, 15, 25, ... whose covers are all `cover`'s kind; the last
  // waypoint gets the dummy, another copy of it.
  Controller::WPController* PathOf(int waypoints, float pauseTime, engine::Vector3 camPos) {
    // For three waypoints this gives z = 5, 15 and 25 and two templates, one for each waypoint
    // before the last, so no template has to serve twice. Covers are placed only when the caller
    // runs ManageWaypoint; until then the templates can still be changed.
    SceneObject pathObject = SceneObject::Create("Path");
    pathObject.transform().SetParent(level_->transform());
    std::vector<engine::Transform> points;
    for (int i = 0; i < waypoints; ++i) {
      SceneObject point = SceneObject::Create("Waypoint " + std::to_string(i));
      point.transform().SetParent(pathObject.transform());
      point.transform().setPosition({0, 0, 5.0f + 10.0f * float(i)});
      points.push_back(point.transform());
    }
    pathObject.AddComponent<engine::nav::WaypointPath>()->setWaypoints(points);
    auto* setUp = pathObject.AddComponent<Controller::WPController>();
    for (int i = 0; i + 1 < waypoints; ++i) {
      setUp->CoverTemplateList.emplace_back(CoverTemplate("Cover " + std::to_string(i), pauseTime, camPos));
    }
    setUp->dummyCoverTemplate = CoverTemplate("Dummy cover", pauseTime, camPos);
    return setUp;
  }

  // A trigger box across the floor under the level, 2 high and `depth` deep, centred at z.
  SceneObject AddTrigger(const std::string& name, float z, float depth) {
    // The box stands on the floor, from y = 0 to 2, and reaches 3 m to either side, so a walker at
    // x = 1 or 2 still goes through it. As a child of the level it disappears together with it.
    SceneObject object = SceneObject::Create(name);
    object.transform().SetParent(level_->transform());
    object.transform().setPosition({0, 1, z});
    auto* box = object.AddComponent<engine::physics::BoxShape>();
    box->setSize({6, 2, depth});
    box->setTrigger(true);
    return object;
  }

  // Frames until `done` holds, at most `seconds` of game time; whether it came.
  template <class F>
  bool RunUntil(F done, double seconds) {
    // The condition is tested before each frame, so one that already holds returns true without
    // any time passing. The last test after the loop counts the final frame as well.
    for (double run = 0; run < seconds; run += kFrame) {
      if (done()) return true;
      engine_.RunFrame(kFrame);
    }
    return done();
  }

  // A press of the first touch at `at`, held for one frame and released in the next.
  void Press(engine::Vector2 at) {
    // Takes two frames in all. The touches are emptied afterwards, so that the frames a test runs
    // next do not begin with the ended one still set.
    engine_.input().SetTouches({engine::Touch{0, at, {}, engine::TouchPhase::Began}});
    engine_.RunFrame(kFrame);
    engine_.input().SetTouches({engine::Touch{0, at, {}, engine::TouchPhase::Ended}});
    engine_.RunFrame(kFrame);
    engine_.input().SetTouches({});
  }

  // The rig's own lines, without its tag.
  std::vector<std::string> RigLines() const {
    // Keeps the order of logging and drops the lines of other components: "[PlayerController]
    // scope up" becomes "scope up". This lets a test compare the rig's whole course with one list.
    std::vector<std::string> lines;
    const std::string tag = "[PlayerController] ";
    for (const std::string& message : log_.messages()) {
      if (message.starts_with(tag)) lines.push_back(message.substr(tag.size()));
    }
    return lines;
  }

  // Kills every listed enemy; gives how many there were.
  std::size_t KillTheWave() {
    // Works on a copy, because a death may change the manager's list during the loop, and the copy
    // still knows the count afterwards. Listed enemies need a DamageManager, as the result of the
    // search is used unchecked. The 100 damage is far above the 30 hp of the grunts used here.
    std::vector<SceneObject> listed = manager_->enemyList;
    for (SceneObject enemy : listed) enemy.FindComponent<DamageManager>()->ApplyDamage(100, {}, enemy, 40);
    engine_.RunFor(0.1, kFrame);
    return listed.size();
  }

  engine::Vector3 RigAt() const { return rig_.transform().position(); }

  UIModule* module_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  Controller::AnimationController* animation_ = nullptr;
  engine::audio::SoundSource* footsteps_ = nullptr;
  Miscellaneous::Camera::CameraFollow* follow_ = nullptr;
  Gun* rifle_ = nullptr;
  std::vector<SceneObject> groups_;
  EnemyManager* manager_ = nullptr;
  std::vector<bool> outcomes_;
  // Declared after outcomes_ and therefore destroyed before it, so the handler, which writes to
  // that vector, does not outlive it through this connection.
  engine::ScopedConnection ended_;
};

TEST_F(CoverTest, ArrivingAtACoverStopsOrPausesTheRigAndSetsTheFollowCamera) {
  struct Case {
    const char* name;
    float pauseTime;
    engine::Vector3 camPos;
    float smoothTime;
    bool walksOnAfterThePause;
  };
  // The first case holds the rig for good and leaves saveCamPos alone, since its camera offset is
  // zero. The second stores its offset there and lets the rig go by itself after 2 s.
  const Case cases[] = {
      {"pause 0, no camera offset: stops until told", 0, {}, 0.5f, false},
      {"pause 2 with a camera offset: stands 2 s, then walks on slowly", 2, {0.3f, 1.2f, -2}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig_.transform().setPosition({0, 0, 0});
    // Marker values that no cover here writes. For the zero offset, Offset must change from 9s to
    // 0s while saveCamPos keeps its 7s, which shows that the two follow different rules.
    player_->saveCamPos = {7, 7, 7};
    follow_->Offset = {9, 9, 9};
    player_->isGunControl = false;
    Controller::WPController* setUp = PathOf(3, c.pauseTime, c.camPos);
    // Has to come before ManageWaypoint, which makes the copies the rig will meet. The dummy keeps
    // its 0.5 s, which does not matter because the test leaves from the first cover.
    for (const engine::Ref<CoverBehaviour>& cover : setUp->CoverTemplateList) cover->smoothTime = c.smoothTime;
    mover_->RestartWaypoint();
    setUp->ManageWaypoint();
    // The mover counts on to point 1 when it reaches waypoint 0, so this is the moment of arrival,
    // and the log line below names waypoint 0.
    ASSERT_TRUE(RunUntil([&] { return mover_->currentPoint() == 1; }, 10)) << "never reached the first cover";

    EXPECT_LT(engine::Vector3::Distance(RigAt(), {0, 0, 5}), 0.3f);
    EXPECT_TRUE(player_->isGunControl);
    EXPECT_TRUE(player_->lookControl);
    EXPECT_EQ(gameplay_testing::PlayedState(*animation_), "Stop");
    EXPECT_EQ(player_->currentRunAnim, "Run");
    EXPECT_EQ(player_->mForwardpauseTime, c.smoothTime);
    EXPECT_LT(engine::Vector3::Distance(player_->fpsModObject.transform().position(), RigAt() + engine::Vector3(0, 1.5f, 0)),
              0.02f);
    EXPECT_EQ(follow_->Offset, c.camPos);
    EXPECT_EQ(player_->saveCamPos, c.walksOnAfterThePause ? c.camPos : engine::Vector3(7, 7, 7));
    EXPECT_EQ(player_->lookTarget, groups_[0].transform());
    EXPECT_TRUE(log_.Contains("[PlayerController] at the cover of waypoint 0"));

    const engine::Vector3 atCover = RigAt();
    // 1.8 s is still within the 2 s pause. After 1.2 s more, 3 s have passed, of which about one
    // was walked at speed 1, hence a distance between 0.3 and 1.3 m. The stopping cover must show
    // no movement at either point.
    engine_.RunFor(1.8, kFrame);
    EXPECT_LT(engine::Vector3::Distance(RigAt(), atCover), 0.05f) << "still at the cover";
    engine_.RunFor(1.2, kFrame);
    const float walked = engine::Vector3::Distance(RigAt(), atCover);
    if (c.walksOnAfterThePause) {
      EXPECT_GT(walked, 0.3f);
      EXPECT_LT(walked, 1.3f) << "at speed 1";
      EXPECT_EQ(mover_->speed(), 1.0f);
    } else {
      EXPECT_LT(walked, 0.05f);
    }

    // Leaving: the cover's wait (none for a smooth time of 0), then the run at speed 6.
    player_->MoveForwardFront();
    EXPECT_EQ(gameplay_testing::PlayedState(*animation_), "Run");
    EXPECT_FALSE(player_->isGunControl);
    EXPECT_TRUE(footsteps_->isPlaying());
    const engine::Vector3 leaving = RigAt();
    engine_.RunFor(0.4, kFrame);
    // One comparison for both cases: 0.4 s lies within the 0.5 s wait, so that rig must not have
    // moved, while the rig without a wait must already be under way. By 1 s both are running.
    EXPECT_EQ(engine::Vector3::Distance(RigAt(), leaving) > 0.2f, c.smoothTime == 0) << "only without a wait";
    engine_.RunFor(0.6, kFrame);
    EXPECT_GT(engine::Vector3::Distance(RigAt(), leaving), 0.5f) << "on its way";
    EXPECT_EQ(mover_->speed(), 6.0f);
    footsteps_->Stop();
    // Takes the path, its waypoints and the covers placed on them. The templates hang under the
    // level and stay, but the next case's PathOf makes its own.
    SceneObject::Destroy(setUp->sceneObject());
    engine_.RunFrame(kFrame);
  }
}

TEST_F(CoverTest, AClearedWaveSendsTheRigOnAfterItsWaitOrEndsTheLevel) {
  struct Case {
    const char* name;
    Models::LevelTypes type;
    bool bonus, rangeVisited;
    int clip, ammoIn, wavesLeft;
    engine::Vector3 offset;  // the follow camera's during the wait
    bool gunControlDuringTheWait, runsOn;
    std::vector<bool> outcomes;
    bool followEnabled;
    const char* rangeBullets;  // nullptr: not written
  };
  const engine::Vector3 thirdPerson{-1, 0, 0.2f};
  const engine::Vector3 cover{0.3f, 1.2f, -2};
  const engine::Vector3 range = LevelBehaviour::kRangeCameraOffset;
  using Models::LevelTypes;
  // When no waves are left the level is won even with an empty Clip; with waves left, the empty
  // Clip loses it, although AmmoIn is 1. A bonus level takes its offset from saveCamPos and keeps
  // gun control during the wait. The range ends in no outcome, and only its first visit leaves the
  // follow camera switched off.
  const Case cases[] = {
      {"bullets and waves left: runs on", LevelTypes::City, false, true, 5, 1, 1, thirdPerson, false, true, {}, true, nullptr},
      {"a dry magazine with waves left: lost", LevelTypes::City, false, true, 0, 1, 1, thirdPerson, false, false, {false}, true, nullptr},
      {"a dry magazine, no waves left: won", LevelTypes::City, false, true, 0, 1, 0, thirdPerson, false, false, {true}, true, nullptr},
      {"bullets, no waves left: won", LevelTypes::City, false, true, 5, 1, 0, thirdPerson, false, false, {true}, true, nullptr},
      {"a bonus level keeps the cover's camera", LevelTypes::City, true, true, 5, 1, 1, cover, true, true, {}, true, nullptr},
      {"the range: never runs on, never ends", LevelTypes::Polygon, false, true, 5, 1, 1, range, true, false, {}, true, "x0"},
      {"the range's first visit: the camera stays put", LevelTypes::Polygon, false, false, 9, 0, 0, range, true, false, {}, false, "x3"},
  };
  Views::TopBarView* topBar = module_->Get<ViewModels::TopBarViewModel>()->View();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_->LevelType = c.type;
    level_->isBonus = c.bonus;
    Models::PlayerData::SetDidPolygonOpen(c.rangeVisited);
    rifle_->Clip = c.clip;
    rifle_->AmmoIn = c.ammoIn;
    manager_->currentLevel_enemyCounter = c.wavesLeft;
    // A speed that is neither the walk's 1 nor the run's 6, so finding 6 afterwards proves that
    // this case ordered the run and did not inherit it from the case before.
    mover_->ChangeSpeed(3.5f);
    player_->saveCamPos = cover;
    player_->isGunControl = true;
    player_->fpsModObject.SetActive(true);
    follow_->setEnabled(true);
    topBar->polyGonCase.SetActive(false);
    // A marker text: cases that must not write the indicator have to leave the dash standing.
    topBar->PolygonBulletIndicator()->setText("-");
    player_->TpsCam.transform().setLocalPosition({});
    outcomes_.clear();

    player_->StartRoutine(player_->OpenTps(1));
    // Checked before any frame has run, so OpenTps must set the camera, gun control and top bar
    // ahead of its wait.
    EXPECT_EQ(follow_->Offset, c.offset);
    EXPECT_EQ(follow_->SmoothTime, 0.25f);
    EXPECT_EQ(player_->isGunControl, c.gunControlDuringTheWait);
    EXPECT_EQ(follow_->enabled(), c.followEnabled);
    EXPECT_EQ(topBar->polyGonCase.activeSelf(), c.type == LevelTypes::Polygon);
    EXPECT_EQ(topBar->PolygonBulletIndicator()->text(), c.rangeBullets ? c.rangeBullets : "-");
    if (c.type == LevelTypes::Polygon && !c.rangeVisited) {
      EXPECT_EQ(player_->TpsCam.transform().localPosition(), engine::Vector3(0.06f, 1.8f, 12.54f));
    }
    // 0.9 s is short of the 1 s wait and the next 0.2 s go past it. The scope must stay up and the
    // outcome must stay open until then, so that the level does not end before the view has
    // switched.
    engine_.RunFor(0.9, kFrame);
    EXPECT_TRUE(player_->fpsModObject.activeSelf()) << "still waiting";
    EXPECT_TRUE(outcomes_.empty());
    engine_.RunFor(0.2, kFrame);
    EXPECT_FALSE(player_->fpsModObject.activeSelf());
    EXPECT_TRUE(player_->tpsCharacter.activeSelf());
    EXPECT_EQ(mover_->speed() == 6.0f, c.runsOn);
    EXPECT_EQ(footsteps_->isPlaying(), c.runsOn);
    // Running on takes gun control away in the bonus case too, where it was kept during the wait.
    if (c.runsOn) {
      EXPECT_FALSE(player_->isGunControl);
    }
    EXPECT_EQ(outcomes_, c.outcomes);
    footsteps_->Stop();
  }
}

// The enemy manager runs the rig's way back to third person; a rig destroyed during its wait
// ends it quietly.
TEST_F(CoverTest, TheWayBackRunByTheEnemyManagerEndsWithADestroyedRig) {
  rifle_->Clip = 5;
  manager_->currentLevel_enemyCounter = 1;
  // Started on the manager and not on the rig, so the routine does not belong to the object being
  // destroyed. The 1.5 s run carries it past its 1 s wait with the rig gone.
  manager_->StartRoutine(player_->OpenTps(1));
  SceneObject::Destroy(rig_);
  engine_.RunFor(1.5, kFrame);
  EXPECT_TRUE(outcomes_.empty());
}

// A press, and what the rig made of it: whether the scope went up and whether the rest of that
// frame ran (the tutorial's start step is raised each frame the rig has gun control).
TEST_F(CoverTest, APressRaisesTheScopeOnlyOffTheWidgetsWithGunControlAndEnemiesAlive) {
  SceneObject canvasObject = SceneObject::Create("Canvas");
  canvasObject.setLayer(Controller::PlayerController::kUiLayer);
  canvasObject.AddComponent<engine::ui::Canvas>()->SetScreenSize({1000, 2000});
  SceneObject button = SceneObject::Create("Button");
  button.setLayer(Controller::PlayerController::kUiLayer);
  button.transform().SetParent(canvasObject.transform(), false);
  auto* rect = button.AddComponent<engine::ui::RectTransform>();
  rect->setAnchorMin({0, 0});
  rect->setAnchorMax({0, 0});
  rect->setSizeDelta({100, 100});
  // Places the button in the corner of the 1000 x 2000 canvas, where a press at (50, 50) hits it,
  // while one at (500, 1000), the middle of the canvas, meets no widget.
  rect->setAnchoredPosition({50, 50});
  button.AddComponent<engine::ui::Image>();
  button.AddComponent<engine::ui::Button>();
  auto* router = SceneObject::Create("PointerRouter").AddComponent<engine::ui::PointerRouter>();
  SceneObject uiSelection = SceneObject::Create("Selected on the UI layer");
  uiSelection.setLayer(Controller::PlayerController::kUiLayer);
  SceneObject otherSelection = SceneObject::Create("Selected elsewhere");
  // A selection that code makes after the press settled.
  SceneObject selection;
  // Runs in the input stage and does nothing while selection is empty, so cases without one see
  // the router's own result. The handler refers to local variables; its handle is declared after
  // them and so is destroyed first.
  engine::SystemHandle selecting = engine_.AddSystem(engine::FrameStage::Input, 10, [&] {
    if (selection) router->SetSelectedObject(selection);
  });
  auto* tutorial = SceneObject::Create("Tutorial").AddComponent<SniperTutorialBehaviour>();
  int starts = 0;
  engine::ScopedConnection counting = tutorial->OnStartAction().Connect([&] { ++starts; });
  SceneObject enemy = SceneObject::Create("Enemy");

  struct Case {
    const char* name;
    engine::Vector2 at;
    SceneObject selected;
    bool buttonTappedBefore, gunControl, scopeUp, enemies;
    // restOfTheFrame: the tutorial's start step was raised in the press's frame.
    bool raisesTheScope, restOfTheFrame;
  };
  const engine::Vector2 nothing{500, 1000};
  // Three cases end the rig's frame early: a widget under the press, a selection on the UI layer,
  // and no gun control. The selection elsewhere, the raised scope and the missing enemies only
  // keep the scope from going up, and the rest of the frame still runs. A button tapped earlier
  // must not block a later press beside it.
  const Case cases[] = {
      {"over a widget", {50, 50}, {}, false, true, false, true, false, false},
      {"a selection on the UI layer", nothing, uiSelection, false, true, false, true, false, false},
      {"a selection elsewhere", nothing, otherSelection, false, true, false, true, false, true},
      {"a button tapped before", nothing, {}, true, true, false, true, true, true},
      {"no gun control", nothing, {}, false, false, false, true, false, false},
      {"the scope already up", nothing, {}, false, true, true, true, false, true},
      {"no enemies alive", nothing, {}, false, true, false, false, false, true},
      {"all clear", nothing, {}, false, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager_->enemyList = c.enemies ? std::vector<SceneObject>{enemy} : std::vector<SceneObject>{};
    player_->fpsModObject.SetActive(c.scopeUp);
    router->SetSelectedObject({});
    selection = {};
    if (c.buttonTappedBefore) {
      // Gun control is off for this preparing tap, so it cannot raise the scope ahead of the press
      // under test. The case's own value is set below.
      player_->isGunControl = false;
      Press({50, 50});
      ASSERT_EQ(router->selectedObject(), button);
    }
    // Set only now, after any preparing tap, so that the system above applies it to the tested
    // press alone.
    selection = c.selected;
    player_->isGunControl = c.gunControl;
    log_.Clear();

    engine_.input().SetTouches({engine::Touch{0, c.at, {}, engine::TouchPhase::Began}});
    // Reset right before the frame of the press, and read right after it, so that neither earlier
    // frames nor the release count.
    starts = 0;
    engine_.RunFrame(kFrame);
    EXPECT_EQ(starts, c.restOfTheFrame ? 1 : 0);
    engine_.input().SetTouches({engine::Touch{0, c.at, {}, engine::TouchPhase::Ended}});
    engine_.RunFrame(kFrame);
    engine_.input().SetTouches({});
    selection = {};
    engine_.RunFor(0.3, kFrame);
    EXPECT_EQ(log_.Contains("[PlayerController] scope up"), c.raisesTheScope);
    if (c.raisesTheScope) {
      EXPECT_TRUE(player_->fpsModObject.activeSelf());
      EXPECT_FALSE(player_->tpsCharacter.activeSelf());
      EXPECT_TRUE(ui_->crossHair.activeSelf());
      EXPECT_EQ(follow_->Offset, engine::Vector3(1, -1, -1));
    }
    // Undoes what a raised scope changed. The scope object itself is set at the start of the next
    // case.
    player_->tpsCharacter.SetActive(true);
    ui_->crossHair.SetActive(false);
  }
}

// The end of the path: the rig going through it loses the level; an ally passing it does not.
TEST_F(CoverTest, OnlyTheRigReachingTheEndOfThePathLosesTheLevel) {
  // Covers z = 29 to 31. The walkers below go from 20 to 40 in steps of 1 m, one per frame, so
  // they stand inside the trigger for several frames and cannot jump over it.
  AddTrigger("End of line", 30, 2).AddComponent<Controller::EndOfLine>();
  SceneObject ally = SceneObject::Create("Ally");
  ally.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
  ally.AddComponent<engine::physics::CapsuleShape>()->setCenter({0, 1, 0});
  ally.AddComponent<AllyControl>();

  struct Case {
    const char* name;
    SceneObject walker;
    std::vector<bool> outcomes;
  };
  // The ally has to go first: outcomes_ is not emptied between the cases, so a defeat caused by
  // the rig would still be there when the ally is checked.
  const Case cases[] = {{"an ally", ally, {}}, {"the rig", rig_, {false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int step = 0; step <= 20; ++step) {
      c.walker.transform().setPosition({1, 0, 20 + float(step)});
      engine_.RunFrame(kFrame);
    }
    EXPECT_EQ(outcomes_, c.outcomes);
  }
}

// A cover's own trigger: the rig entering it gets gun control, stops and crawls to a stop; an ally
// entering it changes nothing.
TEST_F(CoverTest, ACoversTriggerStopsTheRigThatEntersIt) {
  AddTrigger("Crawl cover", 10, 2).AddComponent<Controller::Cover>();
  SceneObject ally = SceneObject::Create("Ally");
  ally.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
  ally.AddComponent<engine::physics::CapsuleShape>()->setCenter({0, 1, 0});
  ally.AddComponent<AllyControl>();
  // Leads the ally from z = 7 to 13, right through the trigger at 9 to 11, with the same kind of
  // body and capsule as the rig. Only what the object is can make the difference.
  for (int step = 0; step <= 6; ++step) {
    ally.transform().setPosition({2, 0, 7 + float(step)});
    engine_.RunFrame(kFrame);
  }
  EXPECT_FALSE(player_->isGunControl);
  EXPECT_EQ(gameplay_testing::PlayedState(*animation_), "Idle");

  PathOf(2, 0, {})->ManageWaypoint();  // walking to z = 5, then 15, through the trigger
  // Moves the first waypoint beyond the trigger. Left at z = 5, its own cover would give the rig
  // gun control on arrival, and the wait below would end before the trigger had done anything.
  SceneObject::Find("Waypoint 0").transform().setPosition({0, 0, 20});
  ASSERT_TRUE(RunUntil([&] { return player_->isGunControl; }, 10)) << "never stopped in the trigger";
  EXPECT_EQ(gameplay_testing::PlayedState(*animation_), "StopCrawlCover");
  EXPECT_NEAR(RigAt().z, 10, 1.5f);
  engine_.RunFor(1, kFrame);  // the agent brakes to a stand
  const engine::Vector3 stopped = RigAt();
  EXPECT_LT(stopped.z, 12.0f);
  // A second run after the braking: a mover still at work would push the rig on by more than the
  // 0.01 m allowed.
  engine_.RunFor(1, kFrame);
  EXPECT_LT(engine::Vector3::Distance(RigAt(), stopped), 0.01f) << "the mover stopped";
}

// Without a wave group for the current number the rig has nothing to look at: it neither turns
// nor aims the scope at one, and the scope still goes up.
TEST_F(CoverTest, WithoutAWaveGroupTheRigLooksAtNothing) {
  // The level has groups 0 and 1, so 5 lies past the end and -1 before the beginning; both must be
  // taken as "no group" and not used as an index.
  for (int group : {5, -1}) {
    SCOPED_TRACE(group);
    manager_->spawnOpenCounter = group;
    // Gives the rig an old target first, so the check below shows that arriving at a cover clears
    // it and does not merely leave it empty.
    player_->lookTarget = groups_[0].transform();
    const engine::Quaternion facing = rig_.transform().rotation();
    player_->CoverStopAnim(0, {}, "Stop", "Run", 0, true, 0.5f, {});
    EXPECT_FALSE(player_->lookTarget);
    EXPECT_TRUE(player_->lookControl);
    engine_.RunFor(0.2, kFrame);
    EXPECT_EQ(rig_.transform().rotation(), facing);
    // Lowers the scope again, so that the second round cannot pass on the scope raised in the
    // first.
    player_->fpsModObject.SetActive(false);
    player_->StartRoutine(player_->FPSOpen());
    engine_.RunFor(0.3, kFrame);
    EXPECT_TRUE(player_->fpsModObject.activeSelf());
  }
}

// A level of two waves from its first cover to its end: won by clearing both waves from two
// covers, or lost at the end of the path by a rig that walks on without shooting.
TEST_F(CoverTest, ATwoWaveLevelIsWonFromCoverToCoverOrLostAtTheEndOfThePath) {
  for (bool shoot : {true, false}) {
    SCOPED_TRACE(shoot ? "clearing the waves" : "walking on");
    // Each group's spawner makes two grunts once its group opens.
    SceneObject templates = SceneObject::Create("Templates");
    // The inactive parent keeps the pattern grunt itself out of play; only the spawners' copies
    // are meant to be enemies.
    templates.SetActive(false);
    SceneObject grunt = SceneObject::Create("Grunt");
    grunt.transform().SetParent(templates.transform());
    grunt.AddComponent<DamageManager>()->hp = 30;
    for (SceneObject group : groups_) {
      SceneObject spawnerObject = SceneObject::Create("Spawner");
      spawnerObject.transform().SetParent(group.transform(), false);
      auto* spawner = spawnerObject.AddComponent<EnemySpawner>();
      spawner->Objectman = {grunt};
      spawner->MaxObject = 2;
      spawner->PlayerEnter = false;
      spawner->spawnerParent = group.transform();
    }
    // Covers z = 24.5 to 25.5, around the third waypoint at 25. A rig that keeps walking must
    // enter it, while one that wins from the second cover at 15 never gets there.
    AddTrigger("End of line", 25, 1).AddComponent<Controller::EndOfLine>();
    // Keeps the magazine filled. The waves are killed through their DamageManager and not by
    // shots, so a cleared wave finds bullets left and the rig runs on, where an empty Clip would
    // lose the level.
    rifle_->Clip = 10;
    // Covers that hold the rig until the wave is cleared, or let it walk on after 1 s.
    Controller::WPController* setUp = PathOf(3, shoot ? 0.0f : 1.0f, {0.3f, 1.2f, -2});
    log_.Clear();
    setUp->ManageWaypoint();

    if (shoot) {
      for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave + 1));
        // Both conditions are needed before the press: without gun control or with an empty enemy
        // list the scope would not go up, and with fewer than two grunts the kill count below
        // would be wrong.
        ASSERT_TRUE(RunUntil([&] { return player_->isGunControl && manager_->enemyList.size() == 2; }, 15));
        Press({500, 1000});
        engine_.RunFor(0.3, kFrame);

        ASSERT_TRUE(player_->fpsModObject.activeSelf());
        EXPECT_EQ(KillTheWave(), 2u);
        engine_.RunFor(1.2, kFrame);
        EXPECT_FALSE(player_->fpsModObject.activeSelf());
      }
      // The number of successes is left open; what counts is that the level ended and that no
      // defeat was reported.
      EXPECT_FALSE(outcomes_.empty());
      EXPECT_EQ(std::count(outcomes_.begin(), outcomes_.end(), false), 0) << "never lost";
      // The run to the next cover appears once, after the first wave. Clearing the second wave
      // ends the level, so the list stops with the return to third person.
      const std::vector<std::string> expected{"at the cover of waypoint 0", "scope up", "back to third person",
                                              "running on to the next cover", "at the cover of waypoint 1", "scope up",
                                              "back to third person"};
      EXPECT_EQ(RigLines(), expected);
      EXPECT_LT(engine::Vector3::Distance(RigAt(), {0, 0, 15}), 0.5f) << "won from the second cover";
    } else {
      ASSERT_TRUE(RunUntil([&] { return !outcomes_.empty(); }, 40)) << "the rig never reached the end";
      EXPECT_EQ(outcomes_, std::vector<bool>{false});
      const std::vector<std::string> expected{"at the cover of waypoint 0", "at the cover of waypoint 1"};
      const std::vector<std::string> lines = RigLines();
      // Makes sure there are two lines to copy. Only those are compared, because the rig may log
      // more around the end of the path.
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), expected);
    }

    // A fresh level and waves for the next run.
    SceneObject::Destroy(level_->sceneObject());
    SceneObject::Destroy(templates);
    engine_.RunFrame(kFrame);
    mover_->RestartWaypoint();
    rig_.transform().setPosition({0, 0, 0});
    level_ = SceneObject::Create("Level_4").AddComponent<LevelBehaviour>();
    FillLevel();
    engine_.RunFrame(kFrame);
  }
}

}  // namespace
