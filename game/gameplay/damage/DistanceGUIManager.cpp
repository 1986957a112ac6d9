#include "game/gameplay/damage/DistanceGUIManager.h"

#include "platform/engine/EngineLocal.h"

namespace {
struct LastStarted {
  engine::Ref<DistanceGUIManager> instance;
};
}  // namespace

DistanceGUIManager* DistanceGUIManager::distanceGUI() {
  engine::Engine* current = engine::Engine::Current();
  return current ? engine::EngineLocal<LastStarted>::Get(*current).instance.get() : nullptr;
}

void DistanceGUIManager::OnStart() { engine::EngineLocal<LastStarted>::Get().instance = this; }
