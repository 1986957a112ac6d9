#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"

#include "platform/engine/EngineLocal.h"

namespace {
struct LiveTutorial {
  engine::Ref<SniperTutorialBehaviour> instance;
};
}  // namespace

SniperTutorialBehaviour* SniperTutorialBehaviour::sniperTutorial() {
  engine::Engine* current = engine::Engine::Current();
  return current ? engine::EngineLocal<LiveTutorial>::Get(*current).instance.get() : nullptr;
}

void SniperTutorialBehaviour::OnCreate() { engine::EngineLocal<LiveTutorial>::Get().instance = this; }
