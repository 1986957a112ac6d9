// The per-engine pass that steps every enabled animated component once a frame.

#include "platform/anim/AnimatedComponent.h"
#include "platform/engine/ComponentList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"

namespace engine::anim {
namespace {

class AnimationPass {
 public:
  explicit AnimationPass(Engine& engine)
      : engine_(engine), run_(engine.AddSystem(FrameStage::Animation, 0, [this] { Run(); })) {}

  ComponentList<AnimatedComponent> members;

 private:
  void Run() {
    const double scaled = engine_.time().deltaTime;
    const double unscaled = engine_.time().unscaledDeltaTime;
    // Components enabled during the walk move from the next frame on.
    members.Walk([&](AnimatedComponent& component) {
      if (!component.isActiveAndEnabled() || component.isDestroying()) return;
      component.Advance(component.updateMode() == UpdateMode::UnscaledTime ? unscaled : scaled);
    });
  }

  Engine& engine_;
  SystemHandle run_;
};

}  // namespace

void AnimatedComponent::OnEnabled() { EngineLocal<AnimationPass>::Get().members.Add(this); }

void AnimatedComponent::OnDisabled() {
  if (AnimationPass* pass = EngineLocal<AnimationPass>::Find()) pass->members.Remove(this);
}

}  // namespace engine::anim
