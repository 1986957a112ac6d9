/*
 * Checks sequences by running an engine through frames of chosen length and comparing plain floats
 * with the values worked out for that moment. The cases cover placing items on the timeline, the
 * sequence's hold over the tweens placed in it, and looping.
 */
#include "platform/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/tween/Tweens.h"

namespace engine::tween {
namespace {

// The engine is a member, so it exists before SetUp and before any tween is made, and each test
// starts with a new one.
class SequenceTest : public ::testing::Test {
 protected:
  // Captures the float by reference, so it must outlive every frame that moves the tween.
  Tween Value(float& value, float to, float duration) {
    return To([&value] { return value; }, [&value](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
  }

  // Long test frames count whole in game time too.
  void SetUp() override { Time::setMaximumDeltaTime(10); }

  Engine engine;
};

TEST_F(SequenceTest, ItemsPlayAtTheirPlacesOnTheTimeline) {
  float a = 0, b = 0, c = 0;
  std::vector<std::string> calls;
  Sequence show = Sequence::Create();
  show.Append(Value(a, 1, 1))                               // 0 .. 1
      .Join(Value(b, 1, 0.5f))                              // 0 .. 0.5
      .AppendInterval(0.5f)                                 // .. 1.5
      .AppendCallback([&] { calls.push_back("callback"); })  // at 1.5
      .Append(Value(c, 1, 1));                              // 1.5 .. 2.5
  show.OnComplete([&] { calls.push_back("complete"); });
  // 1 for the first tween, 0.5 for the interval and 1 for the last. The joined tween ends inside
  // the first one's second and adds nothing.
  EXPECT_FLOAT_EQ(show.duration(), 2.5f);

  engine.RunFrame(0.25);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(c, 0);
  engine.RunFrame(1.0);  // 1.25: a and b done, in the interval
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_TRUE(calls.empty());
  // The step from 1.25 to 2.0 jumps over 1.5, so the callback must fire though no frame lands on
  // it, and `c` is then 0.5 s into its second.
  engine.RunFrame(0.75);  // 2.0
  EXPECT_EQ(calls, (std::vector<std::string>{"callback"}));
  EXPECT_FLOAT_EQ(c, 0.5f);
  engine.RunFrame(1.0);
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
  EXPECT_FALSE(show.IsActive());
  EXPECT_EQ(activeCount(), 0);
}

TEST_F(SequenceTest, PlacedTweensFollowTheSequenceAndDieWithIt) {
  // With game time stopped, only something on unscaled time can move `a`.
  Time::setTimeScale(0);
  float a = 0;
  Tween inner = Value(a, 1, 1);
  Sequence sequence = Sequence::Create();
  sequence.Append(inner).SetUnscaledTime();
  inner.Kill();  // not on its own
  EXPECT_TRUE(inner.IsActive());
  engine.RunFrame(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);  // on the sequence's real time, though the inner tween said game time

  // A tween already placed, or one that loops forever, is refused.
  LogCapture log;
  Sequence other = Sequence::Create();
  float b = 0;
  // Neither item is accepted, so the duration stays 0 and each refusal logs its own error, in this
  // order.
  other.Append(inner).Append(Value(b, 1, 1).SetLoops(-1));
  EXPECT_FLOAT_EQ(other.duration(), 0);
  EXPECT_EQ(log.messages(LogType::Error),
            (std::vector<std::string>{"A sequence was given a tween that is dead, its own or already placed",
                                      "A tween that loops forever cannot be placed in a sequence"}));

  sequence.Kill();
  EXPECT_FALSE(inner.IsActive());
  engine.RunFrame(0.25);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndYoyoLoopsPlayBack) {
  float restart = 0, yoyo = 0;
  int callbacks = 0;
  Sequence first = Sequence::Create();
  first.Append(Value(restart, 10, 1)).AppendCallback([&] { ++callbacks; });
  first.SetLoops(2);
  Sequence second = Sequence::Create();
  second.Append(Value(yoyo, 10, 1));
  second.SetLoops(2, LoopType::Yoyo);
  // At 1.25 s both are a quarter into their second loop: the restarted one is at 2.5, the one
  // playing back at 10 - 2.5 = 7.5.
  engine.RunFrame(1.25);
  EXPECT_FLOAT_EQ(restart, 2.5f);
  EXPECT_FLOAT_EQ(yoyo, 7.5f);
  EXPECT_EQ(callbacks, 1);
  // Passes the end at 2 s, so the callback at the end of the second loop fires too.
  engine.RunFrame(1.0);
  EXPECT_EQ(callbacks, 2);
  EXPECT_FLOAT_EQ(restart, 10);
  EXPECT_FLOAT_EQ(yoyo, 0);
}

}  // namespace
}  // namespace engine::tween
