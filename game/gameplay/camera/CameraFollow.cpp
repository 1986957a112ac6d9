/*
 * Moves a camera transform toward its goal on a damped spring and then turns this object to what
 * it looks at. The velocity field outlives the frame, so a change of goal carries on from the
 * present speed.
 */
#include "game/gameplay/camera/CameraFollow.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace Miscellaneous::Camera {

namespace {

// A critically damped spring from `current` toward `target` over about `smoothTime` seconds;
// `speed` carries its velocity from call to call. It never passes the target.
engine::Vector3 SmoothToward(engine::Vector3 current, engine::Vector3 target, engine::Vector3& speed,
                             float smoothTime, float deltaTime) {
  // The floor keeps the division below finite for a smooth time of zero or less.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it. With smoothTime 0.3 and a step of 0.02, x is about
  // 0.133 and decay about 0.875, so a gap of 10 starting at rest shrinks to about 9.92.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vector3 change = current - target;
  const engine::Vector3 temp = (speed + change * omega) * deltaTime;
  speed = (speed - temp * omega) * decay;
  engine::Vector3 result = target + (change + temp) * decay;
  // A positive dot product means the result lies beyond the target as seen from the start, so it
  // is pinned there.
  if (engine::Vector3::Dot(target - current, result - target) > 0) {
    result = target;
    speed = deltaTime > 0 ? (result - target) / deltaTime : engine::Vector3::zero();
  }
  return result;
}

}  // namespace

engine::Ref<CameraFollow> CameraFollow::cam;

void CameraFollow::DeclareFields(engine::FieldList<CameraFollow>& fields) {
  fields.Add("endTarget", &CameraFollow::endTarget)
      .Add("Target", &CameraFollow::Target)
      .Add("LookAt", &CameraFollow::LookAt)
      .Add("camTransform", &CameraFollow::camTransform)
      .Add("Offset", &CameraFollow::Offset)
      .Add("SmoothTime", &CameraFollow::SmoothTime);
}

void CameraFollow::OnCreate() {
  cam = this;
  endCam = false;
}

void CameraFollow::OnUpdate() {
  engine::Transform goal = endCam ? endTarget : Target;
  if (camTransform && goal) {
    // endTarget is the exact place to stand, so Offset is left out for it.
    const engine::Vector3 to = endCam ? goal.position() : goal.position() + Offset;
    camTransform.setPosition(
        SmoothToward(transform().position(), to, velocity, SmoothTime, float(engine::Time::deltaTime())));
  }
  // Turning comes after the move so that the aim can use the new position.
  if (LookAt) transform().LookAt(LookAt);
}

}  // namespace Miscellaneous::Camera
