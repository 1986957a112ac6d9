// Scenes with a physics world of their own, and the engine's world stepped by hand.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/tests/PhysicsScene.h"

namespace engine::physics {
namespace {

constexpr double kStep = 0.02;

class SceneWorlds : public ::testing::Test {
 protected:
  SceneWorlds() {
    Time::setFixedDeltaTime(kStep);
    Time::setMaximumDeltaTime(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kStep);
  }
  // A ball of radius 0.5 at `position` in `scene` (the active one when none), moved there before
  // its shape and body are added.
  PhysicsBody* Ball(const std::string& name, Vector3 position, Scene scene = {}) {
    SceneObject object = SceneObject::Create(name);
    object.transform().setPosition(position);
    if (scene) engine.MoveObjectToScene(object, scene);
    object.AddComponent<SphereShape>();
    return object.AddComponent<PhysicsBody>();
  }
  BoxShape* Ground(const std::string& name, Scene scene = {}) {
    SceneObject object = SceneObject::Create(name);
    if (scene) engine.MoveObjectToScene(object, scene);
    auto* box = object.AddComponent<BoxShape>();
    box->setSize({20, 1, 20});
    return box;
  }

  Engine engine;
  PhysicsWorld& main = PhysicsWorld::Get();
};

TEST_F(SceneWorlds, EachSceneWorldIsMadeOnceAndHoldsOnlyItsScenesObjects) {
  Scene preview = engine.CreateScene("Preview");
  PhysicsWorld& own = PhysicsWorld::CreateForScene(preview);
  EXPECT_EQ(&PhysicsWorld::CreateForScene(preview), &own);
  EXPECT_EQ(PhysicsWorld::ForScene(preview), &own);
  EXPECT_EQ(PhysicsWorld::ForScene(engine.activeScene()), nullptr);
  EXPECT_EQ(own.scene(), preview);
  EXPECT_FALSE(own.autoStep());
  EXPECT_TRUE(main.autoStep());
  {
    LogCapture log;
    EXPECT_EQ(&PhysicsWorld::CreateForScene(Scene()), &main);
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
  }

  PhysicsBody* there = Ball("There", {0, 0, 0}, preview);
  PhysicsBody* here = Ball("Here", {3, 0, 0});
  EXPECT_EQ(&PhysicsWorld::Of(there->sceneObject()), &own);
  EXPECT_EQ(&PhysicsWorld::Of(here->sceneObject()), &main);
  auto names = [](PhysicsWorld& world) {
    std::string found;
    for (CollisionShape* shape : world.ShapesInSphere({0, 0, 0}, 10)) found += shape->sceneObject().name() + " ";
    return found;
  };
  EXPECT_EQ(names(own), "There ");
  EXPECT_EQ(names(main), "Here ");
  ASSERT_TRUE(own.CastRay({-5, 0, 0}, {1, 0, 0}));
  EXPECT_EQ(own.CastRay({-5, 0, 0}, {1, 0, 0})->sceneObject.name(), "There");
  EXPECT_EQ(main.CastRay({-5, 0, 0}, {1, 0, 0})->sceneObject.name(), "Here");

  // Leaving and coming back keeps it in its scene's world.
  there->sceneObject().SetActive(false);
  EXPECT_EQ(names(own), "");
  there->sceneObject().SetActive(true);
  EXPECT_EQ(names(own), "There ");
  engine.UnloadScene(preview);
  EXPECT_EQ(names(own), "");
  EXPECT_EQ(names(main), "Here ");
}

// A scene's world steps only when told, with its own gravity, and its bodies meet only its
// shapes: the ball in the preview falls through the main scene's ground onto its own.
TEST_F(SceneWorlds, ASceneWorldStepsByHandAndCollidesOnlyWithinItself) {
  Scene preview = engine.CreateScene("Preview");
  PhysicsWorld& own = PhysicsWorld::CreateForScene(preview);
  Ground("Main ground");
  BoxShape* ownGround = Ground("Preview ground", preview);
  ownGround->transform().setPosition({0, -10, 0});
  PhysicsBody* previewBall = Ball("Preview ball", {0, 5, 0}, preview);
  PhysicsBody* mainBall = Ball("Main ball", {0, 5, 0});

  Frames(100);
  EXPECT_FLOAT_EQ(previewBall->transform().position().y, 5) << "the frame loop leaves it alone";
  EXPECT_NEAR(mainBall->transform().position().y, 1, 0.1f) << "on the main ground";

  for (int i = 0; i < 200; ++i) own.Step(kStep);
  EXPECT_EQ(own.stepCount(), 200u);
  EXPECT_NEAR(previewBall->transform().position().y, -9, 0.1f) << "through the main ground onto its own";
  EXPECT_NEAR(mainBall->transform().position().y, 1, 0.1f);

  own.setGravity({0, 9.81f, 0});
  previewBall->setVelocity({0, 0, 0});
  for (int i = 0; i < 50; ++i) own.Step(kStep);
  EXPECT_GT(previewBall->transform().position().y, -8) << "its gravity is its own";
  EXPECT_NEAR(main.gravity().y, -9.81f, 1e-6f);

  own.setAutoStep(true);
  const float before = previewBall->transform().position().y;
  Frames(10);
  EXPECT_GT(previewBall->transform().position().y, before) << "stepping with the frames once told";
}

// The engine's world with its automatic step off moves only on Step; its contacts come with it.
TEST_F(SceneWorlds, TheEnginesWorldWithoutItsAutomaticStepMovesOnlyWhenStepped) {
  struct Listener : Component, ContactReceiver {
    int entered = 0;
    void OnEnteredTrigger(const TriggerContact&) override { ++entered; }
  };
  BoxShape* zone = testing::Box("Zone", {0, 3, 0}, {4, 1, 4});
  zone->setTrigger(true);
  auto* listener = zone->sceneObject().AddComponent<Listener>();
  PhysicsBody* ball = Ball("Ball", {0, 5, 0});
  main.setAutoStep(false);
  Frames(50);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 5);
  EXPECT_EQ(main.stepCount(), 0u);
  for (int i = 0; i < 50; ++i) main.Step(kStep);
  EXPECT_LT(ball->transform().position().y, 1);
  EXPECT_EQ(listener->entered, 1);
  main.setAutoStep(true);
  Frames(1);
  EXPECT_EQ(main.stepCount(), 51u);
}

}  // namespace
}  // namespace engine::physics
