/*
 * Checks how an ally reacts to the steps a level sends it, and how a vehicle starts and stops. The
 * ally fixture builds a wave, a follow camera, a path and an inactive ally, then wakes the ally
 * and runs one frame so that it can find its partners. Most steps go through a scene event that
 * calls a method by name, and the results are read from the animator, the ally's facing, its body
 * and the camera. Tables reuse one ally, so each row first puts back what the row before changed.
 * The vehicle test has an engine of its own.
 */
#include "game/gameplay/allies/AllyControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/allies/AllyAnimation.h"
#include "game/gameplay/allies/VehicleBehaviour.h"
#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/tests/TestScene.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Time.h"
#include "platform/nav/SplineMover.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "platform/physics/PhysicsBody.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr double kFrame = 0.02;
// Each of these is expected as the played state by a step in the tables below, so removing one
// breaks a row there.
const std::vector<std::string> kAllyStates{"CrouchtoFire", "VaultPB",    "RifleSprintStart", "RifleSprintLoop",
                                           "RifleWalkStop", "Crawl_Stop", "SprintStopPB"};

// An ally at the origin facing +z, on its own mover along a path ahead, with its animation
// switcher and a rigid body; the current wave group stands at (10, 0, 0), due right.
class AllyTest : public ::testing::Test {
 protected:
  AllyTest() : engine_(gameplay_testing::ShippedContent()) {
    SceneObject enemies = SceneObject::Create("Enemies");
    // Off while its list of wave groups is filled, so the controller already has a current wave
    // when it wakes.
    enemies.SetActive(false);
    SceneObject group = SceneObject::Create("Wave");
    group.transform().SetParent(enemies.transform());
    group.transform().setPosition({10, 0, 0});
    enemies.AddComponent<Controller::EnemyController>()->enemyPosList = {group};
    enemies.SetActive(true);
    wave_ = group;
    follow_ = SceneObject::Create("TpsCam").AddComponent<Miscellaneous::Camera::CameraFollow>();

    SceneObject path = SceneObject::Create("Ally path");
    std::vector<engine::Transform> points;
    for (float z : {20.0f, 40.0f}) {
      SceneObject point = SceneObject::Create("Ally waypoint");
      point.transform().setPosition({0, 0, z});
      points.push_back(point.transform());
    }
    path.AddComponent<engine::nav::WaypointPath>()->setWaypoints(points);
    path_ = path.FindComponent<engine::nav::WaypointPath>();

    ally_ = SceneObject::Create("Ally");
    ally_.SetActive(false);  // its parts are set before it is created, as a level file does
    // The last list names the animator's two flags, which Flag reads back.
    switcher_ = gameplay_testing::AddAnimatedStates(ally_, kAllyStates, {"Crawl", "Cover"});
    body_ = ally_.AddComponent<engine::physics::PhysicsBody>();
    // The scene has no ground. A falling ally would spoil the exact position check during the
    // short pause.
    body_->setUsesGravity(false);
    mover_ = ally_.AddComponent<engine::nav::WaypointMover>();
    control_ = ally_.AddComponent<AllyControl>();
    ally_.SetActive(true);
    engine_.RunFrame(kFrame);
  }

  bool Flag(const char* name) const { return switcher_->animAll->GetBool(name); }
  // How far the ally's facing is from facing the wave's direction (1, 0, 0), in degrees.
  float OffFacing() const {
    // An unturned ally faces +z, so this reads 90 before the turn to the wave and 0 after it.
    return engine::Quaternion::Angle(ally_.transform().rotation(), engine::Quaternion::LookRotation({1, 0, 0}));
  }

  // Constructed before the engine and destroyed after it, because members are built in the order
  // they are declared.
  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
  SceneObject wave_;
  Miscellaneous::Camera::CameraFollow* follow_ = nullptr;
  engine::nav::WaypointPath* path_ = nullptr;
  SceneObject ally_;
  Controller::AnimationController* switcher_ = nullptr;
  engine::physics::PhysicsBody* body_ = nullptr;
  engine::nav::WaypointMover* mover_ = nullptr;
  AllyControl* control_ = nullptr;
};

TEST_F(AllyTest, WhenCreatedItTakesItsSwitcherAndTheCurrentWave) {
  // The fixture never assigns the switcher or the target, so both were found by the ally itself.
  EXPECT_EQ(control_->_animationController.get(), switcher_);
  EXPECT_EQ(control_->targetPath, wave_.transform());
}

// Each arrival step through the level's editor event, under a time scale of 0.5: what it plays and
// sets at once, and whether the ally then turns to the wave (1 s of game time later, over 1 s).
TEST_F(AllyTest, TheArrivalStepsPlayTheirAnimationAndThoseInPositionTurnToTheWave) {
  struct Case {
    const char* step;
    const char* played;
    bool crawl, cover, gunControl, smoothTimeOne, turns;
  };
  // Spawn2 is the one step that leaves the ally running on: it sets Crawl, gives no gun control
  // and never turns. Cover is set by Sprint2Cover alone.
  const Case cases[] = {
      {"Spawn1", "RifleWalkStop", false, false, true, true, true},
      {"Spawn2", "RifleSprintLoop", true, false, false, true, false},
      {"Spawn3", "Crawl_Stop", false, false, true, false, true},
      {"Spawn4", "RifleWalkStop", false, false, true, false, true},
      {"Sprint2Stop", "SprintStopPB", false, false, true, true, true},
      {"Sprint2Cover", "SprintStopPB", false, true, true, true, true},
  };
  engine::Time::setTimeScale(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ally_.transform().setRotation(engine::Quaternion::identity());
    // A finished turn leaves the body kinematic, so this has to be undone before the next row.
    body_->setKinematic(false);
    // Crawl starts on for the two steps that should clear it and off for the rest, so the expected
    // value is a real change for Spawn2, Spawn3 and Spawn4.
    switcher_->animAll->SetBool("Crawl", c.step == std::string("Spawn3") || c.step == std::string("Spawn4"));
    switcher_->animAll->SetBool("Cover", false);
    switcher_->animAll->Play("Idle");
    control_->isGunControl = false;
    control_->currSpeed = 4;
    control_->moveForwardInt = 2;
    // Starts away from 1, so a step that sets it can be told from one that leaves it.
    follow_->SmoothTime = 0.3f;

    engine::SceneEvent event;
    event.AddCall(ally_, c.step);
    event.Invoke();
    // Read before any frame runs, which shows that the step acts within the call. Only the turn is
    // delayed.
    EXPECT_EQ(gameplay_testing::PlayedState(*switcher_), c.played);
    EXPECT_EQ(Flag("Crawl"), c.crawl);
    EXPECT_EQ(Flag("Cover"), c.cover);
    EXPECT_EQ(control_->isGunControl, c.gunControl);
    EXPECT_EQ(follow_->SmoothTime, c.smoothTimeOne ? 1.0f : 0.3f);
    if (c.step != std::string("Spawn3") && c.step != std::string("Spawn4")) {
      EXPECT_EQ(control_->currSpeed, 0.0f);
    }

    engine_.RunFor(1.9, kFrame);  // 0.95 s of game time
    EXPECT_NEAR(OffFacing(), 90, 0.5f) << "the turn waits 1 s of game time";
    // Another 0.15 s of game time brings the total to 1.1 s, so the turn has begun and the body
    // must not be kinematic yet.
    engine_.RunFor(0.3, kFrame);  // a tenth of the way into the turn
    if (c.turns) {
      EXPECT_LT(OffFacing(), 89);
      EXPECT_GT(OffFacing(), 1);
      EXPECT_FALSE(body_->isKinematic());
    }
    // Ends at 2.15 s of game time, past the 1 s wait and the 1 s turn. The body becomes kinematic
    // only now, and for Spawn2 it never does.
    engine_.RunFor(2.1, kFrame);
    EXPECT_NEAR(OffFacing(), c.turns ? 0 : 90, 0.5f);
    EXPECT_EQ(body_->isKinematic(), c.turns);
  }
}

TEST_F(AllyTest, LeavingPausesBrieflyAndPlaysTheLeaveAnimationPicked) {
  struct Case {
    int moveForwardInt;
    const char* played;
  };
  // Any value other than 0, 1 or 2 is tried here with 3: no animation is played and Idle stays,
  // but the pause and the walk still follow.
  const Case cases[] = {{0, "CrouchtoFire"}, {1, "VaultPB"}, {2, "RifleSprintStart"}, {3, "Idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveForwardInt);
    // Puts the ally back at the start of its path, since the row before has moved it along.
    ally_.transform().setPosition({});
    mover_->RestartWaypoint();
    mover_->SetPath(path_);
    switcher_->animAll->Play("Idle");
    engine::SceneEvent pick;
    pick.AddCall(ally_, "MoveForwardIntClass", c.moveForwardInt);
    pick.Invoke();
    ASSERT_EQ(control_->moveForwardInt, c.moveForwardInt);

    control_->MoveForwardFront();
    EXPECT_EQ(gameplay_testing::PlayedState(*switcher_), c.played);
    const Vector3 at = ally_.transform().position();
    engine_.RunFor(0.08, kFrame);
    // Four frames pass without any movement, so the positions can be compared exactly. By 0.28 s
    // the ally must be on its way.
    EXPECT_EQ(ally_.transform().position(), at) << "the short pause";
    engine_.RunFor(0.2, kFrame);
    EXPECT_GT(ally_.transform().position().z, at.z) << "on again";
  }
}

TEST_F(AllyTest, TheDebugKeysActOnlyInADebugBuildAndWhileTheAllyStands) {
  struct Case {
    const char* name;
    bool debugBuild;
    float currSpeed;
    engine::KeyCode key;
    bool sentOn, started;
  };
  // Both conditions are needed: a debug build and a speed of 0. Space sends the ally on, which
  // sets run and takes gun control away, while B only plays the sprint start.
  const Case cases[] = {
      {"Space in a debug build", true, 0, engine::KeyCode::Space, true, false},
      {"B in a debug build", true, 0, engine::KeyCode::B, false, true},
      {"Space in a release build", false, 0, engine::KeyCode::Space, false, false},
      {"B in a release build", false, 0, engine::KeyCode::B, false, false},
      {"Space while the ally runs", true, 3, engine::KeyCode::Space, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application::setIsDebugBuild(c.debugBuild);
    control_->currSpeed = c.currSpeed;
    // Starts on, so losing it is visible and marks exactly the row where the ally was sent on.
    control_->isGunControl = true;
    control_->run = false;
    control_->moveForwardInt = 0;
    switcher_->animAll->Play("Idle");
    mover_->RestartWaypoint();

    // The key is down for one whole frame and released before the next, so that the following row
    // does not find it still held.
    engine_.input().PressKey(c.key);
    engine_.RunFrame(kFrame);
    engine_.input().ReleaseKey(c.key);
    engine_.RunFrame(kFrame);

    EXPECT_EQ(control_->run, c.sentOn);
    EXPECT_EQ(control_->isGunControl, !c.sentOn);
    const std::string played = gameplay_testing::PlayedState(*switcher_);
    EXPECT_EQ(played, c.sentOn ? "CrouchtoFire" : c.started ? "RifleSprintStart" : "Idle");
  }
}

TEST_F(AllyTest, AStandingAllyPlaysItsAnimationWhenCreated) {
  SceneObject sentry = SceneObject::Create("Sentry");
  // The name of the animation is set before the object wakes, because it is played at that moment;
  // no frame runs before the check.
  sentry.SetActive(false);
  auto* switcher = gameplay_testing::AddAnimatedStates(sentry, {"RifleCrouchLoop"});
  sentry.AddComponent<AllyAnimation>()->AnimName = "RifleCrouchLoop";
  sentry.SetActive(true);
  EXPECT_EQ(gameplay_testing::PlayedState(*switcher), "RifleCrouchLoop");
}

TEST(VehicleTest, TheLevelsEventsStartAndStopAVehicleOnItsSpline) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  // Comes after the fresh state, so the engine is gone before that state is torn down.
  engine::Engine engine(gameplay_testing::ShippedContent());
  std::vector<engine::Transform> points;
  for (float z : {0.0f, 10.0f, 20.0f}) {
    SceneObject point = SceneObject::Create("Road");
    point.transform().setPosition({0, 0, z});
    points.push_back(point.transform());
  }
  SceneObject truck = SceneObject::Create("Truck");
  truck.SetActive(false);
  truck.AddComponent<engine::nav::SplineMover>()->setControlPoints(points);
  auto* vehicle = truck.AddComponent<Behaviours::VehicleBehaviour>();
  truck.SetActive(true);
  // The vehicle finds the mover on its own object as it wakes. The assertion stops the test here,
  // since the pointer is used right below.
  ASSERT_TRUE(vehicle->vehicleMove);
  EXPECT_TRUE(vehicle->isEnemy);

  // Calls the method by name with a bool argument, the way a level's event does.
  auto send = [&](bool starter) {
    engine::SceneEvent event;
    event.AddCall(truck, "StartStop", starter);
    event.Invoke();
  };
  send(true);
  EXPECT_EQ(vehicle->vehicleMove->speed(), 2.0f);
  engine.RunFor(1.0, kFrame);
  // Speed 2 for 1 s gives 2 units of a road 20 long, so the end of the spline plays no part.
  EXPECT_NEAR(truck.transform().position().z, 2.0f, 0.1f);
  send(false);
  EXPECT_EQ(vehicle->vehicleMove->speed(), 0.0f);
  engine.RunFor(1.0, kFrame);
  // A second more changes nothing: the truck stays where it stopped and does not go back to the
  // start.
  EXPECT_NEAR(truck.transform().position().z, 2.0f, 0.1f);
}

}  // namespace
