#pragma once
// Miscellaneous::Camera::CameraFollow: the player rig's third-person follow camera. `cam` is the
// one created last; the rig and the level set its offset from the target for their moves.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Miscellaneous::Camera {

class CameraFollow : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CameraFollow>& fields);

  // The follow camera created last.
  static engine::Ref<CameraFollow> cam;

  // Where the camera stands relative to its target.
  engine::Vector3 Offset;
  float SmoothTime = 0.3f;

 protected:
  void OnCreate() override { cam = this; }
};

}  // namespace Miscellaneous::Camera
