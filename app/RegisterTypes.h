#pragma once
// The game's composition root: what the game is made of, every library's types and load-time
// hooks, registered lowest layer first. The game's main and the end-to-end tests call it once,
// before the host starts.

namespace app {

void RegisterTypes();

}  // namespace app
