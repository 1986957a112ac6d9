#pragma once
// SmoothFollowTarget: stands where its target is each frame, the target's height scaled by
// `height`; no easing.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class SmoothFollowTarget : public engine::Component {
 public:
  engine::Transform target;
  float height = 1.0f;
  static void DeclareFields(engine::FieldList<SmoothFollowTarget>& fields) {
    fields.Add("target", &SmoothFollowTarget::target).Add("height", &SmoothFollowTarget::height);
  }

 protected:
  void OnUpdate() override {
    if (!target) return;
    engine::Vector3 at = target.position();
    transform().setPosition({at.x, at.y * height, at.z});
  }
};
