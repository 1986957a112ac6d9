#include "platform/base/Handle.h"

#include <atomic>

namespace engine {

std::uint32_t detail::NextGeneration() {
  static std::atomic<std::uint32_t> next{0};
  std::uint32_t generation = ++next;
  while (generation == 0) generation = ++next;  // after four billion slots taken
  return generation;
}

}  // namespace engine
