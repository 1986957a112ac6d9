/*
 * Runs bodies through fixed physics steps and checks their motion, the control of stepping, layer
 * filtering, and the trigger and collision callbacks. A fixture owns the engine and feeds it
 * frames exactly one step long, so expected values can be worked out by hand from a number of
 * frames. A second fixture builds on it with a trigger zone and a kinematic visitor that tests
 * move by writing its transform. Listeners on both sides append to one shared log, which must be
 * attached before frames run; tests then compare its lines.
 */
#include <gtest/gtest.h>

#include "platform/physics/ContactEvents.h"
#include "platform/physics/tests/PhysicsScene.h"

namespace engine::physics {
namespace {

using testing::Box;
using testing::Place;
using testing::Sphere;

class Simulation : public ::testing::Test {
 protected:
  // The frame length used by Frames equals this fixed step, so at time scale 1 a call of Frames(n)
  // advances n steps, or n * 0.02 s.
  Simulation() {
    Time::setFixedDeltaTime(0.02);
    Time::setMaximumDeltaTime(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(0.02);
  }
  PhysicsBody* Crate(const std::string& name, Vector3 position) {
    BoxShape* box = Box(name, position);
    return box->sceneObject().AddComponent<PhysicsBody>();
  }

  // Declared before world because members are initialised in this order: the engine must be up
  // when PhysicsWorld::Get() runs.
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Get();
};

TEST_F(Simulation, BodiesFallUnderGravityUnlessToldOtherwise) {
  PhysicsBody* falling = Crate("Falling", {0, 100, 0});
  PhysicsBody* floating = Crate("Floating", {5, 100, 0});
  floating->setUsesGravity(false);
  PhysicsBody* held = Crate("Held", {10, 100, 0});
  held->setKinematic(true);
  Frames(50);  // one second
  // Adding up 50 steps differs from the closed form by about 9.81 * 0.02 / 2 = 0.1, which the
  // tolerance of 0.25 leaves room for.
  EXPECT_NEAR(falling->transform().position().y, 100 - 0.5f * 9.81f, 0.25f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 100);
  EXPECT_FLOAT_EQ(held->transform().position().y, 100);

  world.setGravity({0, 0, 0});
  Vector3 before = falling->transform().position();
  Frames(10);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);  // no pull, no loss
  // Ten frames at a steady 9.81 cover about 1.96 units, so a drop of more than 1.5 shows that the
  // body kept its speed once gravity was gone.
  EXPECT_LT(falling->transform().position().y, before.y - 1.5f);
}

TEST_F(Simulation, PushModes) {
  struct Case {
    PushMode mode;
    float mass;
    Vector3 push;
    float expectedSpeed;  // after one 0.02 s step
  };
  // Only Force and Impulse divide by the mass, and only Force and Acceleration scale with the
  // step: the speeds come to 1, 2, 50 and 100.
  const std::vector<Case> cases = {
      {PushMode::Force, 2, {100, 0, 0}, 100 / 2.0f * 0.02f},
      {PushMode::Acceleration, 2, {100, 0, 0}, 100 * 0.02f},
      {PushMode::Impulse, 2, {100, 0, 0}, 100 / 2.0f},
      {PushMode::VelocityChange, 2, {100, 0, 0}, 100},
  };
  int index = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(index);
    // Earlier bodies stay in the world and keep moving. The spacing of 10 keeps them apart: the
    // impulse body covers 2 units in its own two frames and 2 more in the next case's, well short
    // of its neighbour.
    PhysicsBody* body = Crate("Pushed" + std::to_string(index), {float(index) * 10, 50, 0});
    body->setUsesGravity(false);
    body->setMass(test.mass);
    body->AddForce(test.push, test.mode);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, test.expectedSpeed, test.expectedSpeed * 1e-3f);
    Frames(1);  // a force lasts one step, the rest stays
    EXPECT_NEAR(body->velocity().x, test.expectedSpeed, test.expectedSpeed * 1e-3f);
    ++index;
  }
}

TEST_F(Simulation, DragFrozenAxesAndTorque) {
  PhysicsBody* body = Crate("Spun", {0, 50, 0});
  body->setUsesGravity(false);
  body->setDrag(1);
  body->setVelocity({10, 0, 0});
  Frames(1);
  // Drag divides the speed by 1 + drag * step, giving 9.8039. Multiplying by 1 - 0.02 would give
  // 9.8, which the tolerance of 0.001 tells apart.
  EXPECT_NEAR(body->velocity().x, 10 / 1.02f, 1e-3f);

  body->setAngularDrag(0);
  body->setRotationFrozen(true, false, true);
  body->AddTorque({5, 5, 5}, PushMode::VelocityChange);
  Frames(1);
  EXPECT_FLOAT_EQ(body->angularVelocity().x, 0);
  EXPECT_NEAR(body->angularVelocity().y, 5, 1e-3f);
  EXPECT_FLOAT_EQ(body->angularVelocity().z, 0);
}

TEST_F(Simulation, MovingTheTransformMovesTheBody) {
  PhysicsBody* body = Crate("Moved", {0, 50, 0});
  body->setUsesGravity(false);
  body->setVelocity({0, 0, 1});
  Frames(1);
  body->transform().setPosition({20, 0, 0});
  Frames(1);
  EXPECT_NEAR(body->transform().position().x, 20, 1e-4f);
  // The first frame had already moved the body to z = 0.02, and the write put z back to 0. Reading
  // 0.02 and not 0.04 shows that the step started from the written position with the velocity
  // kept.
  EXPECT_NEAR(body->transform().position().z, 0.02f, 1e-4f);
  auto hit = world.CastRay({20, 0, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, body);
}

TEST_F(Simulation, BlastPushPointsAwayAndFallsOffWithDistance) {
  struct Case {
    Vector3 position;
    float lift;
    float expectedSpeed;
    Vector3 expectedDirection;
  };
  const float power = 10, radius = 8;
  // Speed falls linearly from full power at the centre to zero at the radius: 7.5 at distance 2,
  // 2.5 at 6, nothing at 9. Lift lowers the point the push comes from but not the distance used
  // for the falloff: at (4, 0, 0) with lift 4 the speed is still 10 * (1 - 4 / 8) = 5, directed
  // along (4, 4, 0). A body right at the centre has no direction away from it and is pushed
  // straight up.
  const std::vector<Case> cases = {
      {{2, 0, 0}, 0, power * (1 - 2 / radius), {1, 0, 0}},
      {{0, 0, 6}, 0, power * (1 - 6 / radius), {0, 0, 1}},
      {{0, 0, -9}, 0, 0, {0, 0, 0}},
      {{4, 0, 0}, 4, power * (1 - 4 / radius), Vector3{1, 1, 0}.normalized()},
      {{0, 0, 0}, 0, power, {0, 1, 0}},
  };
  int index = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(index);
    SceneObject ring = Place("Ring" + std::to_string(index), Vector3{0, 100, 0} + Vector3{float(index) * 50, 0, 0});
    SceneObject object = Place("Blasted" + std::to_string(index), ring.transform().position() + test.position);
    auto* body = object.AddComponent<PhysicsBody>();
    body->setUsesGravity(false);
    body->AddBlastPush(power, ring.transform().position(), radius, test.lift, PushMode::Impulse);
    // Read without running a frame: the impulse shows in the velocity at once.
    Vector3 velocity = body->velocity();
    EXPECT_NEAR(velocity.magnitude(), test.expectedSpeed, 1e-3f);
    if (test.expectedSpeed > 0) {
      EXPECT_NEAR(Vector3::Dot(velocity.normalized(), test.expectedDirection), 1.0f, 1e-4f);
    }
    ++index;
  }
}

TEST_F(Simulation, NoStepsWithoutScaledTimeOrWithoutAStep) {
  PhysicsBody* body = Crate("Still", {0, 10, 0});
  Frames(1);
  std::uint64_t steps = world.stepCount();
  float y = body->transform().position().y;
  Time::setTimeScale(0);
  Frames(5);
  EXPECT_EQ(world.stepCount(), steps);
  // Scaled time flows again here, so in the frames that follow it is the step length of 0, then
  // -1, that holds the world still.
  Time::setTimeScale(1);
  Time::setFixedDeltaTime(0);
  Frames(5);
  Time::setFixedDeltaTime(-1);
  Frames(5);
  EXPECT_EQ(world.stepCount(), steps);
  EXPECT_FLOAT_EQ(body->transform().position().y, y);
  // Bullet time: a tiny scale with the step scaled with it, changed frame by frame.
  Time::setTimeScale(0.005);
  // A 0.02 s frame at scale 0.005 gives 0.0001 s of scaled time, exactly one step. The later pair,
  // 0.5 and 0.01, matches in the same way, hence three steps in all.
  Time::setFixedDeltaTime(0.0001);
  Frames(2);
  EXPECT_EQ(world.stepCount(), steps + 2);
  Time::setTimeScale(0.5);
  Time::setFixedDeltaTime(0.01);
  Frames(1);
  EXPECT_EQ(world.stepCount(), steps + 3);
  EXPECT_LT(body->transform().position().y, y);
}

TEST_F(Simulation, LayerMatrixDecidesWhatCollides) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 8);
  PhysicsBody* ghost = Crate("Ghost", {0, 2, 0});
  ghost->sceneObject().setLayer(9);
  PhysicsBody* solid = Crate("Solid", {5, 2, 0});
  world.SetLayersCollide(8, 9, false);
  // Set as (8, 9) and asked as (9, 8): the matrix is symmetric.
  EXPECT_FALSE(world.LayersCollide(9, 8));
  EXPECT_TRUE(world.LayersCollide(8, 0));
  Frames(100);
  // Two seconds of free fall take the ghost some 19 units down, while the solid crate rests with
  // its centre half its height above the ground's top at y = 0.
  EXPECT_LT(ghost->transform().position().y, -5);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
}

// Records what its object hears; may act on the first entry.
struct Listener : Component, ContactReceiver {
  std::vector<std::string>* log = nullptr;
  std::function<void(const TriggerContact&)> onEntered;
  // Needs log to be set. A destroyed object tests false and is written as "(gone)", since its name
  // can't be asked for.
  void Note(const char* what, SceneObject other) {
    log->push_back(name() + " " + what + " " + (other ? other.name() : std::string("(gone)")));
  }
  void OnEnteredTrigger(const TriggerContact& contact) override {
    Note("entered", contact.otherObject);
    // Runs after the note, so the entry is logged even when the callback ends the other object.
    if (onEntered) onEntered(contact);
  }
  void OnInsideTrigger(const TriggerContact& contact) override { Note("inside", contact.otherObject); }
  void OnLeftTrigger(const TriggerContact& contact) override { Note("left", contact.otherObject); }
  void OnCollisionStarted(const CollisionContact& contact) override {
    Note("hit", contact.otherObject);
    normal = contact.normal;
    point = contact.point;
  }
  Vector3 normal, point;
};

class Triggers : public Simulation {
 protected:
  Triggers() {
    BoxShape* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->setTrigger(true);
    zoneListener = zone->sceneObject().AddComponent<Listener>();
    zoneListener->log = &log;
    SceneObject visitor = Place("Visitor", {0, 0, -5});
    visitor.AddComponent<SphereShape>();
    // Kinematic, so gravity leaves the visitor where the test puts it.
    visitor.AddComponent<PhysicsBody>()->setKinematic(true);
    visitorListener = visitor.AddComponent<Listener>();
    visitorListener->log = &log;
  }
  SceneObject Visitor() { return visitorListener->sceneObject(); }

  std::vector<std::string> log;
  Listener* zoneListener = nullptr;
  Listener* visitorListener = nullptr;
};

TEST_F(Triggers, EnteredInsideLeftReachBothObjects) {
  Frames(1);
  EXPECT_TRUE(log.empty());
  Visitor().transform().setPosition({0, 0, 0});
  // The first of these frames brings the entry, the second the stay.
  Frames(2);
  Visitor().transform().setPosition({0, 0, 5});
  Frames(1);
  // One frame more, to show that leaving is reported once.
  Frames(1);
  std::vector<std::string> expected = {"Zone entered Visitor", "Visitor entered Zone", "Zone inside Visitor",
                                       "Visitor inside Zone",  "Zone left Visitor",    "Visitor left Zone"};
  std::vector<std::string> sorted = log;
  // Within one step the two sides may come in either order.
  for (std::size_t i = 0; i + 1 < sorted.size(); i += 2) {
    // Each step logs two adjacent lines, so sorting within pairs removes the order of the sides
    // but keeps the order of the steps.
    if (sorted[i] > sorted[i + 1]) std::swap(sorted[i], sorted[i + 1]);
  }
  for (std::size_t i = 0; i + 1 < expected.size(); i += 2) {
    if (expected[i] > expected[i + 1]) std::swap(expected[i], expected[i + 1]);
  }
  EXPECT_EQ(sorted, expected);
}

TEST_F(Triggers, AnObjectDisabledOrDestroyedInACallbackLeavesAndHearsNoMore) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (Case test : {Case{"disabled", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(test.name);
    log.clear();
    SceneObject visitor = Visitor();
    // Whichever side hears first ends the other's part; the other hears nothing of this entry.
    auto end = [&, test](Listener* self, Listener* other) {
      // Copies test and other, because the parameters of end are gone by the time a later frame
      // calls this.
      self->onEntered = [&, test, other](const TriggerContact&) {
        if (test.destroy) SceneObject::Destroy(other->sceneObject());
        else other->sceneObject().SetActive(false);
      };
    };
    end(zoneListener, visitorListener);
    end(visitorListener, zoneListener);
    visitor.transform().setPosition({0, 0, 0});
    Frames(1);
    ASSERT_EQ(log.size(), 1u);
    bool zoneFirst = log[0] == "Zone entered Visitor";
    EXPECT_TRUE(zoneFirst || log[0] == "Visitor entered Zone");
    Frames(1);
    // The survivor hears that the other left, once; the ended side hears nothing more.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], zoneFirst ? std::string("Zone left ") + (test.destroy ? "(gone)" : "Visitor")
                                : std::string("Visitor left ") + (test.destroy ? "(gone)" : "Zone"));
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
    if (test.destroy) break;  // the scene is spent
    // Back again: the deactivated side returns, the pair starts over.
    (zoneFirst ? visitor : zoneListener->sceneObject()).SetActive(true);
    // Cleared before the next frame; otherwise the first side to hear would end the other again
    // and one line would be logged instead of two.
    zoneListener->onEntered = nullptr;
    visitorListener->onEntered = nullptr;
    log.clear();
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    // Takes the visitor out of the zone so that the next case begins with a fresh entry; the lines
    // this logs are dropped by the clear at the top of the loop.
    visitor.transform().setPosition({0, 0, -5});
    Frames(1);
  }
}

TEST_F(Simulation, CollisionStartedCarriesPointAndNormal) {
  BoxShape* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto* floorListener = floor->sceneObject().AddComponent<Listener>();
  std::vector<std::string> log;
  floorListener->log = &log;
  PhysicsBody* crate = Crate("Crate", {0, 1, 0});
  auto* crateListener = crate->sceneObject().AddComponent<Listener>();
  crateListener->log = &log;
  // The crate falls half a unit in about 0.32 s and lies on the floor for the rest of the 1.2 s,
  // so repeated reports would show up in the log.
  Frames(60);
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"Crate hit Floor", "Floor hit Crate"}));  // once, not every step
  // The normal points from the other object towards the listener: up for the crate, down for the
  // floor.
  EXPECT_NEAR(crateListener->normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(floorListener->normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(crateListener->point.y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine::physics
