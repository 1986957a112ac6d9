#pragma once
// A count of the writes that can move a scene object or change its layer (transform setters,
// SetParent, setLayer) in the current engine. A system that mirrors poses (physics) compares it
// with the count at its last look and skips the look when nothing was written since.

#include <cstdint>

namespace engine::detail {

std::uint64_t PoseWriteCount();

}  // namespace engine::detail
