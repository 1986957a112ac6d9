// Factories of transform and value tweens.

#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/tween/detail/TweenRunner.h"

namespace engine::tween {
namespace {

using detail::Track;
using detail::TweenRunner;
using detail::Values;

using Vector3Getter = Vector3 (Transform::*)() const;
using Vector3Setter = void (Transform::*)(Vector3);

// Hands the track to the current engine's runner. Without an engine there is no runner and the
// caller gets a default Tween, so the factories below need no check of their own.
Tween Make(Target target, Track track, float duration) {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? runner->Make(target, std::move(track), duration) : Tween{};
}

// Builds a track that moves x, y and z together. The lambdas outlive this call, so they capture
// the transform and the member pointers by copy and never a reference to a parameter. The fourth
// number is filler: with a count of 3 it is outside the components in use.
Track VectorTrack(Transform transform, Vector3Getter get, Vector3Setter set, Vector3 to) {
  Track track;
  track.count = 3;
  track.read = [transform, get](Values& v) {
    Vector3 value = (transform.*get)();
    v = {value.x, value.y, value.z, 0};
  };
  // The lambda is mutable because the setter is a non-const member, and a captured copy is const
  // otherwise.
  track.write = [transform, set](const Values& v) mutable { (transform.*set)({v[0], v[1], v[2]}); };
  track.end = {to.x, to.y, to.z, 0};
  return track;
}

// One axis (0 x, 1 y, 2 z) of a vector property; the other two are left as they are each frame.
Track AxisTrack(Transform transform, Vector3Getter get, Vector3Setter set, int axis, float to) {
  // The count stays at its default of 1. Whichever axis is chosen, its number travels in v[0], and
  // `axis` matters only when the vector is read or written.
  Track track;
  track.read = [transform, get, axis](Values& v) {
    Vector3 value = (transform.*get)();
    v[0] = axis == 0 ? value.x : axis == 1 ? value.y : value.z;
  };
  // The vector is read afresh for each write instead of being kept from the start. That lets MoveX
  // and MoveY run on one transform at the same time, where two whole-vector tweens would overwrite
  // each other's axes.
  track.write = [transform, get, set, axis](const Values& v) mutable {
    Vector3 value = (transform.*get)();
    (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v[0];
    (transform.*set)(value);
  };
  track.end[0] = to;
  return track;
}

Tween Vector(Transform transform, Vector3Getter get, Vector3Setter set, Vector3 to, float duration) {
  return Make(transform, VectorTrack(transform, get, set, to), duration);
}

Tween Axis(Transform transform, Vector3Getter get, Vector3Setter set, int axis, float to, float duration) {
  return Make(transform, AxisTrack(transform, get, set, axis, to), duration);
}

Tween Rotation(Transform transform, bool world, Vector3 degrees, float duration, RotateMode mode) {
  // Here the three angles are mixed as plain numbers, so going from 0 to 360 passes through 180
  // and makes a full turn. As a quaternion, 360 degrees is the same orientation as 0, and the path
  // below would have no turn to make.
  if (mode == RotateMode::EulerAngles) {
    return world ? Vector(transform, &Transform::eulerAngles, &Transform::setEulerAngles, degrees, duration)
                 : Vector(transform, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, degrees, duration);
  }
  Track track;
  track.mix = Track::Mix::Rotation;
  // All four components count, in the order x, y, z, w. The read, the write and the end value must
  // keep that same order, since Mix::Rotation takes the array as a quaternion.
  track.count = 4;
  track.read = [transform, world](Values& v) {
    Quaternion q = world ? transform.rotation() : transform.localRotation();
    v = {q.x, q.y, q.z, q.w};
  };
  track.write = [transform, world](const Values& v) mutable {
    Quaternion q{v[0], v[1], v[2], v[3]};
    world ? transform.setRotation(q) : transform.setLocalRotation(q);
  };
  // The angles are converted once, when the tween is made. Anything about whole turns is lost
  // here: 350 degrees and -10 degrees give the same end orientation.
  Quaternion end = Quaternion::Euler(degrees);
  track.end = {end.x, end.y, end.z, end.w};
  return Make(transform, std::move(track), duration);
}

Tween Punch(Transform transform, Vector3Getter get, Vector3Setter set, Vector3 punch, float duration, int vibrato,
            float elasticity) {
  // The punch goes in where a plain vector tween has its end value. Once the mix is set to Punch,
  // the runner takes it as an offset from the start and not as a place to reach.
  Track track = VectorTrack(transform, get, set, punch);
  track.mix = Track::Mix::Punch;
  track.vibrato = vibrato;
  track.elasticity = elasticity;
  Tween made = Make(transform, std::move(track), duration);
  // Replaces the default OutQuad so that the swings are evenly spaced in time. With OutQuad, a
  // quarter of the duration would already count as 1 - 0.75 * 0.75 = 0.4375 of the way.
  return made.SetEase(Ease::Linear);
}

// Shared by the To overloads: `pack` and `unpack` translate between T and the four floats of a
// track, and Count says how many of them T fills. They are plain function pointers, so the lambdas
// passed for them must capture nothing.
template <class T, int Count>
Tween Value(std::function<T()> get, std::function<void(T)> set, T to, float duration, Values (*pack)(T),
            T (*unpack)(const Values&), bool integer = false) {
  Track track;
  track.count = Count;
  track.integer = integer;
  track.read = [get = std::move(get), pack](Values& v) {
    // An empty getter leaves `v` as it was handed in. Calling an empty std::function would throw.
    if (get) v = pack(get());
  };
  track.write = [set = std::move(set), unpack](const Values& v) {
    if (set) set(unpack(v));
  };
  // The end goes through the same `pack` as the values read, so start and end line up component by
  // component.
  track.end = pack(to);
  // The target is left empty because a getter and a setter do not tell who owns the value; the
  // caller names the owner with SetTarget.
  return Make(Target{}, std::move(track), duration);
}

}  // namespace

Tween Move(Transform transform, Vector3 to, float duration) {
  return Vector(transform, &Transform::position, &Transform::setPosition, to, duration);
}
Tween MoveX(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::position, &Transform::setPosition, 0, to, duration);
}
Tween MoveY(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::position, &Transform::setPosition, 1, to, duration);
}
Tween MoveZ(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::position, &Transform::setPosition, 2, to, duration);
}
Tween LocalMove(Transform transform, Vector3 to, float duration) {
  return Vector(transform, &Transform::localPosition, &Transform::setLocalPosition, to, duration);
}
Tween LocalMoveX(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::localPosition, &Transform::setLocalPosition, 0, to, duration);
}
Tween LocalMoveY(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::localPosition, &Transform::setLocalPosition, 1, to, duration);
}
Tween LocalMoveZ(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::localPosition, &Transform::setLocalPosition, 2, to, duration);
}
Tween Scale(Transform transform, Vector3 to, float duration) {
  return Vector(transform, &Transform::localScale, &Transform::setLocalScale, to, duration);
}
// Forwards to the Vector3 overload, so 2 scales to {2, 2, 2}. It sets all three axes alike even
// when the start scale is uneven.
Tween Scale(Transform transform, float uniform, float duration) {
  return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}
Tween ScaleX(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::localScale, &Transform::setLocalScale, 0, to, duration);
}
Tween ScaleY(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::localScale, &Transform::setLocalScale, 1, to, duration);
}
Tween ScaleZ(Transform transform, float to, float duration) {
  return Axis(transform, &Transform::localScale, &Transform::setLocalScale, 2, to, duration);
}
Tween Rotate(Transform transform, Vector3 degrees, float duration, RotateMode mode) {
  return Rotation(transform, true, degrees, duration, mode);
}
Tween LocalRotate(Transform transform, Vector3 degrees, float duration, RotateMode mode) {
  return Rotation(transform, false, degrees, duration, mode);
}
Tween PunchScale(Transform transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, &Transform::localScale, &Transform::setLocalScale, punch, duration, vibrato, elasticity);
}
// Swings the local position, so the punch is measured along the parent's axes and the object still
// follows a parent that moves meanwhile.
Tween PunchPosition(Transform transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, &Transform::localPosition, &Transform::setLocalPosition, punch, duration, vibrato,
               elasticity);
}

// T and Count are spelled out because T cannot be deduced from a lambda; once it is fixed, the
// lambdas convert to the function pointers.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Value<float, 1>(
      std::move(get), std::move(set), to, duration, [](float v) { return Values{v, 0, 0, 0}; },
      [](const Values& v) { return v[0]; });
}
// The number travels as a float, which holds whole numbers exactly up to 16777216. Rounding with
// lround takes 9.6 to 10 and -2.5 to -3, where a bare cast would cut them to 9 and -2.
Tween To(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
  return Value<int, 1>(
      std::move(get), std::move(set), to, duration, [](int v) { return Values{float(v), 0, 0, 0}; },
      [](const Values& v) { return int(std::lround(v[0])); }, true);
}
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration) {
  return Value<Vector2, 2>(
      std::move(get), std::move(set), to, duration, [](Vector2 v) { return Values{v.x, v.y, 0, 0}; },
      [](const Values& v) { return Vector2{v[0], v[1]}; });
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration) {
  return Value<Vector3, 3>(
      std::move(get), std::move(set), to, duration, [](Vector3 v) { return Values{v.x, v.y, v.z, 0}; },
      [](const Values& v) { return Vector3{v[0], v[1], v[2]}; });
}
// Alpha is the fourth component, so transparency moves along with the colour.
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  return Value<Color, 4>(
      std::move(get), std::move(set), to, duration, [](Color v) { return Values{v.r, v.g, v.b, v.a}; },
      [](const Values& v) { return Color{v[0], v[1], v[2], v[3]}; });
}

}  // namespace engine::tween
