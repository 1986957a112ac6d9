/*
 * On creation the newest enemy root replaces the previous one and starts its first wave through
 * the enemy manager.
 */
#include "game/gameplay/enemies/EnemyController.h"

#include "game/gameplay/enemies/EnemyManager.h"
#include "platform/engine/EngineLocal.h"

namespace Controller {
namespace {
struct LastRoot {
  engine::Ref<EnemyController> instance;
};
}  // namespace

EnemyController* EnemyController::enemy() {
  engine::Engine* current = engine::Engine::Current();
  return current ? engine::EngineLocal<LastRoot>::Get(*current).instance.get() : nullptr;
}

void EnemyController::OnCreate() {
  EnemyManager* manager = EnemyManager::Instance();
  // Reset empties the list of the root the manager still holds, so it must come before
  // UseGroupsOf; afterwards it would empty this root's own enemyPosList.
  if (manager) manager->Reset();
  engine::EngineLocal<LastRoot>::Get().instance = this;
  if (!manager) return;
  manager->UseGroupsOf(*this);
  manager->enemyCounter = manager->currentLevel_enemyCounter = int(enemyPosList.size());
  manager->EnemyCreate();
}

}  // namespace Controller
