#pragma once
// FPSController: the aiming motor of the scope rig. It turns the aim pivot (FPSmain) by the
// finger's movement (mouseDirection, written each frame by FPSInputController), with an optional
// sway, the rifle's kick (stunY) and slow turns while the finger rests at a screen edge, and it
// bobs the scope camera while the rig walks.
//
//   FPSController* motor = FPSController::fpsController.get();   // the one created last
//   motor->Stun(10);            // the lowest pitch rises by 10 degrees and sinks back
//   motor->Holdbreath(0);       // no sway
//
// Each frame while the rig has gun control: the kick and the sway decay; once the held finger has
// left a 10 pixel square round its touch-down point, the targets follow the movement, the current
// yaw and pitch follow the targets (wrapped and clamped to the limits) and the pivot turns toward
// them, or within 75 pixels of a screen edge turns slowly toward that side's yaw limit (the top
// bar's edge line shows, the light haptic plays each such frame and the aim restarts from the
// pivot's rotation). Each physics step with gun control: the touch-down point, and the camera's
// bob by walking speed (none at 1 unit/s or less, slow up to 3, fast above). Disabling resets the
// aim. Angles are in degrees. Main thread only.

#include "game/gameplay/player/CharacterMotor.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/render/Camera.h"

class FPSController : public engine::Component {
 public:
  // The touch-down dead zone and the edge bands, in pixels.
  static constexpr float kDeadZonePixels = 10;
  static constexpr float kTouchDownMovePixels = 5;
  static constexpr float kEdgePixels = 75;
  static constexpr double kReleaseBreathSeconds = 1.5;

  static void DeclareFields(engine::FieldList<FPSController>& fields);

  // The motor created last.
  static engine::Ref<FPSController> fpsController;

  void Aim(engine::Vector2 direction) { mouseDirection = direction; }
  void Holdbreath(float val) { breathHolderValtarget = val; }
  void Stun(float val) { stunY = val; }
  // Kept for its callers; it turns nothing.
  void CameraForceRotation(engine::Vector3 axis) { (void)axis; }
  // +360 below -360, then -360 above 360, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // After 1.5 s of game time, one aiming step fed with the pivot's local rotation (its
  // quaternion's x and y) in place of the finger's movement. Nothing starts it.
  engine::Routine ReleaseDelayBreath();

  engine::Ref<CharacterMotor> motor;
  engine::Vector2 mouseDirection;
  engine::Ref<engine::render::Camera> FPSCamera;
  engine::SceneObject FPSmain;
  float sensitivityXMult = 1;
  float sensitivityYMult = 1;
  float sensitivityX = 15;
  float sensitivityY = 15;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -60;
  float maximumY = 60;
  float Speed = 30;
  float noiseX = 0.1f;
  float noiseY = 0.1f;
  bool Noise = false;
  float rotationX = 0;
  float rotationY = 0;
  float rotationXtemp = 0;
  float rotationYtemp = 0;
  engine::Quaternion originalRotation;
  float noisedeltaX = 0;
  float noisedeltaY = 0;
  float stunY = 0;
  float breathHolderValtarget = 1;
  float breathHolderVal = 1;
  // The scope camera's turn since the last aiming frame, and its rotation then (Euler degrees).
  engine::Vector3 rotationDif;
  engine::Vector3 lastRotation;
  engine::Vector3 direction;
  engine::Vector3 localCameraPositionTemp;
  engine::Quaternion localCameraRotationTemp;
  engine::Vector3 localCameraRotationOffset;
  // The pointer at the last touch-down, in pixels.
  float vertical = 0;
  float horizontal = 0;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDisabled() override;
  void OnFixedStep() override;
  void OnUpdate() override;

 private:
  // The targets follow `movement` (plus the sway), the current angles follow the targets, all
  // wrapped and clamped; gives yaw × pitch.
  engine::Quaternion FollowTargets(engine::Vector2 movement);
  // The pivot toward originalRotation × aim, at `rate` of the way this frame.
  void TurnPivot(engine::Quaternion aim, float rate);
  // A slow turn of the pivot toward `yawLimit`, then the aim restarts from its rotation.
  void EdgeTurn(float yawLimit);
  void ShowEdgeLines(bool left, bool right);
};
