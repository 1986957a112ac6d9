#pragma once
// Tweens of transforms and of any value. Each gives a Tween to set up further (Tween.h); the
// defaults: ease OutQuad, one loop, no delay, game (scaled) time.
//
//   tween::LocalMoveX(oldRank, -1500, 0.5f).SetUnscaledTime();
//   tween::Scale(button, 1.0f, 0.1f).SetEase(tween::Ease::OutBack);
//   tween::PunchScale(zone, {1, 1, 1}, 1, 1, 1).SetLoops(3);
//   tween::To([&] { return fieldOfView; }, [&](float v) { fieldOfView = v; }, 19.0f, 2)
//       .SetTarget(this).SetEase(tween::Ease::OutQuint);
//
// Start values are read when a tween starts (after its delay), so set a value first and then
// tween from it. Transform tweens have the transform's object as their target.

#include <functional>
#include <type_traits>

#include "platform/engine/SceneObject.h"
#include "platform/base/Math.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

// World position, whole or one axis.
Tween Move(Transform transform, Vector3 to, float duration);
Tween MoveX(Transform transform, float to, float duration);
Tween MoveY(Transform transform, float to, float duration);
Tween MoveZ(Transform transform, float to, float duration);
// Local position, whole or one axis.
Tween LocalMove(Transform transform, Vector3 to, float duration);
Tween LocalMoveX(Transform transform, float to, float duration);
Tween LocalMoveY(Transform transform, float to, float duration);
Tween LocalMoveZ(Transform transform, float to, float duration);
// Local scale: per axis, uniform, or one axis.
Tween Scale(Transform transform, Vector3 to, float duration);
Tween Scale(Transform transform, float uniform, float duration);
Tween ScaleX(Transform transform, float to, float duration);
Tween ScaleY(Transform transform, float to, float duration);
Tween ScaleZ(Transform transform, float to, float duration);

enum class RotateMode {
  Shortest,    // the shortest way to the end rotation
  EulerAngles  // each Euler angle on its own, so 360 turns once round
};
// World or local rotation to Euler angles in degrees.
Tween Rotate(Transform transform, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform transform, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);

// A swing away from the start value by `punch` and back, `vibrato` times, the swings back past
// the start scaled by `elasticity` (0..1). Ends where it began.
Tween PunchScale(Transform transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Any value through a getter and a setter. Int values are rounded to the nearest whole number.
// Give the owner with SetTarget so the tween stops when the owner goes.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<int()> get, std::function<void(int)> set, int to, float duration);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

}  // namespace engine::tween
