/*
 * Turns finger movement into the rotation of the aim pivot and adds a bob to the scope camera.
 * OnUpdate decays the kick and sway, then passes mouseDirection through FollowTargets, which keeps
 * a target and a lagging current angle per axis. TurnPivot applies the result on top of
 * originalRotation, while near a screen edge EdgeTurn moves that base and restarts the angles
 * together. OnFixedStep records the touch-down point from which OnUpdate measures its dead zone,
 * and bobs the camera around the rest pose that OnStart must have saved first.
 */
#include "game/gameplay/aim/FPSController.h"

#include <cmath>

#include "game/foundation/services/VibrationManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsBody.h"

engine::Ref<FPSController> FPSController::fpsController;

namespace {

// Also false when there is no player rig, so a missing rig stops the aiming and the bob.
bool RigHasGunControl() {
  Controller::PlayerController* rig = Controller::PlayerController::player.get();
  return rig && rig->isGunControl;
}

// The normalized component-wise blend, t clamped to [0, 1], the shorter way round.
engine::Quaternion Lerp(engine::Quaternion a, engine::Quaternion b, float t) {
  t = engine::mathf::Clamp01(t);
  // q and -q are the same rotation, so a negative dot product means b is the far copy; flipping
  // its signs makes the blend take the short arc.
  if (engine::Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  engine::Quaternion blend{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  // Blending component by component shortens the quaternion, so it is scaled back to length 1; a
  // zero length gives identity instead of a division by zero.
  float length = std::sqrt(engine::Quaternion::Dot(blend, blend));
  return length > 0 ? engine::Quaternion{blend.x / length, blend.y / length, blend.z / length, blend.w / length}
                    : engine::Quaternion::identity();
}

// Takes off at most one turn: 370 becomes 10, but 800 becomes 440 and is left to the caller's
// clamp.
float Wrap(float angle) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

}  // namespace

// OnStart replaces motor and originalRotation whatever they held, but keeps an FPSCamera that is
// already set.
void FPSController::DeclareFields(engine::FieldList<FPSController>& fields) {
  fields.Add("motor", &FPSController::motor)
      .Add("mouseDirection", &FPSController::mouseDirection)
      .Add("FPSCamera", &FPSController::FPSCamera)
      .Add("FPSmain", &FPSController::FPSmain)
      .Add("sensitivityXMult", &FPSController::sensitivityXMult)
      .Add("sensitivityYMult", &FPSController::sensitivityYMult)
      .Add("sensitivityX", &FPSController::sensitivityX)
      .Add("sensitivityY", &FPSController::sensitivityY)
      .Add("minimumX", &FPSController::minimumX)
      .Add("maximumX", &FPSController::maximumX)
      .Add("minimumY", &FPSController::minimumY)
      .Add("maximumY", &FPSController::maximumY)
      .Add("Speed", &FPSController::Speed)
      .Add("noiseX", &FPSController::noiseX)
      .Add("noiseY", &FPSController::noiseY)
      .Add("Noise", &FPSController::Noise)
      .Add("rotationX", &FPSController::rotationX)
      .Add("rotationY", &FPSController::rotationY)
      .Add("rotationXtemp", &FPSController::rotationXtemp)
      .Add("rotationYtemp", &FPSController::rotationYtemp)
      .Add("originalRotation", &FPSController::originalRotation)
      .Add("noisedeltaX", &FPSController::noisedeltaX)
      .Add("noisedeltaY", &FPSController::noisedeltaY)
      .Add("stunY", &FPSController::stunY)
      .Add("breathHolderValtarget", &FPSController::breathHolderValtarget)
      .Add("breathHolderVal", &FPSController::breathHolderVal)
      .Add("rotationDif", &FPSController::rotationDif)
      .Add("lastRotation", &FPSController::lastRotation)
      .Add("direction", &FPSController::direction)
      .Add("localCameraPositionTemp", &FPSController::localCameraPositionTemp)
      .Add("localCameraRotationTemp", &FPSController::localCameraRotationTemp)
      .Add("localCameraRotationOffset", &FPSController::localCameraRotationOffset)
      .Add("vertical", &FPSController::vertical)
      .Add("horizontal", &FPSController::horizontal);
}

float FPSController::ClampAngle(float angle, float min, float max) { return engine::mathf::Clamp(Wrap(angle), min, max); }

void FPSController::OnCreate() { fpsController = this; }

void FPSController::OnStart() {
  engine::Input::setMultiTouchEnabled(false);
  if (!FPSCamera) FPSCamera = sceneObject().FindComponentInChildren<engine::render::Camera>();
  if (engine::render::Camera* camera = FPSCamera.get()) {
    localCameraPositionTemp = camera->transform().localPosition();
    localCameraRotationTemp = camera->transform().localRotation();
  }
  motor = FindComponent<CharacterMotor>();
  // With all three axes frozen, physics cannot turn the rig.
  if (auto* body = FindComponent<engine::physics::PhysicsBody>()) body->setRotationFrozen(true, true, true);
  originalRotation = engine::Quaternion::identity();
  if (engine::render::Camera* camera = FPSCamera.get()) camera->setEnabled(true);
}

void FPSController::OnDisabled() {
  // Current angles, targets and originalRotation are cleared together; a leftover in one of them
  // would swing the pivot toward the old aim on the next aiming frame. The kick and the sway keep
  // their values.
  rotationX = rotationY = rotationXtemp = rotationYtemp = 0;
  transform().setRotation(engine::Quaternion::identity());
  mouseDirection = {};
  if (FPSmain) FPSmain.transform().setRotation(transform().rotation());
  originalRotation = engine::Quaternion::identity();
}

engine::Quaternion FPSController::FollowTargets(engine::Vector2 movement) {
  // A movement of 0.2 at sensitivity 15 and multiplier 1 moves the target by 3 degrees. The sway
  // is scaled by breathHolderVal, so 0 there shuts it off.
  rotationXtemp += movement.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
  rotationYtemp += movement.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
  // k is the share of the gap that stays, not the share that closes: at Speed 30 and a physics
  // step of 0.02 s it is 0.6, so an angle 10 degrees behind its target ends 6 behind. Without the
  // clamp a k above 1 would widen the gap.
  float k = engine::mathf::Clamp(Speed * float(engine::Time::fixedDeltaTime()), 0, 1);
  rotationX = rotationXtemp + (rotationX - rotationXtemp) * k;
  rotationY = rotationYtemp + (rotationY - rotationYtemp) * k;
  // A full turn either way restarts the yaw at 0. The target is reset with it, or the next call
  // would pull the current angle back toward the full turn.
  if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;
  rotationX = engine::mathf::Clamp(Wrap(rotationX), minimumX, maximumX);
  rotationXtemp = engine::mathf::Clamp(Wrap(rotationXtemp), minimumX, maximumX);
  rotationY = engine::mathf::Clamp(Wrap(rotationY), minimumY, maximumY);
  // The kick raises the floor of the target only: with minimumY -60 and stunY 10 the target is
  // held at -50 or above, and the current pitch is drawn up after it. A pitch already above that
  // floor is not moved.
  rotationYtemp = engine::mathf::Clamp(Wrap(rotationYtemp), minimumY + stunY, maximumY);
  engine::Quaternion yaw = engine::Quaternion::AngleAxis(rotationX, engine::Vector3::up());
  engine::Quaternion pitch = engine::Quaternion::AngleAxis(rotationY, -engine::Vector3::right());
  return yaw * pitch;
}

// FPSmain must be set; the callers test it first.
void FPSController::TurnPivot(engine::Quaternion aim, float rate) {
  engine::Transform pivot = FPSmain.transform();
  pivot.setLocalRotation(engine::Quaternion::Slerp(pivot.localRotation(), originalRotation * aim, rate));
}

void FPSController::EdgeTurn(float yawLimit) {
  engine::Transform pivot = FPSmain.transform();
  // The pose before this turn becomes the base for later TurnPivot calls, so the aim goes on from
  // here when the finger leaves the edge instead of swinging back to the old base.
  originalRotation = pivot.localRotation();
  engine::Vector3 euler = pivot.localEulerAngles();
  // A tenth of the normal rate: at 60 frames per second and Speed 30 it is 0.05, where TurnPivot
  // gets 0.5. Only the yaw is led to a new value; pitch and roll keep theirs.
  float rate = float(engine::Time::deltaTime()) * Speed / 10;
  pivot.setLocalRotation(engine::Quaternion::Slerp(pivot.localRotation(), engine::Quaternion::Euler(euler.x, yawLimit, euler.z), rate));
  // The aim restarts from the pivot's quaternion components, read as degrees.
  engine::Quaternion turned = pivot.localRotation();
  // Fades the sway during an edge turn. FPSInputController, where it drives this motor, writes the
  // field again before the next update, so the 0 has to be set on each edge frame.
  breathHolderValtarget = 0;
  // Quaternion components lie between -1 and 1, so both angles restart within a degree of 0, which
  // suits a base that already holds the turn. Targets get the same values, leaving no gap to catch
  // up.
  rotationX = rotationXtemp = turned.y;
  rotationY = rotationYtemp = turned.x;
  Managers::VibrationManager::Vibrate(os::HapticPattern::LightImpact);
}

void FPSController::ShowEdgeLines(bool left, bool right) {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  if (!topBar || !topBar->Model) return;
  topBar->Model->LeftTouchLine.Value(left);
  topBar->Model->RightTouchLine.Value(right);
}

void FPSController::OnUpdate() {
  if (!RigHasGunControl()) return;
  const float frameTime = float(engine::Time::deltaTime());
  // Eases the boost back to 1: a value of 3 drops to 2.96 in a frame of 0.02 s.
  if (CharacterMotor* rigMotor = motor.get()) rigMotor->boostMults += (1 - rigMotor->boostMults) * frameTime;
  // The kick loses a twentieth per frame, so 10 goes to 9.5 and then 9.025. This stands before the
  // pointer tests so that it sinks with no finger down.
  stunY += (0 - stunY) / 20;
  if (Noise) {
    const float now = float(engine::Time::time());
    const float scale = float(engine::Time::timeScale());
    engine::RandomNumbers& random = engine::RandomNumbers::Get();
    // Each sway value moves a hundredth of the way toward a fresh random goal, which smooths the
    // jumps between goals. The factor scale slows this with game time and stops it at time scale
    // 0.
    noisedeltaX += scale * (noiseX * std::cos(now) * float(random.IntBetween(-10, 10)) / 5 - noisedeltaX) / 100;
    noisedeltaY += scale * (noiseY * std::sin(now) * float(random.IntBetween(-10, 10)) / 5 - noisedeltaY) / 100;
  } else {
    noisedeltaX = noisedeltaY = 0;
  }
  const engine::Pointer pointer = engine::Input::primaryPointer();
  if (!pointer.held) return;
  // The aim rests only while both axes are within the zone, so 11 pixels along one axis is enough
  // to start it.
  if (std::abs(pointer.position.y - vertical) <= kDeadZonePixels && std::abs(pointer.position.x - horizontal) <= kDeadZonePixels) return;

  engine::Quaternion aim = FollowTargets(mouseDirection);
  if (FPSmain) {
    if (pointer.position.x <= kEdgePixels) {
      ShowEdgeLines(true, false);
      EdgeTurn(minimumX);
    } else if (pointer.position.x >= float(engine::Application::screenWidth()) - kEdgePixels) {
      ShowEdgeLines(false, true);
      EdgeTurn(maximumX);
    } else {
      ShowEdgeLines(false, false);
      TurnPivot(aim, frameTime * Speed);
    }
  }
  // A tenth of the gap closes per aiming frame: from 1 toward 0 it gives 0.9, then 0.81.
  breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
  if (engine::render::Camera* camera = FPSCamera.get()) {
    engine::Vector3 now = camera->transform().eulerAngles();
    rotationDif = now - lastRotation;
    lastRotation = now;
  }
}

void FPSController::OnFixedStep() {
  float speed = 0;
  if (CharacterMotor* rigMotor = motor.get()) {
    // The velocity is halved before the thresholds below see it: 4 units per second counts as 2
    // and gets the slow bob, 7 counts as 3.5 and gets the fast one.
    if (engine::physics::CapsuleMover* mover = rigMotor->controller()) speed = mover->velocity().magnitude() * 0.5f;
  }
  float frequency = 0, amplitude = 1;
  if (speed > 3) {
    frequency = 1.8f;
    amplitude = 2;
  } else if (speed > 1) {
    frequency = 1;
  }
  if (!RigHasGunControl()) return;

  const engine::Pointer pointer = engine::Input::primaryPointer();
  // A press within 5 pixels of the stored point on both axes keeps that point.
  if (pointer.pressed && (std::abs(pointer.position.x - horizontal) > kTouchDownMovePixels ||
                          std::abs(pointer.position.y - vertical) > kTouchDownMovePixels)) {
    vertical = pointer.position.y;
    horizontal = pointer.position.x;
  }
  const float step = float(engine::Time::fixedDeltaTime());
  const float ease = engine::mathf::Clamp(3 * step, 0, 1);
  localCameraRotationOffset = engine::Vector3::Lerp(localCameraRotationOffset, engine::Vector3::zero(), ease);
  engine::render::Camera* camera = FPSCamera.get();
  if (!camera) return;
  const float fixedTime = float(engine::Time::fixedTime());
  engine::Transform view = camera->transform();
  // Frequency 0 still gives an offset, since cos(0) is 1: a standing camera settles 0.3 above its
  // saved position.
  engine::Vector3 bob{0.2f * std::sin(frequency * fixedTime * 5) * amplitude, 0.3f * std::cos(frequency * fixedTime * 10) * amplitude, 0};
  view.setLocalPosition(engine::Vector3::Lerp(view.localPosition(), localCameraPositionTemp + bob, ease));
  engine::Quaternion rest = engine::Quaternion::Euler(localCameraRotationTemp.eulerAngles() + localCameraRotationOffset);
  // The local Lerp clamps its own t, so 3 * step needs no clamp here.
  view.setLocalRotation(Lerp(view.localRotation(), rest, 3 * step));
}

engine::Routine FPSController::ReleaseDelayBreath() {
  co_await engine::WaitGameSeconds(kReleaseBreathSeconds);
  // The pivot may go away during the wait, so it is tested after it.
  if (!FPSmain) co_return;
  engine::Quaternion pivot = FPSmain.transform().localRotation();
  engine::Quaternion aim = FollowTargets({pivot.x, pivot.y});
  TurnPivot(aim, float(engine::Time::deltaTime()) * Speed);
}
