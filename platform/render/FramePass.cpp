/*
 * Advances particle effects, then trails, then runs the cameras' image steps, once a frame in the
 * pre-render stage.
 */
#include "platform/render/detail/FramePass.h"

#include "platform/engine/EngineLocal.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"

namespace engine::render::detail {

// The callback refers to this pass and the engine without owning them, so both must stay in place
// while it can run.
FramePass::FramePass(Engine& engine)
    : run_(engine.AddSystem(FrameStage::PreRender, 0, [this, &engine] { Run(engine); })) {}

FramePass& FramePass::Get() { return EngineLocal<FramePass>::Get(); }

FramePass* FramePass::Find() { return EngineLocal<FramePass>::Find(); }

void FramePass::Run(Engine& engine) {
  const float scaled = float(engine.time().deltaTime);
  playing_.Walk([scaled](ParticleEffect& effect) {
    if (effect.isActiveAndEnabled() && !effect.isDestroying()) effect.Advance(scaled);
  });
  // Trails take the current time, whereas effects take the step since the last frame.
  const double now = engine.time().time;
  trails_.Walk([now](Trail& trail) {
    if (trail.isActiveAndEnabled() && !trail.isDestroying()) trail.Advance(now);
  });
  cameras_.Walk([](Camera& camera) {
    if (camera.isActiveAndEnabled() && !camera.isDestroying() && camera.hasImageSteps()) camera.RunImageSteps();
  });
}

}  // namespace engine::render::detail
