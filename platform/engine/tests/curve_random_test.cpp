/*
 * Checks curve evaluation and the random number generator mainly at their edges: outside the keys,
 * with no key or one, and with empty or reversed ranges. The curve tests need no engine except for
 * the field table that loads one from JSON, while RandomNumbers::Get() depends on the current
 * Engine, so one is made before each use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Curve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"

namespace engine {
namespace {

TEST(Curve, EvaluatesBetweenKeysAndHoldsOutside) {
  // Level from -90 to 0, then falling to 0 at 90: time 30 is a third of the way down and gives
  // 2/3, time 45 gives 0.5.
  Curve slope = Curve::Linear({{-90, 1}, {0, 1}, {90, 0}});
  struct Case {
    float time, value;
  };
  for (Case test : {Case{-200, 1}, Case{-90, 1}, Case{-45, 1}, Case{0, 1}, Case{30, 2.0f / 3}, Case{45, 0.5f},
                    Case{90, 0}, Case{500, 0}}) {
    SCOPED_TRACE(test.time);
    EXPECT_NEAR(slope.Evaluate(test.time), test.value, 1e-5f);
  }
  // Flat slopes at both keys: an eased S between them, half way at the middle.
  Curve ease({{0, 0, 0, 0}, {1, 10, 0, 0}});
  EXPECT_NEAR(ease.Evaluate(0.5f), 5, 1e-5f);
  // The eased form is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and times 10 it
  // is 1.5625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-4f);
  // An infinite slope holds the value until the next key.
  Curve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(Curve().Evaluate(3), 0);
  Curve single({{2, 7, 0, 0}});
  EXPECT_FLOAT_EQ(single.Evaluate(-1), 7);
}

TEST(Curve, KeysStaySortedAndLoadFromFields) {
  Curve curve;
  curve.AddKey({1, 10, 0, 0});
  curve.AddKey({0, 0, 0, 0});
  EXPECT_FLOAT_EQ(curve.keys().front().time, 0);
  // The later key comes first in the JSON, so loading must sort too. Sorted, the curve is a
  // straight line from 0 to 4 over two seconds and gives 2 at time 1.
  Json json = Json::parse(R"({"keys": [{"time": 2, "value": 4, "inSlope": 2, "outSlope": 2},
                                       {"time": 0, "value": 0, "inSlope": 2, "outSlope": 2}]})");
  Curve loaded;
  FieldReader reader;
  FieldsOf<Curve>().ReadAt(&loaded, json, reader);
  ASSERT_FALSE(reader.failed()) << reader.FirstProblem();
  EXPECT_NEAR(loaded.Evaluate(1), 2, 1e-5f);
}

TEST(RandomNumbers, RangesAndTheirEnds) {
  Engine engine;
  RandomNumbers& random = RandomNumbers::Get();
  random.Seed(7);
  bool seen[5] = {};
  for (int i = 0; i < 2000; ++i) {
    // The upper end is excluded for whole numbers but allowed for floats, hence LT here and LE
    // below.
    int value = random.IntBetween(0, 5);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 5);
    seen[value] = true;
    float f = random.FloatBetween(-3, 3);
    ASSERT_GE(f, -3);
    ASSERT_LE(f, 3);
    Quaternion q = random.AnyRotation();
    ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
  }
  for (bool hit : seen) EXPECT_TRUE(hit);
  EXPECT_EQ(random.IntBetween(4, 4), 4);
  // An empty or reversed whole-number range gives its first bound; a reversed float range still
  // gives a value between the two.
  EXPECT_EQ(random.IntBetween(4, 1), 4);
  EXPECT_EQ(random.IntBetween(-5, -4), -5);
  EXPECT_FLOAT_EQ(random.FloatBetween(2, 2), 2);
  float reversed = random.FloatBetween(3, 1);
  EXPECT_GE(reversed, 1);
  EXPECT_LE(reversed, 3);
}

TEST(RandomNumbers, ASeedReplaysARunAndEachEngineHasItsOwn) {
  std::vector<int> first, second;
  {
    Engine engine;
    RandomNumbers::Get().Seed(1234);
    for (int i = 0; i < 20; ++i) first.push_back(RandomNumbers::Get().IntBetween(0, 1000));
  }
  {
    Engine engine;
    RandomNumbers::Get().Seed(1234);
    {
      Engine other;  // its own generator: drawing here leaves the first engine's sequence alone
      RandomNumbers::Get().IntBetween(0, 10);
    }
    for (int i = 0; i < 20; ++i) second.push_back(RandomNumbers::Get().IntBetween(0, 1000));
  }
  EXPECT_EQ(first, second);
  Engine engine;
  // Read before anything is drawn. Seeding with it again must give the same first number, so a run
  // nobody seeded can be replayed too.
  std::uint32_t seed = RandomNumbers::Get().seed();
  int drawn = RandomNumbers::Get().IntBetween(0, 1 << 30);
  RandomNumbers::Get().Seed(seed);
  EXPECT_EQ(RandomNumbers::Get().IntBetween(0, 1 << 30), drawn);
}

}  // namespace
}  // namespace engine
