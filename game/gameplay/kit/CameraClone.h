#pragma once
// CameraClone: a camera that mirrors another (`Source`) in every physics step: the field of view
// when CopyFOV, the culling mask and the pose, world first and then local, so the local pose wins
// where the two cameras have different parents. When it starts it gives its own camera a cull
// distance of 15 on layer 10 and the far plane on every other.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Camera.h"

class CameraClone : public engine::Component {
 public:
  static constexpr int kNearLayer = 10;
  static constexpr float kNearLayerDistance = 15;

  engine::Ref<engine::render::Camera> Source;
  bool CopyFOV = false;
  static void DeclareFields(engine::FieldList<CameraClone>& fields) {
    fields.Add("Source", &CameraClone::Source).Add("CopyFOV", &CameraClone::CopyFOV);
  }

 protected:
  void OnStart() override;
  void OnFixedStep() override;
};
