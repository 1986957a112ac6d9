#pragma once
// The gameplay library's part of the composition root (platform/engine/LibraryTypes.h): its scene
// components, so that level and scene files can carry them. It needs the physics, render, audio,
// animation and widget libraries registered first.

namespace Gameplay {

void RegisterTypes();

}  // namespace Gameplay
