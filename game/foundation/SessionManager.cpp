/*
 * Small state changes for one run; DisposeSession leaves the flag and the collected kinds alone.
 */
#include "game/foundation/SessionManager.h"

namespace Managers {

void SessionManager::InitializeSession() { data.canContinue = true; }

void SessionManager::DisposeSession() { data.enemyKills = 0; }

void SessionManager::ResumeSession() {
  data.canContinue = false;
  keys = {};
}

}  // namespace Managers
