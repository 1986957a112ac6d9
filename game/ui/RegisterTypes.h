#pragma once
// The screen framework's components for scene and object files: the views, the scale animation,
// the two screen registries, the shared widgets, the localized-text lookup and the screen manager
// (library "game_ui"). The app calls it after the foundation's.

namespace Rendal {
void RegisterTypes();
}
