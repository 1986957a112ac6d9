#pragma once
// EnemyManager: the living enemies of the current wave and the rule that wins a level. The enemy
// root hands over its wave groups; spawners add the enemies they make to enemyList, and a dying
// enemy takes itself off. Each time the list becomes empty the current group closes, the player
// rig moves on (OpenTps) and the next group opens; after the last group the level is won.
//
//   EnemyManager::Instance()->EnemyOutlineState(true);   // each time the scope opens
//
// A group whose spawners never spawn never ends. Main thread only.

#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/SceneObject.h"

namespace Controller {
class EnemyController;
}

class EnemyManager : public Utilities::SingletonBehaviour<EnemyManager> {
 public:
  static constexpr double kPlayerMoveSeconds = 1;

  static void DeclareFields(engine::FieldList<EnemyManager>&) {}

  // Activates group spawnOpenCounter, deactivates every group, activates it again: afterwards it
  // is the only active group. Nothing with no such group.
  void EnemyCreate();
  // The end of a wave: the tutorial ends; with the list empty the group closes, the counters move
  // on and the player rig's OpenTps(1) starts; then the next group opens, or after the last one
  // every group closes, the manager resets and the current level completes with success.
  void EnemyDead();
  // Empties enemyList and the groups (the enemy root's own list) and zeroes the counters.
  void Reset();
  // The outline of every listed enemy that has one on (true) or off, coloured for the current
  // level's vision: red by day and plain night, white for the night scope, yellow for thermal.
  void EnemyOutlineState(bool state);

  // The wave groups: the enemy root's own list, or an empty one once that root is gone.
  std::vector<engine::SceneObject>& enemySpawnPos();
  // Makes `root`'s group list the one the manager works on.
  void UseGroupsOf(Controller::EnemyController& root);
  // Takes `enemy` off enemyList; false when it was not on it.
  bool RemoveEnemy(engine::SceneObject enemy);

  std::vector<engine::SceneObject> enemyList;
  int currentLevel_enemyCounter = 0;
  int enemyCounter = 0;
  int spawnOpenCounter = 0;

 private:
  // The player rig's OpenTps(1), run by this manager.
  void StartPlayerMove();

  engine::Ref<Controller::EnemyController> groupsOwner_;
  std::vector<engine::SceneObject> noGroups_;
};
