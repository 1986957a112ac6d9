#pragma once
// The desktop's developer keys of the zones act in a debug build or on a test device only, as the
// game manager's do.

#include "game/gameplay/level/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace Miscellaneous {

inline bool DebugKeysAllowed() {
  if (engine::Application::isDebugBuild()) return true;
  const Managers::GameManager* game = engine::FindFirstOfType<Managers::GameManager>();
  return game && game->debugMode;
}

}  // namespace Miscellaneous
