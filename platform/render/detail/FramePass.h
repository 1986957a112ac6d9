#pragma once
// The render library's part of every frame, one per engine: particle effects and trails move on,
// then the image steps of the cameras that have any run. It runs in the pre-render stage, when
// what the frame's updates changed is final.

#include "platform/engine/Engine.h"
#include "platform/engine/ComponentList.h"

namespace engine::render {
class Camera;
class ParticleEffect;
class Trail;
}  // namespace engine::render

namespace engine::render::detail {

class FramePass {
 public:
  explicit FramePass(Engine& engine);
  // The current engine's pass, made on first use.
  static FramePass& Get();
  // The current engine's pass, or none before its first use.
  static FramePass* Find();

  ComponentList<Camera>& cameras() { return cameras_; }
  ComponentList<ParticleEffect>& playing() { return playing_; }
  ComponentList<Trail>& trails() { return trails_; }

 private:
  void Run(Engine& engine);

  ComponentList<Camera> cameras_;          // those that were given image steps
  ComponentList<ParticleEffect> playing_;  // effects that are playing
  ComponentList<Trail> trails_;            // enabled trails
  SystemHandle run_;
};

}  // namespace engine::render::detail
