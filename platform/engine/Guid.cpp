/*
 * Builds a random id from two 64-bit draws of the calling thread's generator, fixes the version
 * and variant bits, then writes the 16 bytes as hex.
 */
#include "platform/engine/Guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace engine {

namespace {

std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device source;
    std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
    return std::mt19937_64(seed);
  }();
  return generator;
}

}  // namespace

std::string NewGuidText() {
  std::array<std::uint8_t, 16> bytes{};
  std::mt19937_64& generator = Generator();
  for (std::size_t half = 0; half < 2; ++half) {
    std::uint64_t bits = generator();
    // Shifting takes the lowest byte first, whatever the machine's byte order.
    for (std::size_t i = 0; i < 8; ++i) bytes[half * 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // The top two bits become 10, so this byte's first digit is 8, 9, a or b: 0xFF turns into 0xBF.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant

  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace engine
