/*
 * Checks the vector Slerp against results worked out by hand, then with opposite directions, where
 * the turning plane is not fixed by the input. The second test therefore checks angles and lengths
 * at the midpoint, not an exact vector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Math.h"

namespace engine {
namespace {

// The clamp keeps rounding from pushing the cosine past 1, which would make acos return NaN.
float AngleBetween(Vector3 a, Vector3 b) {
  return std::acos(mathf::Clamp(Vector3::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * Rad2Deg;
}

TEST(Vector3Slerp, TurnsByTheAngleAndStretchesLinearly) {
  struct Case {
    const char* name;
    Vector3 from, to;
    float t;
    Vector3 expected;
  };
  const float half = std::sqrt(0.5f);
  // A third of a quarter turn is 30 degrees from Z toward X at length 2: (2 sin 30, 0, 2 cos 30) =
  // (1, 0, 1.732). In the one-direction case, 1300 + 16700 * 0.01 = 1467.
  const Case cases[] = {
      {"a quarter turn, halfway", {1, 0, 0}, {0, 1, 0}, 0.5f, {half, half, 0}},
      {"a quarter turn with the length 1 -> 3", {1, 0, 0}, {0, 3, 0}, 0.5f, {2 * half, 2 * half, 0}},
      {"a third of a quarter turn", {0, 0, 2}, {2, 0, 0}, 1.0f / 3, {1, 0, std::sqrt(3.0f)}},
      {"the start", {1, 0, 0}, {0, 5, 0}, 0, {1, 0, 0}},
      {"the end", {1, 0, 0}, {0, 5, 0}, 1, {0, 5, 0}},
      {"t above 1 stops at the end", {1, 0, 0}, {0, 5, 0}, 3, {0, 5, 0}},
      {"t below 0 stays at the start", {1, 0, 0}, {0, 5, 0}, -2, {1, 0, 0}},
      {"one direction: only the length moves", {0, 1300, 0}, {0, 18000, 0}, 0.01f, {0, 1467, 0}},
      {"from zero: a straight line", {0, 0, 0}, {0, 4, 0}, 0.25f, {0, 1, 0}},
      {"to zero: a straight line", {0, 4, 0}, {0, 0, 0}, 0.25f, {0, 3, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Vector3 got = Vector3::Slerp(test.from, test.to, test.t);
    EXPECT_NEAR(got.x, test.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, test.expected.y, 1e-3f);
    EXPECT_NEAR(got.z, test.expected.z, 1e-3f);
  }
}

TEST(Vector3Slerp, OppositeDirectionsTurnThroughAPerpendicular) {
  // The X start needs the other helper axis in Slerp, as it is parallel to right().
  for (Vector3 from : {Vector3{1, 0, 0}, Vector3{0, 2, 0}, Vector3{0, 0, -3}}) {
    SCOPED_TRACE(from.magnitude());
    Vector3 to = from * -2.0f;
    Vector3 middle = Vector3::Slerp(from, to, 0.5f);
    EXPECT_NEAR(AngleBetween(middle, from), 90, 1e-2f);
    // The end is twice as long as the start, so halfway the length is 1.5 times.
    EXPECT_NEAR(middle.magnitude(), from.magnitude() * 1.5f, 1e-3f);
    Vector3 end = Vector3::Slerp(from, to, 1);
    EXPECT_NEAR((end - to).magnitude(), 0, 1e-3f);
  }
}

}  // namespace
}  // namespace engine
