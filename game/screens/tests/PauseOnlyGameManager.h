#pragma once
// A game manager for screen tests: its pause value without the game's start, which would rebuild
// the screens under the test. Add it to the screens' root before the screen manager.

#include "game/gameplay/level/GameManager.h"

namespace Managers::testing {

class PauseOnlyGameManager : public GameManager {
 protected:
  void OnCreate() override {}
};

}  // namespace Managers::testing
