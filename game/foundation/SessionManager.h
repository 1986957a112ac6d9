#pragma once
// Managers::SessionManager: the data of one run of the level loop (whether the player may still
// continue, enemies killed, item kinds collected). Nothing reads it back yet; the defeat screen and
// the shooting range's continue call ResumeSession.

#include <vector>

#include "game/foundation/ItemType.h"
#include "game/foundation/SingletonBehaviour.h"

namespace Managers {

struct SessionData {
  bool canContinue = false;
  int enemyKills = 0;
};

class SessionManager : public Utilities::SingletonBehaviour<SessionManager> {
 public:
  SessionData data;
  std::vector<Models::ItemType> keys;

  // canContinue = true.
  void InitializeSession();
  // enemyKills = 0.
  void DisposeSession();
  // canContinue = false and the collected kinds emptied.
  void ResumeSession();
};

}  // namespace Managers
