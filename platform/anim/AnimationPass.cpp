// The per-engine pass that steps every enabled animated component once a frame.

#include <algorithm>
#include <vector>

#include "platform/anim/AnimatedComponent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"

namespace engine::anim {
namespace {

class AnimationPass {
 public:
  explicit AnimationPass(Engine& engine)
      : engine_(engine), run_(engine.AddSystem(FrameStage::Animation, 0, [this] { Run(); })) {}

  void Add(AnimatedComponent* component) {
    if (std::find(members_.begin(), members_.end(), Ref<AnimatedComponent>(component)) == members_.end()) {
      members_.emplace_back(component);
    }
  }
  void Remove(AnimatedComponent* component) {
    Ref<AnimatedComponent> gone(component);
    for (Ref<AnimatedComponent>& member : members_) {
      if (member == gone) member.reset();  // dropped after the walk that may be running
    }
    if (!running_) Compact();
  }

 private:
  void Run() {
    running_ = true;
    const double scaled = engine_.time().deltaTime;
    const double unscaled = engine_.time().unscaledDeltaTime;
    // Components enabled during the walk are appended past `count` and move next frame.
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i) {
      AnimatedComponent* component = members_[i].get();
      if (!component || !component->isActiveAndEnabled() || component->isDestroying()) continue;
      component->Advance(component->updateMode() == UpdateMode::UnscaledTime ? unscaled : scaled);
    }
    running_ = false;
    Compact();
  }

  void Compact() {
    std::erase_if(members_, [](const Ref<AnimatedComponent>& member) { return !member; });
  }

  Engine& engine_;
  std::vector<Ref<AnimatedComponent>> members_;
  bool running_ = false;
  SystemHandle run_;
};

}  // namespace

void AnimatedComponent::OnEnabled() { EngineLocal<AnimationPass>::Get().Add(this); }

void AnimatedComponent::OnDisabled() {
  if (AnimationPass* pass = EngineLocal<AnimationPass>::Find()) pass->Remove(this);
}

}  // namespace engine::anim
