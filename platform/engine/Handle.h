#pragma once
// Generation-checked ids. A slot's generation goes up when what it held is destroyed, so an id
// kept from before reads as dead even when the slot holds something new.

#include <cstdint>
#include <functional>

namespace engine {

template <class Tag>
struct Id {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live thing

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

}  // namespace engine

template <class Tag>
struct std::hash<engine::Id<Tag>> {
  std::size_t operator()(engine::Id<Tag> id) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t(id.generation) << 32) | id.index);
  }
};
