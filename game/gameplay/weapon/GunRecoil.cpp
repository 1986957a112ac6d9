/*
 * Keeps one recoil offset in CurrentRecoil, which a shot adds to and the physics step draws back.
 * Fire() only changes the offset; the next fixed step eases it first and then places
 * RecoilPositionTranform, so several shots between two steps add up before anything moves. Other
 * code reaches the component through recoil(), which gives the instance that OnCreate recorded
 * last.
 */
#include "game/gameplay/weapon/GunRecoil.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"

namespace Miscellaneous::Gun {

namespace {
// Built on first use, so it is ready whatever the order of static initialisation.
engine::Ref<GunRecoil>& Created() {
  static engine::Ref<GunRecoil> created;
  return created;
}
// Spherical interpolation of two vectors: the direction turns through the angle between them and
// the length moves linearly; t within [0, 1].
engine::Vector3 SlerpVectors(engine::Vector3 from, engine::Vector3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float fromLength = from.magnitude();
  float toLength = to.magnitude();
  // A vector without length has no direction to turn, and dividing by its length would fail, so
  // the blend is a straight line.
  if (fromLength < 1e-6f || toLength < 1e-6f) return engine::Vector3::Lerp(from, to, t);
  engine::Vector3 a = from / fromLength;
  engine::Vector3 b = to / toLength;
  // Rounding can take the dot product of unit vectors just past 1, where acos gives NaN.
  float angle = std::acos(std::clamp(engine::Vector3::Dot(a, b), -1.0f, 1.0f));
  float sine = std::sin(angle);
  // Parallel or opposite vectors give a sine near 0, which the weights below divide by.
  if (sine < 1e-5f) return engine::Vector3::Lerp(from, to, t);
  // At a right angle and t = 0.5 both weights are sin(45°) / 1, about 0.707, so the direction
  // keeps length 1.
  engine::Vector3 direction = a * (std::sin((1 - t) * angle) / sine) + b * (std::sin(t * angle) / sine);
  return direction * (fromLength + (toLength - fromLength) * t);
}

}  // namespace

GunRecoil& GunRecoil::recoil() {
  if (GunRecoil* live = Created().get()) return *live;
  static GunRecoil detached;
  return detached;
}

void GunRecoil::OnCreate() { Created() = this; }

// x and y go either way at random, while z takes its full kick each time.
void GunRecoil::Fire() {
  engine::RandomNumbers& random = engine::RandomNumbers::Get();
  CurrentRecoil.x += random.FloatBetween(-RecoilKickBack.x, RecoilKickBack.x);
  CurrentRecoil.y += random.FloatBetween(-RecoilKickBack.y, RecoilKickBack.y);
  CurrentRecoil.z += RecoilKickBack.z;
}

void GunRecoil::OnFixedStep() {
  auto step = float(engine::Time::fixedDeltaTime());
  // With Recoil 5 and a step of 0.02 s, a tenth of the remaining distance goes each step: 1, 0.9,
  // 0.81. The clamp keeps a large Recoil from overshooting the rest point.
  CurrentRecoil = engine::Vector3::Lerp(CurrentRecoil, CurrentRecoil1, std::clamp(Recoil * step, 0.0f, 1.0f));
  if (RecoilPositionTranform) {
    RecoilPositionTranform.setLocalPosition(
        SlerpVectors(transform().localPosition(), CurrentRecoil, PositionDampTime * step));
  }
}

void GunRecoil::DeclareFields(engine::FieldList<GunRecoil>& fields) {
  fields.Add("RecoilPositionTranform", &GunRecoil::RecoilPositionTranform)
      .Add("RecoilRotationTranform", &GunRecoil::RecoilRotationTranform)
      .Add("PositionDampTime", &GunRecoil::PositionDampTime)
      .Add("RotationDampTime", &GunRecoil::RotationDampTime)
      .Add("Recoil", &GunRecoil::Recoil)
      .Add("RecoilRotation", &GunRecoil::RecoilRotation)
      .Add("RecoilKickBack", &GunRecoil::RecoilKickBack)
      .Add("CurrentRecoil1", &GunRecoil::CurrentRecoil1)
      .Add("CurrentRecoil", &GunRecoil::CurrentRecoil);
}

}  // namespace Miscellaneous::Gun
