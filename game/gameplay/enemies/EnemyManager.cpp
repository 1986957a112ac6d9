/*
 * Runs a level's waves as a small state machine driven by EnemyDead. spawnOpenCounter is the index
 * of the open group and currentLevel_enemyCounter the number of waves left; both move only when
 * enemyList is empty. The groups are reached through enemySpawnPos(), which returns the enemy
 * root's own list, so clearing it here clears it there.
 */
#include "game/gameplay/enemies/EnemyManager.h"

#include <algorithm>

#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"
#include "platform/base/Log.h"

namespace {
constexpr engine::Color kRedOutline{1, 0, 0, 1};
constexpr engine::Color kWhiteOutline{1, 1, 1, 1};
constexpr engine::Color kYellowOutline{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

std::vector<engine::SceneObject>& EnemyManager::enemySpawnPos() {
  if (Controller::EnemyController* root = groupsOwner_.get()) return root->enemyPosList;
  noGroups_.clear();
  return noGroups_;
}

void EnemyManager::UseGroupsOf(Controller::EnemyController& root) { groupsOwner_ = &root; }

bool EnemyManager::RemoveEnemy(engine::SceneObject enemy) {
  auto found = std::find(enemyList.begin(), enemyList.end(), enemy);
  if (found == enemyList.end()) return false;
  enemyList.erase(found);
  return true;
}

void EnemyManager::EnemyCreate() {
  std::vector<engine::SceneObject>& groups = enemySpawnPos();
  const bool exists = spawnOpenCounter >= 0 && spawnOpenCounter < int(groups.size());
  if (exists) groups[spawnOpenCounter].SetActive(true);
  // Activations may run code that changes the list; walk a copy.
  for (engine::SceneObject group : std::vector<engine::SceneObject>(groups)) group.SetActive(false);
  // The list is fetched and the index tested again, because the activations above may have changed
  // the groups or their owner.
  std::vector<engine::SceneObject>& now = enemySpawnPos();
  if (exists && spawnOpenCounter < int(now.size())) now[spawnOpenCounter].SetActive(true);
}

void EnemyManager::EnemyDead() {
  if (SniperTutorialBehaviour* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->tutorialCompleted = true;
  // While enemies remain listed the counters stay put, and the EnemyCreate below switches the same
  // group off and on again.
  if (enemyList.empty()) {
    std::vector<engine::SceneObject>& groups = enemySpawnPos();
    if (spawnOpenCounter >= 0 && spawnOpenCounter < int(groups.size())) groups[spawnOpenCounter].SetActive(false);
    // The index stops at the last group while the waves left run down to 0. With three groups,
    // index and waves left go 0/3, 1/2, 2/1, 2/0, and the last pair ends the level.
    if (spawnOpenCounter + 1 < int(enemySpawnPos().size())) ++spawnOpenCounter;
    if (currentLevel_enemyCounter - 1 >= 0) --currentLevel_enemyCounter;
    StartPlayerMove();
  }
  if (currentLevel_enemyCounter > 0) {
    EnemyCreate();
    return;
  }
  // The groups must be closed before Reset, which empties the list they are reached through. Reset
  // in turn comes before the level completes, so that code run by the completion finds the manager
  // empty and whatever it sets up is kept.
  for (engine::SceneObject group : std::vector<engine::SceneObject>(enemySpawnPos())) group.SetActive(false);
  Reset();
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  if (!level) {
    engine::Log::Error({}, "[EnemyManager] The last wave ended with no current level to complete");
    return;
  }
  level->LevelCompleteState(true);
}

void EnemyManager::Reset() {
  enemyList.clear();
  enemySpawnPos().clear();
  currentLevel_enemyCounter = 0;
  enemyCounter = 0;
  spawnOpenCounter = 0;
}

void EnemyManager::EnemyOutlineState(bool state) {
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  const LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  for (engine::SceneObject enemy : std::vector<engine::SceneObject>(enemyList)) {
    OutlineRen* outline = enemy.FindComponent<OutlineRen>();
    if (!outline) continue;
    outline->setEnabled(state);
    // With no current level the outline is still switched, but keeps the colour it had.
    if (!level) continue;
    switch (level->levelVision) {
      case Models::Visions::Default:
      case Models::Visions::NightDefaultMode: outline->OutlineColor(kRedOutline); break;
      case Models::Visions::VulcanMGNight: outline->OutlineColor(kWhiteOutline); break;
      case Models::Visions::TrijiconThermal: outline->OutlineColor(kYellowOutline); break;
    }
  }
}
void EnemyManager::StartPlayerMove() {
  // The manager runs the routine although it belongs to the rig; without a rig the wave change
  // goes on with no move.
  if (Controller::PlayerController* rig = Controller::PlayerController::player.get()) {
    StartRoutine(rig->OpenTps(float(kPlayerMoveSeconds)));
  }
}
