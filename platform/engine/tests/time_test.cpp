/*
 * Checks how a frame's length turns into game time, real time and fixed steps, how the device
 * clock is replaced, and when fed key events become readable. Each test makes its own Engine
 * first, drives it and then reads the results through static calls such as Time::deltaTime. Frame
 * lengths are given to RunFrame in seconds, so no test waits for real time to pass.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  std::vector<double> fixedDeltas;

 protected:
  void OnFixedStep() override {
    ++fixedSteps;
    // Within a fixed step deltaTime reads as the length of that step, not of the frame.
    fixedDeltas.push_back(Time::deltaTime());
  }
};

TEST(Time, ScaledTimeFollowsTheScaleAndRealTimeDoesNot) {
  Engine engine;
  Time::setTimeScale(0.5);
  engine.RunFrame(0.1);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 0.1);
  Time::setTimeScale(0);
  engine.RunFrame(0.1);
  // The first frame adds 0.1 * 0.5 = 0.05 and the second, at scale 0, adds nothing, while the
  // unscaled time takes 0.1 from both.
  EXPECT_DOUBLE_EQ(Time::time(), 0.05);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.2);
  EXPECT_DOUBLE_EQ(Time::realSecondsSinceStart(), 0.2);
  EXPECT_EQ(Time::frameCount(), 2u);
  Time::setTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST(Time, ALongFrameIsCappedForGameTimeOnly) {
  Engine engine;
  engine.RunFrame(2.0);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(Time::realSecondsSinceStart(), 2.0);
}

struct FixedCase {
  const char* name;
  double timeScale;
  double fixedStep;
  int frames;
  double frameTime;
  int expectedSteps;
};

TEST(Time, FixedStepsRunFromScaledTime) {
  // In bullet time a 0.02 s frame gives 0.02 * 0.005 = 0.0001 s of game time. A step scaled to
  // 0.0001 runs once a frame; the normal 0.02 step needs 200 frames, so 400 frames give 2.
  const std::vector<FixedCase> cases = {
      {"one step per 0.02 s frame", 1.0, 0.02, 10, 0.02, 10},
      {"two steps per 0.04 s frame", 1.0, 0.02, 5, 0.04, 10},
      {"paused: none", 0.0, 0.02, 10, 0.02, 0},
      {"bullet time with the step scaled too", 0.005, 0.02 * 0.005, 10, 0.02, 10},
      {"bullet time with the normal step", 0.005, 0.02, 400, 0.02, 2},
      {"a zero step runs none", 1.0, 0.0, 10, 0.02, 0},
      {"a negative step runs none", 1.0, -1.0, 10, 0.02, 0},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto* counter = SceneObject::Create("counter").AddComponent<StepCounter>();
    Time::setTimeScale(c.timeScale);
    Time::setFixedDeltaTime(c.fixedStep);
    for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frameTime);
    EXPECT_EQ(counter->fixedSteps, c.expectedSteps);
  }
}

TEST(Time, AChangedFixedStepTakesEffectAtTheNextStep) {
  Engine engine;
  auto* counter = SceneObject::Create("counter").AddComponent<StepCounter>();
  engine.RunFrame(0.04);  // two steps of 0.02
  Time::setFixedDeltaTime(0.01);
  engine.RunFrame(0.04);  // four steps of 0.01
  Time::setFixedDeltaTime(0);
  engine.RunFrame(0.04);  // none, and nothing piles up
  Time::setFixedDeltaTime(0.02);
  engine.RunFrame(0.02);
  // 2 + 4 + 0 + 1 steps. Had the 0.04 s under the zero step been saved up, the last frame would
  // have run three steps instead of one.
  EXPECT_EQ(counter->fixedSteps, 7);
  EXPECT_DOUBLE_EQ(counter->fixedDeltas.front(), 0.02);
  EXPECT_DOUBLE_EQ(counter->fixedDeltas[2], 0.01);
}

TEST(Time, TheDeviceClockCanBeReplaced) {
  Engine engine;
  ManualDeviceClock clock(DeviceClock::TimePoint(std::chrono::hours(1000)), std::chrono::minutes(120));
  engine.SetClock(&clock);
  EXPECT_EQ(DeviceTime::UtcNow(), DeviceClock::TimePoint(std::chrono::hours(1000)));
  EXPECT_EQ(DeviceTime::LocalNow(), DeviceClock::TimePoint(std::chrono::hours(1002)));
  clock.Advance(std::chrono::seconds(5));
  EXPECT_EQ(DeviceTime::UtcNow() - DeviceClock::TimePoint(std::chrono::hours(1000)), std::chrono::seconds(5));
}

TEST(Input, KeysReadDownForOneFrameAndHeldUntilReleased) {
  Engine engine;
  engine.input().PressKey(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "fed events wait for the next frame";
  engine.RunFrame(0.02);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  engine.RunFrame(0.02);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  engine.input().ReleaseKey(KeyCode::Escape);
  engine.RunFrame(0.02);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // A press and a release fed before the same frame must both show in it, or a quick tap would be
  // lost.
  engine.input().TapKey(KeyCode::C);
  engine.RunFrame(0.02);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
}

}  // namespace
}  // namespace engine
