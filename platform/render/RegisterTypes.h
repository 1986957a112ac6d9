#pragma once
// The render state's components (cameras, lights, renderers, mesh holders, particles, trails,
// lines) and assets (shaders, materials, meshes, textures, sprites), for files to name. The
// program's composition root calls RegisterTypes once, after the engine's.

namespace engine::render {

void RegisterTypes();

}  // namespace engine::render
