#include "game/gameplay/player/CharacterMotor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::physics::BoxShape;
using engine::physics::CapsuleMover;
using engine::physics::MeshShape;

// Hears the motor's messages.
struct MessageProbe : engine::Component {
  std::vector<std::string> heard;
  void OnJump() { heard.push_back("OnJump"); }
  void OnFall() { heard.push_back("OnFall"); }
  void OnLand() { heard.push_back("OnLand"); }
  void OnExternalVelocity() { heard.push_back("OnExternalVelocity"); }
  static void DeclareMessages(engine::MessageList& messages) {
    messages.Add("OnJump", &MessageProbe::OnJump);
    messages.Add("OnFall", &MessageProbe::OnFall);
    messages.Add("OnLand", &MessageProbe::OnLand);
    messages.Add("OnExternalVelocity", &MessageProbe::OnExternalVelocity);
  }
  int Count(const std::string& message) const { return int(std::count(heard.begin(), heard.end(), message)); }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A rig (capsule 2 high, radius 0.5) with a motor, over a floor at y = 0, stepped one fixed step
// of 0.02 s per frame.
class MotorScene : public ::testing::Test {
 protected:
  MotorScene() {
    engine::RegisterMessages<MessageProbe>();
    engine::Time::setFixedDeltaTime(0.02);
    floor = Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  }

  static BoxShape* Box(const std::string& name, Vector3 centre, Vector3 size) {
    SceneObject object = SceneObject::Create(name);
    object.transform().setPosition(centre);
    auto* box = object.AddComponent<BoxShape>();
    box->setSize(size);
    return box;
  }

  CharacterMotor* Rig(Vector3 at, bool withProbe = true) {
    SceneObject rig = SceneObject::Create("Rig");
    rig.transform().setPosition(at);
    mover = rig.AddComponent<CapsuleMover>();
    motor = rig.AddComponent<CharacterMotor>();
    if (withProbe) probe = rig.AddComponent<MessageProbe>();
    return motor;
  }

  // A ramp of `degrees` rising along +x from x = 0, its top face through the origin's height at x = 0.
  void Ramp(float degrees) {
    auto* ramp = SceneObject::Create("Ramp").AddComponent<MeshShape>();
    float run = 40, rise = run * std::tan(degrees * engine::Deg2Rad);
    ramp->SetMesh({{-run, -rise, -10}, {-run, -rise, 10}, {run, rise, 10}, {run, rise, -10}}, {0, 1, 2, 0, 2, 3});
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(0.02);
  }
  Vector3 At() const { return motor->transform().position(); }

  engine::Engine engine;
  BoxShape* floor = nullptr;
  CapsuleMover* mover = nullptr;
  CharacterMotor* motor = nullptr;
  MessageProbe* probe = nullptr;
};

TEST_F(MotorScene, StandsOnFlatGroundWithoutDrift) {
  Rig({0, 1, 0});
  Step(5);
  const Vector3 start = At();
  for (int i = 0; i < 1000; ++i) {
    Step();
    ASSERT_TRUE(motor->IsGrounded()) << "step " << i;
  }
  EXPECT_NEAR(At().x, start.x, 1e-4f);
  EXPECT_NEAR(At().y, start.y, 1e-3f);
  EXPECT_NEAR(At().z, start.z, 1e-4f);
  EXPECT_NEAR(start.y, 1.0f, mover->skinWidth() + 0.01f);
  EXPECT_TRUE(probe->heard.empty());
  EXPECT_FALSE(motor->IsSliding());
}

TEST_F(MotorScene, FallsAtNoMoreThanTheFallSpeedAndLandsOnce) {
  for (bool withProbe : {true, false}) {
    SCOPED_TRACE(withProbe ? "with a receiver" : "without one");
    if (motor) SceneObject::DestroyNow(motor->sceneObject());
    probe = nullptr;
    Rig({0, 11, 0}, withProbe);
    motor->maxFallSpeed = 5;
    float fastest = 0;
    for (int i = 0; i < 250; ++i) {
      Step();
      ASSERT_TRUE(Finite(At()));
      fastest = std::max(fastest, -motor->movement.velocity.y);
    }
    EXPECT_NEAR(fastest, 5.0f, 0.05f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(At().y, 1.0f, mover->skinWidth() + 0.01f);
    if (withProbe) {
      EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnFall", "OnLand"}));
    }
  }
}

TEST_F(MotorScene, SlidesDownSlopesSteeperThanTheLimitAndStandsOnGentlerOnes) {
  struct Case {
    float degrees;
    bool slides;
  };
  for (Case test : {Case{30, false}, Case{60, true}}) {
    SCOPED_TRACE(test.degrees);
    SceneObject::DestroyNow(floor->sceneObject());
    Ramp(test.degrees);
    Rig({0, 1.3f, 0});
    Step(10);
    const Vector3 settled = At();
    float fastest = 0;
    bool slid = false;
    for (int i = 0; i < 60; ++i) {
      Step();
      fastest = std::max(fastest, engine::Vector3{motor->movement.velocity.x, 0, motor->movement.velocity.z}.magnitude());
      slid = slid || motor->IsSliding();
    }
    if (test.slides) {
      EXPECT_TRUE(slid);
      EXPECT_LT(At().x, settled.x - 2);  // down the ramp, which falls toward -x
      EXPECT_LE(fastest, motor->sliding.slidingSpeed + 0.01f);
      EXPECT_GT(fastest, 5.0f);
    } else {
      EXPECT_FALSE(slid);
      EXPECT_TRUE(motor->IsGrounded());
      EXPECT_NEAR(At().x, settled.x, 0.02f);
      EXPECT_NEAR(At().y, settled.y, mover->skinWidth() + 0.02f);  // it may settle into its skin
    }
    SceneObject::DestroyNow(motor->sceneObject());
    SceneObject::DestroyNow(SceneObject::Find("Ramp"));
    floor = Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  }
}

TEST_F(MotorScene, JumpsBaseHeightWhenReleasedAndMoreWhenHeld) {
  struct Case {
    bool held;
    float height;
  };
  for (Case test : {Case{false, 1.6f}, Case{true, 3.2f}}) {
    SCOPED_TRACE(test.held ? "held" : "released");
    if (motor) SceneObject::DestroyNow(motor->sceneObject());
    Rig({0, 1, 0});
    Step(5);
    const float ground = At().y;
    motor->inputJump = true;
    Step();
    EXPECT_TRUE(motor->IsJumping());
    float top = ground;
    for (int i = 0; i < 200; ++i) {
      // Held through the rise (a button still down after landing would jump again).
      motor->inputJump = test.held && i < 45;
      Step();
      top = std::max(top, At().y);
    }
    EXPECT_NEAR(top - ground, test.height, 0.15f);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnJump", "OnLand"}));
    EXPECT_TRUE(motor->IsGrounded());
  }
}

TEST_F(MotorScene, ACeilingEndsTheRise) {
  Box("Ceiling", {0, 3.5f, 0}, {10, 1, 10});  // its underside 1 m above the head
  Rig({0, 1, 0});
  Step(5);
  motor->inputJump = true;
  bool touched = false;
  float top = 0;
  for (int i = 0; i < 15; ++i) {  // 0.3 s held: the head meets the ceiling after about 0.2 s
    Step();
    touched = touched || motor->IsTouchingCeiling();
    top = std::max(top, At().y);
  }
  EXPECT_TRUE(touched);
  EXPECT_LT(top, 2.0f + mover->skinWidth() + 0.01f);  // the head 1 m up, within the skin
  EXPECT_TRUE(motor->inputJump);
  EXPECT_FALSE(motor->jumping.holdingJumpButton);  // the ceiling ended the held rise
  EXPECT_LT(motor->movement.velocity.y, 0.0f);
}

TEST_F(MotorScene, SetVelocityLeavesTheGround) {
  Rig({0, 1, 0});
  Step(5);
  const Vector3 start = At();
  motor->SetVelocity({2, 6, 0});
  EXPECT_FALSE(motor->IsGrounded());
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"OnExternalVelocity"}));
  Step();
  EXPECT_GT(At().y - start.y, 0.1f);  // 5.8 units a second for 0.02 s
  EXPECT_GT(At().x - start.x, 0.02f);
  Step(150);
  EXPECT_TRUE(motor->IsGrounded());
  EXPECT_EQ(probe->Count("OnLand"), 1);
}

TEST_F(MotorScene, PlatformsCarryTheRigAndHandOverTheirVelocityByTransferMode) {
  struct Case {
    MovementTransferOnJump mode;
    float lowest, highest;  // how far along x the rig goes in 0.3 s in the air after jumping off
  };
  const float platformSpeed = 3;
  // None keeps nothing; InitTransfer takes the platform's 3 units a second along and loses them to
  // the air acceleration (about 3 * 3 / (2 * 20)); PermaTransfer keeps them; PermaLocked stays
  // carried by the platform.
  for (Case test : {Case{MovementTransferOnJump::None, -0.02f, 0.02f}, Case{MovementTransferOnJump::InitTransfer, 0.15f, 0.35f},
                    Case{MovementTransferOnJump::PermaTransfer, 0.85f, 0.95f},
                    Case{MovementTransferOnJump::PermaLocked, 0.85f, 0.95f}}) {
    SCOPED_TRACE(int(test.mode));
    BoxShape* platform = Box("Platform", {0, 0.5f, 0}, {8, 1, 8});
    Rig({0, 2, 0});
    motor->movingPlatform.movementTransfer = test.mode;
    Step(10);
    ASSERT_EQ(motor->movingPlatform.activePlatform, platform->transform());
    const float startX = At().x;
    auto move = [&] {
      platform->transform().Translate({platformSpeed * 0.02f, 0, 0});
      Step();
    };
    // Carried: 1 s at 3 units a second.
    for (int i = 0; i < 50; ++i) move();
    EXPECT_NEAR(At().x - startX, platformSpeed * 1.0f, 0.1f);
    EXPECT_TRUE(motor->IsGrounded());
    // Leaving by a jump.
    motor->inputJump = true;
    move();
    motor->inputJump = false;
    const float leftAtX = At().x;
    if (test.mode == MovementTransferOnJump::InitTransfer || test.mode == MovementTransferOnJump::PermaTransfer) {
      EXPECT_NEAR(motor->movement.velocity.x, platformSpeed, 0.2f);  // taken along at the jump
    }
    for (int i = 0; i < 15; ++i) move();
    ASSERT_FALSE(motor->IsGrounded());
    EXPECT_GE(At().x - leftAtX, test.lowest);
    EXPECT_LE(At().x - leftAtX, test.highest);
    SceneObject::DestroyNow(motor->sceneObject());
    SceneObject::DestroyNow(platform->sceneObject());
    motor = nullptr;
  }
}

TEST_F(MotorScene, ATurningPlatformTurnsTheRigWithIt) {
  BoxShape* platform = Box("Platform", {0, 0.5f, 0}, {10, 1, 10});
  Rig({3, 2, 0});
  Step(10);
  const float radius = std::hypot(At().x, At().z);
  for (int i = 0; i < 45; ++i) {  // 2 degrees a step: 90 degrees
    platform->transform().Rotate({0, 2, 0});
    Step();
  }
  EXPECT_NEAR(std::hypot(At().x, At().z), radius, 0.1f);
  // Turned a quarter about the up: (3, 0) went to (0, -3).
  EXPECT_NEAR(At().x, 0, 0.15f);
  EXPECT_NEAR(At().z, -3, 0.15f);
  EXPECT_NEAR(motor->transform().eulerAngles().y, 90, 1.0f);
}

TEST(CharacterMotorSpeed, MaxSpeedInDirectionFollowsTheEllipseOfTheLimits) {
  engine::Engine engine;
  auto* motor = SceneObject::Create("Rig").AddComponent<CharacterMotor>();
  struct Case {
    Vector3 direction;
    float forward, sideways, backwards, boost;
    float expected;
  };
  const float diagonal = std::sqrt(0.5f);
  // (x, z / f) normalised, z times f again, length times the sideways limit; f = forward or
  // backwards over sideways.
  auto ellipse = [](float x, float z, float along, float sideways) {
    float f = along / sideways;
    Vector3 t = Vector3{x, 0, z / f}.normalized();
    t.z *= f;
    return t.magnitude() * sideways;
  };
  for (Case test : {
           Case{{0, 0, 0}, 5, 5, 5, 1, 0},
           Case{{0, 0, 1}, 5, 5, 5, 1, 5},
           Case{{0, 0, 1}, 5, 5, 5, 2, 10},
           Case{{0, 0, -1}, 8, 4, 2, 1, 2},
           Case{{0, 0, 1}, 8, 4, 2, 1, 8},
           Case{{1, 0, 0}, 8, 4, 2, 1, 4},
           Case{{1, 0, 0}, 8, 4, 2, 2, 8},
           Case{{0, 0, 3}, 8, 4, 2, 1, 8},  // the length of the direction does not count
           Case{{diagonal, 0, diagonal}, 8, 4, 2, 1, ellipse(diagonal, diagonal, 8, 4)},
           Case{{diagonal, 0, diagonal}, 8, 4, 2, 2, 2 * ellipse(diagonal, diagonal, 8, 4)},
           Case{{diagonal, 0, -diagonal}, 8, 4, 2, 1, ellipse(diagonal, -diagonal, 2, 4)},
       }) {
    SCOPED_TRACE(::testing::Message() << test.direction.x << "," << test.direction.z << " boost " << test.boost);
    motor->maxForwardSpeed = test.forward;
    motor->maxSidewaysSpeed = test.sideways;
    motor->maxBackwardsSpeed = test.backwards;
    motor->boostMults = test.boost;
    EXPECT_NEAR(motor->MaxSpeedInDirection(test.direction), test.expected, 1e-4f);
  }
}

TEST_F(MotorScene, WalksAtTheLimitAndAStepWithoutTimeRunsNothing) {
  Rig({0, 1, 0});
  Step(5);
  motor->inputMoveDirection = {0, 0, 1};
  Step(50);
  EXPECT_NEAR(motor->movement.velocity.z, 5.0f, 0.05f);
  // Paused: nothing moves and nothing turns infinite.
  engine::Time::setTimeScale(0);
  const Vector3 before = At();
  const Vector3 velocityBefore = motor->movement.velocity;
  Step(20);
  EXPECT_EQ(At(), before);
  EXPECT_EQ(motor->movement.velocity, velocityBefore);
  // Bullet time: tiny steps, no jump in position, still finite.
  engine::Time::setTimeScale(0.005);
  engine::Time::setFixedDeltaTime(0.02 * 0.005);
  Vector3 last = At();
  for (int i = 0; i < 200; ++i) {
    Step();
    ASSERT_TRUE(Finite(At()));
    ASSERT_TRUE(Finite(motor->movement.velocity));
    ASSERT_LT((At() - last).magnitude(), 0.01f);
    last = At();
  }
  EXPECT_TRUE(motor->IsGrounded());
  // A per-frame motor in a frame without time does nothing either.
  motor->usePhysicsStep = false;
  engine::Time::setTimeScale(0);
  const Vector3 frozen = At();
  Step(5);
  EXPECT_EQ(At(), frozen);
  EXPECT_TRUE(Finite(motor->movement.velocity));
}

}  // namespace
