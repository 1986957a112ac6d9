/*
 * Collects level object names into two lists on the component and keeps, per engine, a reference
 * to the newest instance.
 */
#include "game/gameplay/level/GenerateLevelList.h"

#include "platform/engine/EngineLocal.h"

namespace Miscellaneous {
namespace {
struct LastCreated {
  engine::Ref<GenerateLevelList> instance;
};
}  // namespace

GenerateLevelList* GenerateLevelList::Instance() {
  engine::Engine* current = engine::Engine::Current();
  // Checked first because the slot belongs to an engine; with none current the result is null.
  return current ? engine::EngineLocal<LastCreated>::Get(*current).instance.get() : nullptr;
}

void GenerateLevelList::OnCreate() { engine::EngineLocal<LastCreated>::Get().instance = this; }

void GenerateLevelList::GenerateList(const std::vector<LevelBehaviour*>& levels,
                                     const std::vector<LevelBehaviour*>& loopedLevels) {
  // Nothing is cleared first, so a second call with the same levels lists each name twice; null
  // entries are skipped.
  for (LevelBehaviour* level : levels) {
    if (level) _levelNameList.push_back(level->sceneObject().name());
  }
  for (LevelBehaviour* level : loopedLevels) {
    if (level) _loopedLevelNameList.push_back(level->sceneObject().name());
  }
}

}  // namespace Miscellaneous
