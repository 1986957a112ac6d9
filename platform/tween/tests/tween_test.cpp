/*
 * Checks single tweens from making to killing: time scales, delays, loops, callbacks, kills by
 * handle, target or id, destroyed targets, punches and rotations. Each test makes tweens on local
 * floats or scene objects, runs an engine through frames of known length and compares the outcome
 * with values worked out by hand. Frame lengths add up within a test, so inserting or changing a
 * frame shifts every later expectation.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/tween/Tweens.h"

namespace engine::tween {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // A float with a tween on it, linear so values are easy to read.
  Tween Value(float& value, float to, float duration) {
    // The setter writes through a reference, so the float has to live as long as frames are run
    // for the tween.
    return To([&value] { return value; }, [&value](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
  }

  // Long test frames count whole in game time too.
  void SetUp() override { Time::setMaximumDeltaTime(10); }

  Engine engine;
};

TEST_F(TweenTest, UnscaledTweensPlayWhileTheGameIsPausedAndScaledOnesWait) {
  Time::setTimeScale(0);
  float scaled = 0, unscaled = 0;
  Value(scaled, 1, 1);
  Value(unscaled, 1, 1).SetUnscaledTime();
  engine.RunFrame(0.25);
  engine.RunFrame(0.25);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0);
  // At twice the speed, a 0.25 s frame is 0.5 s of game time. The scaled tween starts from 0 here
  // and reaches 0.5, while the unscaled one adds 0.25 as before.
  Time::setTimeScale(2);
  engine.RunFrame(0.25);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, ATweenFirstMovesInTheFrameAfterItWasMadeAndReadsItsStartAfterTheDelay) {
  SceneObject box = SceneObject::Create("Box");
  std::vector<std::string> calls;
  Tween move = LocalMoveX(box.transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    calls.push_back("start at x=" + std::to_string(int(box.transform().localPosition().x)));
  });
  engine.RunFrame(0.25);
  box.transform().setLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  // The delay of 0.5 s is now used up exactly, so the tween starts in this frame and reads x = 4,
  // not the 0 it had when the tween was made.
  engine.RunFrame(0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"start at x=4"}));
  // Halfway from 4 to 10 is 7. The elapsed time is 1.0 because it includes the delay.
  engine.RunFrame(0.5);
  EXPECT_FLOAT_EQ(box.transform().localPosition().x, 7);
  EXPECT_DOUBLE_EQ(move.elapsed(), 1.0);

  // Made inside a frame (here in another tween's callback), a tween waits for the next frame.
  float value = 0;
  // The outer tween goes from 0 to 0 and serves only to run a callback inside a frame. The inner
  // one must not move in that same frame, so `value` is still 0 after it and 0.1 one frame later.
  Value(value, 0, 0.1f).OnComplete([&] { Value(value, 1, 1); });
  engine.RunFrame(0.1);
  EXPECT_FLOAT_EQ(value, 0);
  engine.RunFrame(0.1);
  EXPECT_FLOAT_EQ(value, 0.1f);
}

TEST_F(TweenTest, AYoyoLoopGoesThereAndBack) {
  float value = 0;
  Tween yoyo = Value(value, 10, 1).SetLoops(3, LoopType::Yoyo);
  struct Step {
    double frame;
    float value;
  };
  // The frames end at 0.25, 1, 1.5, 2, 2.25, 2.75 and 3 s. The second loop runs from 10 back to 0,
  // and the third goes out again, so an odd number of loops ends at 10.
  const Step steps[] = {{0.25, 2.5f}, {0.75, 10}, {0.5, 5}, {0.5, 0}, {0.25, 2.5f}, {0.5, 7.5f}, {0.25, 10}};
  double time = 0;
  for (const Step& step : steps) {
    time += step.frame;
    SCOPED_TRACE("at " + std::to_string(time) + " s");
    engine.RunFrame(step.frame);
    EXPECT_NEAR(value, step.value, 1e-4);
  }
  EXPECT_FALSE(yoyo.IsActive());  // three loops done: killed
}

TEST_F(TweenTest, RestartAndIncrementalLoopsAndStepCallbacks) {
  float restart = 0, incremental = 0;
  int steps = 0;
  Value(restart, 10, 1).SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++steps; });
  Value(incremental, 10, 1).SetLoops(-1, LoopType::Incremental);
  // At 1.5 s the restarted tween is halfway through its second loop, at 5. The incremental one
  // adds its change of 10 for each finished loop: 10 + 5 = 15, and 30 after three loops.
  engine.RunFrame(1.5);
  EXPECT_FLOAT_EQ(restart, 5);
  EXPECT_FLOAT_EQ(incremental, 15);
  engine.RunFrame(1.5);
  EXPECT_FLOAT_EQ(restart, 10);
  EXPECT_FLOAT_EQ(incremental, 30);
  // One call for each of the two loops, the last included.
  EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, KillLeavesTheValueOrCompletesIt) {
  struct Case {
    const char* name;
    bool complete;
    int loops;
    float expected;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"kill", false, 1, 2.5f, {"kill"}},
      {"kill completing", true, 1, 10, {"update", "complete", "kill"}},
      {"kill completing a yoyo of two loops ends at the start", true, 2, 0, {"update", "complete", "kill"}},
      {"kill completing an endless loop finishes its loop", true, -1, 10, {"update", "complete", "kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own engine. It is made before the tween, and it is the one whose frame
    // moves the tween.
    Engine fresh;
    Time::setMaximumDeltaTime(10);
    float value = 0;
    std::vector<std::string> calls;
    Tween tween = Value(value, 10, 1).SetLoops(c.loops, LoopType::Yoyo);
    fresh.RunFrame(0.25);
    // The callbacks are added after the frame has run, so the list holds only what Kill itself
    // sets off. Adding them earlier would put an extra "update" in front.
    tween.OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    tween.Kill(c.complete);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(calls.size(), c.calls.size());
  }
}

TEST_F(TweenTest, KillsByTargetAndByIdLeaveTheOthersRunning) {
  SceneObject mine = SceneObject::Create("Mine");
  SceneObject theirs = SceneObject::Create("Theirs");
  Tween moveMine = LocalMoveX(mine.transform(), 10, 1);
  Tween scaleMine = Scale(mine.transform(), 2.0f, 1);
  Tween moveTheirs = LocalMoveX(theirs.transform(), 10, 1);
  float a = 0, b = 0;
  Tween screenA = Value(a, 1, 1).SetId("victory");
  Value(b, 1, 1).SetId("defeat");

  EXPECT_TRUE(IsTweening(mine));
  // The move and the scale use different properties but share one target, the transform's object,
  // so both are killed.
  EXPECT_EQ(Kill(mine), 2);
  EXPECT_FALSE(IsTweening(mine));
  EXPECT_FALSE(moveMine.IsActive() || scaleMine.IsActive());
  EXPECT_EQ(KillById("victory"), 1);
  EXPECT_FALSE(screenA.IsActive());

  engine.RunFrame(0.5);
  EXPECT_GT(theirs.transform().localPosition().x, 0);
  EXPECT_GT(b, 0);
  EXPECT_EQ(mine.transform().localPosition().x, 0);
  // What is left is the move of `theirs` and the tween with the id "defeat".
  EXPECT_EQ(activeCount(), 2);

  // Pause and play by target keep time and value.
  EXPECT_EQ(Pause(theirs), 1);
  float shown = theirs.transform().localPosition().x;
  engine.RunFrame(0.25);
  EXPECT_EQ(theirs.transform().localPosition().x, shown);
  EXPECT_TRUE(IsTweening(theirs));
  // With the second argument true, a paused tween does not count, though it is still alive for the
  // plain question above.
  EXPECT_FALSE(IsTweening(theirs, true));
  Play(theirs);
  // 0.5 s before the pause and 0.5 s now make up the full second; the 0.25 s spent paused must not
  // count.
  engine.RunFrame(0.5);
  EXPECT_FALSE(moveTheirs.IsActive());
  EXPECT_FLOAT_EQ(theirs.transform().localPosition().x, 10);
}

// A component whose value a tween sets, counting the writes.
class Dial : public Component {
 public:
  explicit Dial(int* writes) : writes(writes) {}
  float value = 0;
  // Points at a counter outside the component, so the test can still read the count after the
  // component is destroyed.
  int* writes;
  void Set(float v) {
    value = v;
    ++*writes;
  }
};

TEST_F(TweenTest, ATweenOfADestroyedTargetStopsWithoutTouchingIt) {
  SceneObject object = SceneObject::Create("Dial");
  int writes = 0;
  auto* dial = object.AddComponent<Dial>(&writes);
  Ref<Dial> handle(dial);
  bool completed = false, killed = false;
  // The getter and the setter use the handle without asking whether the dial still exists. The
  // test relies on SetTarget to keep them from being called once it is destroyed.
  Tween tween = To([handle] { return handle->value; }, [handle](float v) { handle->Set(v); }, 1.0f, 1)
                    .SetTarget(dial)
                    .OnComplete([&] { completed = true; })
                    .OnKill([&] { killed = true; });
  Tween move = LocalMoveX(object.transform(), 5, 1);
  engine.RunFrame(0.25);
  EXPECT_EQ(writes, 1);

  SceneObject::Destroy(object);  // a destroy takes effect at the frame's end; the tween stops at once
  // No further write may happen in this frame. Losing the target counts as a kill and not as a
  // completion, so only OnKill has run.
  engine.RunFrame(0.25);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndAThrowingOneIsLogged) {
  LogCapture log;
  float value = 0;
  int updates = 0;
  Tween self;
  // `self` is declared first and captured by reference, so by the time a frame calls the lambda it
  // holds the finished handle.
  self = Value(value, 10, 1).OnUpdate([&] {
    if (++updates == 2) self.Kill();
  });
  // Throws on each update. The exception is logged and the tween lives on, which is why killing it
  // by id below still finds one.
  Value(value, 10, 1).OnUpdate([] { throw std::runtime_error("boom"); }).SetId("thrower");
  engine.RunFrame(0.1);
  engine.RunFrame(0.1);
  engine.RunFrame(0.1);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(self.IsActive());
  EXPECT_TRUE(log.Contains(LogType::Exception, "A tween callback failed: boom"));
  EXPECT_EQ(KillById("thrower"), 1);  // it went on
}

TEST_F(TweenTest, PunchesSwingAndEndWhereTheyBegan) {
  SceneObject zone = SceneObject::Create("Zone");
  Tween punch = PunchScale(zone.transform(), {1, 1, 1}, 1, 1, 1).SetLoops(3);
  // The offset of 0.75 is added to the starting scale of 1.
  engine.RunFrame(0.25);  // the first swing out: sin(pi/2) * (1 - 0.25)
  EXPECT_NEAR(zone.transform().localScale().x, 1.75f, 1e-4);
  // At 0.75 s the swing is sin(3pi/2) * (1 - 0.75) = -0.25, hence 0.75.
  engine.RunFrame(0.5);  // and back past the start
  EXPECT_NEAR(zone.transform().localScale().x, 0.75f, 1e-4);
  // Brings the total to 3 s, the end of the third loop. The comparison after it is exact, so the
  // start scale must come back without any rounding left over.
  engine.RunFrame(2.25);
  EXPECT_EQ(zone.transform().localScale(), Vector3::one());
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(TweenTest, RotationsTakeTheShortestWayOrTurnByEulerAngles) {
  SceneObject ring = SceneObject::Create("Ring");
  LocalRotate(ring.transform(), {0, 0, 350}, 1).SetEase(Ease::Linear);
  engine.RunFrame(0.5);  // -10 degrees the short way: halfway is -5
  // Compares by the angle between the two rotations, since q and -q are the same orientation and
  // comparing components could fail.
  EXPECT_NEAR(Quaternion::Angle(ring.transform().localRotation(), Quaternion::Euler(0, 0, -5)), 0, 0.01);
  SceneObject wheel = SceneObject::Create("Wheel");
  // The same 350 degrees taken as a plain number pass through 175 at half time.
  LocalRotate(wheel.transform(), {0, 0, 350}, 1, RotateMode::EulerAngles).SetEase(Ease::Linear);
  engine.RunFrame(0.5);
  EXPECT_NEAR(Quaternion::Angle(wheel.transform().localRotation(), Quaternion::Euler(0, 0, 175)), 0, 0.01);
}

}  // namespace
}  // namespace engine::tween
