/*
 * Reads the current engine's pose write counter, or 0 without an engine.
 */
#include "platform/engine/PoseWrites.h"

#include "platform/engine/detail/EngineImpl.h"

namespace engine {

std::uint64_t detail::PoseWriteCount() {
  Engine::Impl* impl = CurrentImpl();
  return impl ? impl->poseWrites : 0;
}

}  // namespace engine
