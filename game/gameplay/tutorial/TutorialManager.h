#pragma once
// Managers::TutorialManager: starts the tutorial of a level number. After Initialize,
// every installed level whose number (the player's stored level) has an entry in `tutorials` gets
// an instance of that tutorial under the screen manager's in-game panel, initialized at once.
//
//   Managers::TutorialManager::Instance()->Initialize();   // once, at game start
//
// Main thread only.

#include <map>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFile.h"
#include "platform/base/Signal.h"

namespace Managers {

class TutorialManager : public Utilities::SingletonBehaviour<TutorialManager> {
 public:
  static void DeclareFields(engine::FieldList<TutorialManager>& fields);

  // Listens to the level loads from now on.
  void Initialize();

  // The tutorial of each level number, as an object file.
  std::map<int, engine::AssetRef<engine::ObjectFile>> tutorials;

 private:
  void OnLevelLoaded();

  engine::ScopedConnection levelLoaded_;
};

}  // namespace Managers
