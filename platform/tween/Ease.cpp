/*
 * Turns a tween's time fraction into a value fraction with one closed formula per curve. Evaluate
 * settles the two ends before it picks a formula, so no formula has to be exact there. Results are
 * not clamped: Back and Elastic curves leave 0..1 along the way. Both name lookups walk the table
 * in the header, so an entry there serves both directions.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/base/Math.h"

namespace engine::tween {
namespace {

// Sets how far Back overshoots: with this value OutBack peaks at about 1.1, near t = 0.58.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of 10 * t, so one swing lasts 0.3 of the tween; the in-out constant goes with
// 20 * t and gives a swing every 0.225.
constexpr float kElastic = 2 * Pi / 3;
constexpr float kElasticInOut = 2 * Pi / 4.5f;


// Four parabolas that meet at 1. As n is d squared, the first arc reaches 1 at t = 1 / d, and each
// offset lifts the next, smaller arc to end at 1 again. At t = 0.5 the second arc gives 0.015625 +
// 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In, out and in-out of a power curve t^power.
float InPower(float t, float power) { return std::pow(t, power); }
float OutPower(float t, float power) { return 1 - std::pow(1 - t, power); }
float InOutPower(float t, float power) {
  return t < 0.5f ? std::pow(2, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Beyond 1 the circular curves would take the root of a negative number and give NaN.
  t = mathf::Clamp01(t);
  // The ends are exact for every curve (the exponential and elastic forms only approach them).
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
    // The drop played backwards and upside down, so the small bounces come first.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a number that is no listed Ease; it then moves linearly.
  return t;
}

std::string_view ToString(Ease ease) {
  for (const auto& [value, name] : EnumNames<Ease>::values) {
    if (value == ease) return name;
  }
  return "Linear";
}

// The match is exact and case-sensitive: "outBack" gives none.
std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [value, known] : EnumNames<Ease>::values) {
    if (known == name) return value;
  }
  return std::nullopt;
}

}  // namespace engine::tween
