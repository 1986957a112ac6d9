#pragma once
// The screen framework's components for scene and object files: the views, the scale animation,
// the two screen registries, the shared widgets, the localized-text lookup, the screen manager,
// the loading scene's bar, managers and update popup, and the developers' test scenes (library
// "game_ui"). The app calls it after the foundation's.

namespace Rendal {
void RegisterTypes();
}
