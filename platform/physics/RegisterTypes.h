#pragma once
// The physics components (the shapes, "PhysicsBody", "CapsuleMover"), for files to name. The
// program's composition root calls RegisterTypes once, after the engine's.

namespace engine::physics {

void RegisterTypes();

}  // namespace engine::physics
