#include "platform/physics/CapsuleMover.h"

#include <gtest/gtest.h>

#include "platform/physics/tests/PhysicsScene.h"

namespace engine::physics {
namespace {

using testing::Box;
using testing::Floor;
using testing::Place;

struct HitLog : Component, MoverHitReceiver {
  std::vector<std::string> names;
  std::vector<Vector3> normals;
  void OnMoverHit(const MoverHit& hit) override {
    names.push_back(hit.sceneObject.name());
    normals.push_back(hit.normal);
  }
};

// A capsule 2 high, radius 0.5, standing on a floor at y = 0 (its centre at 1).
class MoverScene : public ::testing::Test {
 protected:
  MoverScene() {
    Floor("Floor", 0, 50);
    SceneObject rig = Place("Rig", {0, 1, 0});
    mover = rig.AddComponent<CapsuleMover>();
    log = rig.AddComponent<HitLog>();
  }

  Vector3 At() const { return mover->transform().position(); }
  // Walks `steps` moves of `stride` along x with a little gravity each.
  void Walk(Vector3 stride, int steps) {
    for (int i = 0; i < steps; ++i) mover->Move(stride + Vector3{0, -0.05f, 0});
  }
  // A ramp rising along +x from x = `foot`, at `degrees`.
  void Ramp(float foot, float degrees) {
    auto* ramp = Place("Ramp", {0, 0, 0}).AddComponent<MeshShape>();
    float run = 20, rise = run * std::tan(degrees * Deg2Rad);
    ramp->SetMesh({{foot, 0, -5}, {foot, 0, 5}, {foot + run, rise, 5}, {foot + run, rise, -5}}, {0, 1, 2, 0, 2, 3});
  }

  Engine engine;
  CapsuleMover* mover = nullptr;
  HitLog* log = nullptr;
};

TEST_F(MoverScene, StandsOnTheFloorAndReportsIt) {
  unsigned contacts = mover->Move({0, -1, 0});
  EXPECT_EQ(contacts, kTouchedBelow);
  EXPECT_TRUE(mover->isGrounded());
  // The capsule may sink into the floor by its skin, not more.
  EXPECT_NEAR(At().y, 1.0f, mover->skinWidth() + 0.01f);
  EXPECT_GE(At().y, 1.0f - mover->skinWidth() - 0.01f);
  ASSERT_FALSE(log->names.empty());
  EXPECT_EQ(log->names.back(), "Floor");
  EXPECT_NEAR(log->normals.back().y, 1.0f, 1e-3f);
  EXPECT_EQ(mover->ground(), SceneObject::Find("Floor").FindComponent<MeshShape>());
  EXPECT_EQ(mover->Move({0, 0.5f, 0}), kTouchedNothing);
  EXPECT_FALSE(mover->isGrounded());
}

TEST_F(MoverScene, ClimbsStepsUpToTheStepHeight) {
  struct Case {
    float stepTop;
    bool climbs;
  };
  for (Case test : {Case{0.2f, true}, Case{0.28f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(test.stepTop);
    SceneObject step = Box("Step", {3.5f, test.stepTop / 2, 0}, {3, test.stepTop, 10})->sceneObject();
    mover->transform().setPosition({0, 1, 0});
    Walk({0.1f, 0, 0}, 40);
    if (test.climbs) {
      EXPECT_GT(At().x, 3.0f);
      EXPECT_NEAR(At().y, 1.0f + test.stepTop, mover->skinWidth() + 0.02f);
      EXPECT_TRUE(mover->isGrounded());
    } else {
      EXPECT_LT(At().x, 2.0f + 0.01f);  // the step's face is at x = 2, the capsule's radius 0.5 before it
      EXPECT_GT(At().x, 1.4f);
      EXPECT_NEAR(At().y, 1.0f, mover->skinWidth() + 0.02f);
      EXPECT_TRUE(mover->lastContacts() & kTouchedSides);
    }
    SceneObject::DestroyNow(step);
  }
}

TEST_F(MoverScene, ClimbsSlopesBelowTheLimitAndNotAbove) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case test : {Case{30, true}, Case{60, false}}) {
    SCOPED_TRACE(test.degrees);
    Ramp(2, test.degrees);
    mover->transform().setPosition({0, 1, 0});
    Walk({0.1f, 0, 0}, 60);
    float climbed = At().y - 1.0f;
    if (test.climbs) {
      EXPECT_GT(At().x, 5.0f);
      EXPECT_GT(climbed, 1.5f);
    } else {
      EXPECT_LT(At().x, 3.0f);
      EXPECT_LT(climbed, 0.5f);
      EXPECT_TRUE(mover->lastContacts() & kTouchedSides);
    }
    SceneObject::DestroyNow(SceneObject::Find("Ramp"));
  }
}

TEST_F(MoverScene, SlidesAlongAWallAndNeverPassesAThinOne) {
  Box("Wall", {2, 1.5f, 0}, {0.02f, 3, 20});
  // Diagonally into the wall: stopped across it, sliding along it.
  // The wall's face is at x = 1.99; the capsule stops its radius before it, less the skin it may sink.
  const float stop = 1.99f - mover->radius() + mover->skinWidth();
  Walk({0.2f, 0, 0.2f}, 30);
  EXPECT_LT(At().x, stop + 0.005f);
  EXPECT_GT(At().x, stop - mover->skinWidth() - 0.005f);
  EXPECT_GT(At().z, 4.0f);
  EXPECT_TRUE(mover->lastContacts() & kTouchedSides);
  EXPECT_NE(std::find(log->names.begin(), log->names.end(), "Wall"), log->names.end());
  // One huge move at the wall does not tunnel through it.
  mover->transform().setPosition({0, 1, 0});
  mover->Move({100, 0, 0});
  EXPECT_LT(At().x, stop + 0.005f);
}

TEST_F(MoverScene, IsCarriedByTheGroundItStandsOn) {
  SceneObject platform = Place("Platform", {0, -0.25f, 0});
  platform.AddComponent<BoxShape>()->setSize({4, 0.5f, 4});
  platform.AddComponent<PhysicsBody>()->setKinematic(true);
  SceneObject::DestroyNow(SceneObject::Find("Floor"));
  mover->setFollowsGround(true);
  mover->Move({0, -0.1f, 0});
  ASSERT_TRUE(mover->isGrounded());
  float startY = At().y;
  for (int i = 0; i < 10; ++i) {
    platform.transform().Translate({0.1f, 0.02f, 0});
    mover->Move({0, -0.05f, 0});
  }
  EXPECT_NEAR(At().x, 1.0f, 0.02f);
  EXPECT_NEAR(At().y, startY + 0.2f, 0.03f);
  EXPECT_TRUE(mover->isGrounded());
  // A platform that turns turns the mover about the vertical with it.
  platform.transform().setRotation(Quaternion::Euler(0, 90, 0));
  mover->Move({0, -0.05f, 0});
  EXPECT_NEAR(mover->transform().eulerAngles().y, 90.0f, 0.5f);
  EXPECT_NEAR(At().x, 1.0f, 0.05f);
}

TEST_F(MoverScene, ARisingPlatformPushesTheMoverUp) {
  SceneObject lift = Place("Lift", {5, -0.25f, 0});
  lift.AddComponent<BoxShape>()->setSize({3, 0.5f, 3});
  mover->transform().setPosition({5, 1, 0});
  mover->Move({0, -0.1f, 0});
  lift.transform().setPosition({5, 0.25f, 0});  // half a unit up, into the capsule
  mover->Move({0, -0.01f, 0});
  EXPECT_NEAR(At().y, 1.5f, mover->skinWidth() + 0.02f);
}

TEST_F(MoverScene, ReportsItsVelocityAndIsSeenByRays) {
  Time::setMaximumDeltaTime(1);
  engine.RunFrame(0.5);
  mover->Move({1, 0, 0});
  EXPECT_NEAR(mover->velocity().x, 2.0f, 0.05f);
  auto hit = PhysicsWorld::Get().CastRay({-5, 1, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, mover);
  EXPECT_NEAR(hit->point.x, At().x - 0.5f, 1e-2f);
}

}  // namespace
}  // namespace engine::physics
