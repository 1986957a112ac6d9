#pragma once
// Managers::GameManager: the game scene's central manager. It owns the game's pause value, which
// the screen manager holds true while a full-screen popup is open, and it is the one gate through
// which the screens ask for an interstitial.
//
//   Managers::GameManager::Instance()->Paused.Value(true);
//   Managers::GameManager::Instance()->ShowInterstitial("VictoryScreenIntersShow");
//
// Main thread only.

#include <string>

#include "game/foundation/SingletonBehaviour.h"
#include "game/foundation/Subject.h"

namespace Managers {

class GameManager : public Utilities::SingletonBehaviour<GameManager> {
 public:
  static void DeclareFields(engine::FieldList<GameManager>&) {}

  // The interstitial gate: with no interstitial loaded, or once no-ads was bought, the debug line
  // "<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay" and nothing else; otherwise the ads
  // module's interstitial is asked to show under `tag` (its caps and cooldown decide).
  void ShowInterstitial(const std::string& tag);

  // The game's pause value.
  Utilities::Subject<bool> Paused{false};
};

}  // namespace Managers
