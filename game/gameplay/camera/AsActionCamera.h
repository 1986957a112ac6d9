#pragma once
// AsActionCamera: the bullet-time camera of a shot. It keeps the presets (AsActionPreset) that
// film a shot; the bullet asks it for one (GetPresets) and reports its life to that preset, which
// places this camera, chooses what it looks at and slows time through the operations below.
//
//   if (AsActionCamera* camera = AsSniperKit::ActionCam()) camera->PresetIndex = 2;
//
// Each frame (real time throughout, so it keeps its pace in bullet time and while paused):
//   - the time scale moves toward timeScaleTarget by clamp(30 × unscaled frame time, 0, 1) of the
//     gap, and the physics step follows it: initialFixedTimeStep (0.02 s) × the time scale; while
//     a slow window is open the top bar's settings button hides, after it the target is 1 again
//     (0 while the game is paused). With HaveAnotherTimeSytem this runs only while a preset has
//     set the time (timeSetByASK);
//   - while the action window is open touch is off (disableTouch) and InAction drops; after it the
//     target is cleared, every frame;
//   - while the camera has taken over, every other scene camera off the UI layer stays off.
// Each physics step the camera eases toward its position and field of view (unscaled step),
// looks at its point, follows behind it with Follow and, in the step of a take-over, pulls in
// in front of a wall. After each frame a bullet that has flown past its detected target ends the
// action.
//
// A take-over (setTarget) saves whether each scene camera and its sound listener are on and
// switches them off; the restore gives each camera still there its own state back (a camera made
// meanwhile stays as it is) and puts this camera back where it was made. The camera made last
// is the kit's action camera (AsSniperKit::ActionCam). Main thread only.

#include <vector>

#include "game/gameplay/camera/AsActionPreset.h"
#include "game/gameplay/shot/AsSniperKit.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace Managers {
class GameManager;
}  // namespace Managers

class AsActionCamera : public engine::Component {
 public:
  static constexpr int kUiLayer = 5;
  static constexpr float kApproachRate = 30;

  static void DeclareFields(engine::FieldList<AsActionCamera>& fields);

  // The physics step at time scale 1.
  static constexpr float initialFixedTimeStep = 0.02f;

  // The preset for a new shot: a random one with RandomIndex, else PresetIndex (an index outside
  // the list becomes 0, and a random preset serves this shot); none without presets.
  AsActionPreset* GetPresets();
  // Takes over: InAction, the other cameras off, this one and its listener on.
  void setTarget();
  // Once per take-over: saves and switches off every scene camera off the UI layer and its listener.
  void CameraActive();
  // Gives the saved cameras their states back and puts this camera back where it was made.
  void CameraRestore();
  // Ends the action (nothing followed or looked at, the field of view back, the cameras restored,
  // touch on again).
  void ClearTarget();
  // The same, keeping what the camera looks at.
  void ClearPolygonTarget();
  // Time back to normal: the time scale and its target 1.
  void ClearTime();
  // Opens the action window of `actionduration` real seconds and takes over.
  void ActionBullet(float actionduration);
  // A slow window of `slowduration` real seconds toward `timescale`, set at once.
  void SlowmotionNow(float timescale, float slowduration);
  // The same, approached.
  void Slowmotion(float timescale, float slowduration);
  // Slowmotion, unless `timescale` is the target already.
  void SlowmotionOnce(float timescale, float slowduration);
  void TimeSet(float scale);
  void TimeSetNow(float scale);
  // The camera's goal; without `blend` it is moved there at once.
  void SetPosition(engine::Vector3 position, bool blend);
  // The goal at lengthCast behind `position` (and CameraOffset); without `blend` at once.
  void SetPositionDistance(engine::Vector3 position, bool blend);
  void SetFOV(float target, bool blend, float speed);
  void ResetFOV();
  // Looks at a fixed point: no object followed.
  void SetLookAtPosition(engine::Vector3 pos);
  // Shows the scope's crosshair.
  void ScopeOpen();
  // (point1 - point2) normalized; zero for a length of 0.00001 or less.
  static engine::Vector3 Direction(engine::Vector3 point1, engine::Vector3 point2);

  std::vector<engine::Ref<AsActionPreset>> ActionPresets;
  // The preset a shot uses when RandomIndex is off.
  int PresetIndex = 0;
  bool RandomIndex = true;
  float FOVTarget = 0;
  float FOVspeed = 1;
  float fovTemp = 0;
  engine::Ref<engine::render::Camera> MainCamera;
  // An object whose position the camera looks at; none for no such object.
  engine::SceneObject ObjectLookAt;
  engine::SceneObject ObjectLookAtRoot;
  engine::Vector3 lookAtPosition;
  engine::Vector3 LookAtOffset;
  engine::Vector3 cameraPosition;
  engine::Vector3 CameraOffset;
  bool Follow = false;
  float Length = 15;
  float LengthMult = 0;
  float lengthCast = 0;
  float BaseDistance = 0;
  float TimeDuration = 2;
  float timeTemp = 0;
  float SlowTimeDuration = 2;
  float slowtimeTemp = 0;
  // The time scale the camera steers towards.
  float timeScaleTarget = 1;
  bool timeSetByASK = false;
  bool HaveAnotherTimeSytem = false;
  bool InAction = false;
  bool Detected = false;
  bool HitTarget = false;
  // An action plays: touch aims nothing.
  bool disableTouch = false;
  engine::SceneObject CurrentBullet;
  engine::SceneObject TargetShouldHit;
  engine::Vector3 PositionFirstDetect;
  engine::Vector3 PositionHit;
  bool CollisionEnabled = true;
  bool onWallCollision = false;
  int IgnoreCameraLayer = 11;
  float ColliderOffset = 1;
  engine::Ref<engine::render::Light> SpotLight;
  // The cameras switched off by the take-over, with their own and their listeners' states.
  std::vector<engine::Ref<engine::render::Camera>> cams;
  std::vector<bool> cameraEnabledTemp;
  std::vector<bool> audiolistenerEnabledTemp;
  bool cameraTemp = false;
  engine::Vector3 initialPositionTmp;
  engine::Quaternion initialRotationTmp;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnAfterUpdate() override;

 private:
  void ClearAction(bool keepLookAt);
  void WallTest();
  // Whether the game is paused, read without making a game manager: a scene without one is never
  // paused. The manager is looked up once and kept.
  bool GamePaused();

  engine::Ref<Managers::GameManager> game_;
};
