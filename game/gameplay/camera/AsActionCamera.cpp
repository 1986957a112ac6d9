/*
 * Runs a camera that takes over the screen during a shot and controls the game's time scale.
 * Presets call ActionBullet and the slow motion methods, which set goals and start two separate
 * windows in real time. OnUpdate eases time and ends expired windows, OnFixedStep moves, aims and
 * zooms the camera, and OnAfterUpdate breaks off when the bullet has passed its target. Taking
 * over saves the state of the other cameras once, and ClearAction gives it back, so the two must
 * stay paired.
 */
#include "game/gameplay/camera/AsActionCamera.h"

#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "game/gameplay/shot/detail/ShotScreens.h"
#include "game/screens/UIManager.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

float RealNow() { return float(engine::Time::realSecondsSinceStart()); }

// The share of a gap closed in `seconds` of unscaled time.
float Approach(double seconds, float factor = 1) {
  // The clamp keeps a long frame from overshooting: were the rate 10, a 0.02 s frame would close
  // 0.2 of the gap and a 0.5 s frame all of it, not five times the gap.
  return engine::mathf::Clamp(float(seconds) * AsActionCamera::kApproachRate * factor, 0, 1);
}

// The length of the physics step in unscaled time; 0 while time stands still.
double UnscaledFixedStep() {
  // OnUpdate shrinks the physics step along with the time scale, and dividing undoes that: a 0.02
  // s step at scale 0.1 is 0.002, and 0.002 / 0.1 is 0.02 again. The camera thus moves at the same
  // real speed in slow motion.
  const double scale = engine::Time::timeScale();
  return scale > 0 ? engine::Time::fixedDeltaTime() / scale : 0;
}


engine::audio::SoundListener* ListenerOf(engine::render::Camera* camera) {
  return camera ? camera->FindComponent<engine::audio::SoundListener>() : nullptr;
}

}  // namespace

void AsActionCamera::DeclareFields(engine::FieldList<AsActionCamera>& fields) {
  fields.Add("ActionPresets", &AsActionCamera::ActionPresets)
      .Add("PresetIndex", &AsActionCamera::PresetIndex)
      .Add("RandomIndex", &AsActionCamera::RandomIndex)
      .Add("ObjectLookAt", &AsActionCamera::ObjectLookAt)
      .Add("LookAtOffset", &AsActionCamera::LookAtOffset)
      .Add("CameraOffset", &AsActionCamera::CameraOffset)
      .Add("Length", &AsActionCamera::Length)
      .Add("LengthMult", &AsActionCamera::LengthMult)
      .Add("TimeDuration", &AsActionCamera::TimeDuration)
      .Add("SlowTimeDuration", &AsActionCamera::SlowTimeDuration)
      .Add("HaveAnotherTimeSytem", &AsActionCamera::HaveAnotherTimeSytem)
      .Add("CollisionEnabled", &AsActionCamera::CollisionEnabled)
      .Add("IgnoreCameraLayer", &AsActionCamera::IgnoreCameraLayer)
      .Add("ColliderOffset", &AsActionCamera::ColliderOffset)
      .Add("SpotLight", &AsActionCamera::SpotLight);
}

void AsActionCamera::OnCreate() {
  AsSniperKit::ActionCam(this);
  // The resting pose, which CameraRestore puts back after an action.
  initialPositionTmp = transform().position();
  initialRotationTmp = transform().rotation();
}

void AsActionCamera::OnStart() {
  for (const auto& preset : ActionPresets) {
    if (AsActionPreset* found = preset.get()) found->Initialize();
  }
  MainCamera = FindComponent<engine::render::Camera>();
  // The normal field of view, to which ClearAction and ResetFOV return.
  if (engine::render::Camera* camera = MainCamera.get()) fovTemp = camera->fieldOfView();
  cameraPosition = transform().position();
}

AsActionPreset* AsActionCamera::GetPresets() {
  if (ActionPresets.empty()) return nullptr;
  const int count = int(ActionPresets.size());
  // Used directly as an index, so the upper bound must be exclusive. The number is drawn even when
  // PresetIndex decides, so each call on a filled list advances the generator.
  const int random = engine::RandomNumbers::Get().IntBetween(0, count);
  if (RandomIndex) return ActionPresets[std::size_t(random)].get();
  // An index out of range gives a random preset this time and the first one from then on: with 3
  // presets and PresetIndex 5, this call picks at random and the next returns entry 0, unless
  // RandomIndex is set.
  if (PresetIndex < 0 || PresetIndex >= count) {
    PresetIndex = 0;
    return ActionPresets[std::size_t(random)].get();
  }
  return ActionPresets[std::size_t(PresetIndex)].get();
}

void AsActionCamera::setTarget() {
  InAction = true;
  // Must come before the lines below: it switches off every camera outside the UI layer, this one
  // included, and they switch this one back on.
  CameraActive();
  if (engine::render::Camera* camera = MainCamera.get()) {
    camera->setEnabled(true);
    if (auto* listener = ListenerOf(camera)) listener->setEnabled(true);
  }
}

void AsActionCamera::CameraActive() {
  // A second ActionBullet in the same action must not save again, or it would record the cameras
  // as already switched off and restore them that way.
  if (cameraTemp) return;
  cams.clear();
  cameraEnabledTemp.clear();
  audiolistenerEnabledTemp.clear();
  for (engine::render::Camera* camera : engine::render::Camera::All()) {
    if (camera->sceneObject().layer() == kUiLayer) continue;
    engine::audio::SoundListener* listener = ListenerOf(camera);
    // The three lists share one index per camera, so they must grow and be cleared together.
    cams.emplace_back(camera);
    cameraEnabledTemp.push_back(camera->enabled());
    audiolistenerEnabledTemp.push_back(listener && listener->enabled());
    camera->setEnabled(false);
    if (listener) listener->setEnabled(false);
  }
  cameraTemp = true;
}

void AsActionCamera::CameraRestore() {
  // OnUpdate gets here on every frame outside an action. The flag limits the camera restore to
  // once, while the pose below is reset each time.
  if (cameraTemp) {
    cameraTemp = false;
    for (std::size_t i = 0; i < cams.size(); ++i) {
      // A camera destroyed meanwhile is skipped; one made meanwhile was never saved.
      engine::render::Camera* camera = cams[i].get();
      if (!camera) continue;
      camera->setEnabled(cameraEnabledTemp[i]);
      if (auto* listener = ListenerOf(camera)) {
        Controller::PlayerController* rig = Controller::PlayerController::player.get();
        const bool thirdPersonHidden = rig && rig->tpsCharacter && !rig->tpsCharacter.activeSelf();
        // The crosshair that some presets hide returns only if the third-person character is
        // hidden and enemies remain.
        if (thirdPersonHidden && !EnemyManager::Instance()->enemyList.empty()) ScopeOpen();
        listener->setEnabled(audiolistenerEnabledTemp[i]);
      }
    }
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
  }
  transform().SetPositionAndRotation(initialPositionTmp, initialRotationTmp);
}

// Ends the action but leaves time and Length alone; the time scale has its own window and
// ClearTime. With keepLookAt the tracked object and its offset survive.
void AsActionCamera::ClearAction(bool keepLookAt) {
  Follow = InAction = Detected = HitTarget = false;
  if (!keepLookAt) {
    ObjectLookAt = {};
    ObjectLookAtRoot = {};
    LookAtOffset = engine::Vector3::zero();
  }
  lengthCast = 0;
  LengthMult = 1;
  FOVspeed = 1;
  FOVTarget = fovTemp;
  CameraOffset = engine::Vector3::zero();
  CameraRestore();
  disableTouch = false;
}

void AsActionCamera::ClearTarget() { ClearAction(false); }
void AsActionCamera::ClearPolygonTarget() { ClearAction(true); }

void AsActionCamera::ClearTime() {
  engine::Time::setTimeScale(1);
  timeScaleTarget = 1;
}

// The window counts from now in real seconds, so slow motion does not stretch it. The latest call
// wins even if shorter: 3 s asked for during a 10 s window ends the action 3 s from now.
void AsActionCamera::ActionBullet(float actionduration) {
  TimeDuration = actionduration;
  timeTemp = RealNow();
  CollisionEnabled = true;
  setTarget();
}

void AsActionCamera::SlowmotionNow(float timescale, float slowduration) {
  Slowmotion(timescale, slowduration);
  // Slowmotion alone would let OnUpdate ease towards the scale; this applies it at once.
  engine::Time::setTimeScale(timescale);
}

void AsActionCamera::Slowmotion(float timescale, float slowduration) {
  timeScaleTarget = timescale;
  // Lets OnUpdate drive the time scale even when HaveAnotherTimeSytem is set, until the slow
  // window ends.
  timeSetByASK = true;
  SlowTimeDuration = slowduration;
  slowtimeTemp = RealNow();
}

void AsActionCamera::SlowmotionOnce(float timescale, float slowduration) {
  // Repeated calls with the same scale do not restart the window, so they cannot prolong the slow
  // motion.
  if (timeScaleTarget == timescale) return;
  Slowmotion(timescale, slowduration);
}

// Starts no window of its own, so the scale is held only as long as a slow window already running.
void AsActionCamera::TimeSet(float scale) {
  timeScaleTarget = scale;
  timeSetByASK = true;
}

void AsActionCamera::TimeSetNow(float scale) {
  TimeSet(scale);
  engine::Time::setTimeScale(scale);
}

void AsActionCamera::SetPosition(engine::Vector3 position, bool blend) {
  // This is the goal the fixed step eases towards. It is set for a jump as well, or the camera
  // would drift back to the old goal.
  cameraPosition = position;
  if (!blend) transform().setPosition(position);
}

void AsActionCamera::SetPositionDistance(engine::Vector3 position, bool blend) {
  // The offset is scaled by the distance here, while the follow code adds it unscaled. With a zero
  // offset and lengthCast 7 the goal is 7 units behind the point along the view.
  cameraPosition = position + (CameraOffset - transform().forward()) * lengthCast;
  if (!blend) transform().setPosition(cameraPosition);
}

void AsActionCamera::SetFOV(float target, bool blend, float speed) {
  FOVspeed = speed;
  FOVTarget = target;
  if (engine::render::Camera* camera = MainCamera.get(); camera && !blend) camera->setFieldOfView(target);
}

void AsActionCamera::ResetFOV() {
  FOVspeed = 1;
  FOVTarget = fovTemp;
}

void AsActionCamera::SetLookAtPosition(engine::Vector3 pos) {
  // A tracked object would overwrite the position on the next fixed step.
  ObjectLookAt = {};
  lookAtPosition = pos;
}

void AsActionCamera::ScopeOpen() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->crossHair) ui->crossHair.SetActive(true);
}

engine::Vector3 AsActionCamera::Direction(engine::Vector3 point1, engine::Vector3 point2) {
  const engine::Vector3 gap = point1 - point2;
  const float length = gap.magnitude();
  // Points from point2 to point1. Points that nearly coincide give zero, which avoids a division
  // by almost nothing and makes later dot products 0.
  return length > 0.00001f ? gap / length : engine::Vector3::zero();
}

bool AsActionCamera::GamePaused() {
  // The search repeats until a game manager is found, then the reference is reused. Without one
  // the game counts as not paused.
  if (!game_) game_ = engine::FindFirstOfType<Managers::GameManager>();
  return game_ && game_->Paused.Value();
}

void AsActionCamera::OnUpdate() {
  const float now = RealNow();
  // With another time system in charge, the camera touches time only for slow motion it began
  // itself.
  if (timeSetByASK || !HaveAnotherTimeSytem) {
    const float scale = float(engine::Time::timeScale());
    const float next = scale + (timeScaleTarget - scale) * Approach(engine::Time::unscaledDeltaTime());
    engine::Time::setTimeScale(next);
    // Scaling the physics step with time keeps the number of steps per real second steady, so slow
    // motion stays smooth.
    engine::Time::setFixedDeltaTime(initialFixedTimeStep * engine::Time::timeScale());
    if (now < slowtimeTemp + SlowTimeDuration) {
      shot::ShowSettingsButton(false);
    } else {
      timeSetByASK = false;
      // Takes effect from the next frame, as this frame's scale is already set. A paused game aims
      // for 0, so the end of a slow window does not start it again.
      timeScaleTarget = GamePaused() ? 0.0f : 1.0f;
      shot::ShowSettingsButton(true);
    }
  }
  if (now < timeTemp + TimeDuration) {
    InAction = false;
    disableTouch = true;
  } else {
    // Runs on every frame without an open window, so Follow or a look-at object set outside an
    // action is cleared here.
    ClearTarget();
  }
  if (cameraTemp) {
    engine::render::Camera* own = MainCamera.get();
    // Repeated each frame of the takeover to catch cameras made or switched on since CameraActive
    // ran.
    for (engine::render::Camera* camera : engine::render::Camera::All()) {
      if (camera != own && camera->sceneObject().layer() != kUiLayer) camera->setEnabled(false);
    }
  }
  if (engine::render::Camera* camera = MainCamera.get()) {
    if (engine::render::Light* light = SpotLight.get()) light->setEnabled(camera->enabled());
  }
}

void AsActionCamera::OnFixedStep() {
  engine::Transform self = transform();
  const double step = UnscaledFixedStep();
  if (ObjectLookAt) lookAtPosition = ObjectLookAt.transform().position();
  if (onWallCollision) {
    // After a wall hit lengthCast holds the distance to the wall, and the camera jumps there, as
    // easing would leave it behind the wall for a while.
    cameraPosition = lookAtPosition - self.forward() * lengthCast;
    self.setPosition(cameraPosition);
  } else {
    const engine::Vector3 goal = cameraPosition - self.forward() * BaseDistance;
    self.setPosition(engine::Vector3::Lerp(self.position(), goal, Approach(step)));
  }
  if (engine::render::Camera* camera = MainCamera.get()) {
    const float fov = camera->fieldOfView();
    camera->setFieldOfView(fov + (FOVTarget - fov) * Approach(step, FOVspeed));
  }
  // Aims from the new position, so that the follow goal below is measured along the current line
  // of sight.
  self.LookAt(lookAtPosition + LookAtOffset);
  if (Follow) cameraPosition = lookAtPosition - self.forward() * lengthCast + CameraOffset;
  // Restores the full distance after the lines above have used the shortened one; WallTest may
  // then shorten it again for the next step.
  lengthCast = Length * LengthMult;
  WallTest();
}

void AsActionCamera::WallTest() {
  onWallCollision = false;
  if (!InAction || !CollisionEnabled) return;
  const engine::Vector3 target = lookAtPosition + LookAtOffset;
  const engine::Vector3 toCamera = transform().position() - target;
  const engine::physics::LayerMask mask = engine::physics::kDefaultQueryMask & ~engine::physics::MaskOf(IgnoreCameraLayer);
  // The ray runs from the look-at point to the camera and ColliderOffset beyond, so a wall just
  // behind the camera counts too: 7 units away with an offset of 0.5 casts 7.5.
  auto hit = engine::physics::PhysicsWorld::Get().CastRay(target, toCamera, toCamera.magnitude() + ColliderOffset, mask);
  // Something that can be shot is no wall, since the ray often starts at such a target.
  if (!hit || hit->sceneObject == sceneObject() || hit->sceneObject.FindComponent<AsBulletHiter>()) return;
  lengthCast = hit->distance;
  onWallCollision = true;
}

void AsActionCamera::OnAfterUpdate() {
  if (!TargetShouldHit || !CurrentBullet || HitTarget || !InAction) return;
  const engine::Vector3 target = TargetShouldHit.transform().position();
  const engine::Vector3 toTarget = Direction(target, CurrentBullet.transform().position());
  // Detects a miss. With the first sighting at 0 and the target at 10 on a line, a bullet at 4
  // gives 1 * -1 = -1 and the action goes on; at 12 it gives -1 * -1 = 1, so the bullet is past
  // and the camera and normal time return at once.
  if (engine::Vector3::Dot(toTarget, Direction(PositionFirstDetect, target)) > 0) {
    ClearTarget();
    ClearTime();
  }
}
