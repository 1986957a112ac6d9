#pragma once
// The engine's random numbers: one generator per engine, seeded from the device unless seeded,
// so that a run can be replayed from its seed.
//
//   int row = engine::RandomNumbers::Get().IntBetween(0, 5);       // 0..4
//   float spread = engine::RandomNumbers::Get().FloatBetween(-10, 10);
//   engine::RandomNumbers::Get().Seed(1234);                      // the same numbers again

#include <cstdint>

#include "platform/base/Math.h"

namespace engine {

class Engine;

class RandomNumbers {
 public:
  RandomNumbers();
  // The current engine's generator.
  static RandomNumbers& Get();

  // Starts the sequence of `seed` over.
  void Seed(std::uint32_t seed);
  std::uint32_t seed() const { return seed_; }

  // An integer in [low, high); `low` when the range is empty (high <= low).
  int IntBetween(int low, int high);
  // A float in [low, high], both ends included (either order).
  float FloatBetween(float low, float high);
  // A float in [0, 1], both ends included.
  float Fraction();
  // A rotation drawn evenly from all rotations.
  Quaternion AnyRotation();

 private:
  std::uint32_t Next();

  std::uint32_t seed_ = 0;
  std::uint64_t state_ = 0;
};

}  // namespace engine
