#pragma once
// Miscellaneous::Camera::CameraFollow: the player rig's third-person follow camera. Each frame it
// moves camTransform from its own position toward Target + Offset (or toward endTarget once
// FrontCamMove(true) was called) with a critically damped spring of SmoothTime seconds, then
// looks at LookAt. `cam` is the one created last; the rig and the level set its offset and smooth
// time for their moves.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Transform.h"

namespace Miscellaneous::Camera {

class CameraFollow : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<CameraFollow>& fields);

  // The follow camera created last.
  static engine::Ref<CameraFollow> cam;

  // Heads for endTarget instead of the target.
  void FrontCamMove(bool front) { endCam = front; }

  bool endCam = false;
  engine::Transform endTarget;
  engine::Transform Target;
  engine::Transform LookAt;
  engine::Transform camTransform;
  // Where the camera stands relative to its target.
  engine::Vector3 Offset;
  float SmoothTime = 0.3f;
  // The spring's speed.
  engine::Vector3 velocity;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace Miscellaneous::Camera
