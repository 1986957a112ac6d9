/*
 * Keeps one camera in step with another: cull distances are set once at start, then view settings
 * and pose are copied in each fixed step.
 */
#include "game/gameplay/kit/CameraClone.h"

void CameraClone::OnStart() {
  auto* camera = FindComponent<engine::render::Camera>();
  if (!camera) return;
  engine::render::Camera::CullDistances distances{};
  distances[kNearLayer] = kNearLayerDistance;
  camera->setCullDistances(distances);
}

void CameraClone::OnFixedStep() {
  engine::render::Camera* source = Source.get();
  auto* camera = FindComponent<engine::render::Camera>();
  // Both cameras are looked up anew in each step, so a missing one only means that nothing is
  // copied.
  if (!source || !camera) return;
  if (CopyFOV) camera->setFieldOfView(source->fieldOfView());
  camera->setCullingMask(source->cullingMask());
  engine::Transform own = transform(), from = source->transform();
  own.setPosition(from.position());
  own.setRotation(from.rotation());
  own.setLocalRotation(from.localRotation());
  own.setLocalPosition(from.localPosition());
}
