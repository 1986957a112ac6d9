// The engine's random numbers: a 64-bit permuted congruential generator, the same on every device.

#include "platform/engine/RandomNumbers.h"

#include <cmath>
#include <random>

#include "platform/engine/EngineLocal.h"

namespace engine {

RandomNumbers::RandomNumbers() { Seed(std::random_device{}()); }

RandomNumbers& RandomNumbers::Get() { return EngineLocal<RandomNumbers>::Get(); }

// Restarting from state 0 makes the sequence depend on the seed alone, whatever was drawn before.
// The step on each side of the addition spreads the seed's bits before the first number is handed
// out.
void RandomNumbers::Seed(std::uint32_t seed) {
  seed_ = seed;
  state_ = 0;
  Next();
  state_ += 0x853C49E6748FEA9Bull ^ seed;
  Next();
}

std::uint32_t RandomNumbers::Next() {
  std::uint64_t old = state_;
  // Unsigned overflow wraps modulo 2^64 here, which the generator relies on. The result below is
  // made from the old state.
  state_ = old * 6364136223846793005ull + 1442695040888963407ull;
  auto shifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
  auto rotation = std::uint32_t(old >> 59u);
  // A rotation of 0 would need a left shift by 32, which is undefined for 32 bits; the mask turns
  // it into 0.
  return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

int RandomNumbers::IntBetween(int low, int high) {
  if (high <= low) return low;
  // Taken in 64 bits because high - low can overflow an int.
  std::uint64_t span = std::uint64_t(std::int64_t(high) - std::int64_t(low));
  // Scales the draw instead of taking a remainder: for 0 to 5, a draw of 2^31 gives 2 and the
  // largest draw gives 4, so `high` is never reached.
  return int(std::int64_t(low) + std::int64_t((std::uint64_t(Next()) * span) >> 32));
}

// Divides by 2^32 - 1, so the largest draw gives exactly 1.
float RandomNumbers::Fraction() { return float(double(Next()) / 4294967295.0); }

float RandomNumbers::FloatBetween(float low, float high) {
  float value = low + (high - low) * Fraction();
  // Rounding may step just past an end.
  float bottom = std::min(low, high), top = std::max(low, high);
  return std::min(std::max(value, bottom), top);
}

Quaternion RandomNumbers::AnyRotation() {
  // Three uniform numbers to a uniform unit quaternion.
  double u1 = double(Next()) / 4294967296.0, u2 = double(Next()) / 4294967296.0, u3 = double(Next()) / 4294967296.0;
  // u1 stays below 1 and a² + b² = 1, so the four parts already have unit length before rounding
  // to float.
  double a = std::sqrt(1 - u1), b = std::sqrt(u1);
  constexpr double kTwoPi = 6.283185307179586;
  return Quaternion{float(a * std::sin(kTwoPi * u2)), float(a * std::cos(kTwoPi * u2)), float(b * std::sin(kTwoPi * u3)),
                    float(b * std::cos(kTwoPi * u3))}
      .normalized();
}

}  // namespace engine
