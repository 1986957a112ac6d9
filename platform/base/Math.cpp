/*
 * Builds rotations from directions, blends rotations and vectors along an arc, and reads Euler
 * angles back from a quaternion. The functions share no state; they work on copies and return new
 * values. The vector blend goes through AngleAxis and the quaternion product, so its angle is
 * turned into degrees first. Zero, parallel and near-equal inputs are caught before a division
 * could blow up.
 */
#include "platform/base/Math.h"

namespace engine {

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) {
    // Looking straight along `up`: any right axis will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).normalized();
  }
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes a square root for one component and divides by s, four times that component,
  // so the branch must pick one well away from zero. Forward (0, 0, -1) with up (0, 1, 0) gives
  // trace -1 and m11 = 1, hence s = 4 and q = (0, 1, 0, 0), a half turn about Y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  float dot = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Below about 1.8 degrees of theta, sinTheta nears zero, so a normalized straight blend replaces
  // the division.
  if (dot > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(dot);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = mathf::Clamp01(t);
  float lengthA = a.magnitude();
  float lengthB = b.magnitude();
  if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 from = a / lengthA;
  Vector3 to = b / lengthB;
  float cosine = mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
  if (cosine > 0.9999f) return LerpUnclamped(a, b, t);
  float length = mathf::LerpUnclamped(lengthA, lengthB, t);
  Vector3 axis = Cross(from, to);
  if (axis.sqrMagnitude() < 1e-10f) {
    // Opposite: any axis perpendicular to both will do.
    axis = Cross(from, std::fabs(from.x) < 0.9f ? right() : up());
  }
  float angle = std::acos(cosine) * t * Rad2Deg;
  return (Quaternion::AngleAxis(angle, axis) * from) * length;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): q = Y * X * Z.
  float sinX = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // Rounding can push sinX past 1, where asin would give NaN.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(Pi / 2, sinX);
    // Gimbal lock: Y and Z turn about the same axis, so all of it goes into Z.
    ey = 0;
    ez = std::atan2(-2.0f * (x * y - w * z), 1.0f - 2.0f * (y * y + z * z));
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  }
  // Brings an angle into 0..360, so -90 becomes 270. A tiny negative angle can round to exactly
  // 360 in the first loop; the second takes it to 0.
  auto wrap = [](float radians) {
    float degrees = radians * Rad2Deg;
    while (degrees < 0) degrees += 360.0f;
    while (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
