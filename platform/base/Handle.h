#pragma once
// Generation-checked ids. Every time a slot takes something it gets a generation no slot of any
// engine in the process had before, so an id kept from before reads as dead even when the slot
// holds something new, and an id of one engine names nothing in another (nor in a later one).

#include <cstdint>
#include <functional>

namespace engine {

template <class Tag>
struct Id {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live thing; otherwise unique in the process

  bool valid() const { return generation != 0; }
  friend bool operator==(Id a, Id b) = default;
};

struct ObjectTag;
struct ComponentTag;
struct RoutineTag;
struct SceneTag;
using ObjectId = Id<ObjectTag>;
using ComponentId = Id<ComponentTag>;
using RoutineId = Id<RoutineTag>;
using SceneId = Id<SceneTag>;

namespace detail {
// A generation no slot has had yet (never 0). Any thread.
std::uint32_t NextGeneration();
}  // namespace detail

}  // namespace engine

template <class Tag>
struct std::hash<engine::Id<Tag>> {
  std::size_t operator()(engine::Id<Tag> id) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t(id.generation) << 32) | id.index);
  }
};
