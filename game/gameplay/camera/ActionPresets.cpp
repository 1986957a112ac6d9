/*
 * Turns the events of a bullet's flight into settings of the shared action camera. A shot runs
 * through Shoot, then the sighting events, then TargetHited; each override adjusts the camera if
 * there is one and then calls the base in every case. ActionBullet and the slow motion calls start
 * separate real-time windows, which the camera's own update ends. The follow presets also keep a
 * detected flag from sighting to hit, which picks between a wide view and a close look.
 */
#include "game/gameplay/camera/ActionPresets.h"

#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "game/screens/UIManager.h"

namespace {

// Values for the blend argument of SetPosition, SetPositionDistance and SetFOV: false applies the
// value at once, true leaves the camera's fixed step to ease there.
constexpr bool kNow = false;
constexpr bool kBlend = true;

// The crosshair comes back through the camera's ScopeOpen.
void HideCrosshair() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->crossHair) ui->crossHair.SetActive(false);
}

engine::Vector3 PositionOf(const AsBullet& bullet) { return bullet.transform().position(); }
engine::Vector3 ForwardOf(const AsBullet& bullet) { return bullet.transform().forward(); }
engine::Vector3 RightOf(const AsBullet& bullet) { return bullet.transform().right(); }

// The hit presets stop riding on the bullet once it has hit.
void StopLookingAtBullet(AsActionCamera& camera, const AsBullet& bullet) {
  // While ObjectLookAt is set, the camera's fixed step overwrites lookAtPosition with that
  // object's position, so a hit point would not last. Another object set meanwhile is left in
  // place.
  if (camera.ObjectLookAt == bullet.sceneObject()) camera.ObjectLookAt = {};
}

// A hit with no target seen before: a short slow look at the hit point from 5 units back.
void CloseLookAtHit(AsActionCamera& camera, const AsBullet& bullet, engine::Vector3 point) {
  camera.FOVspeed = 1;
  camera.FOVTarget = 20;
  camera.ActionBullet(2);
  // The slow window closes 0.4 s before the 2 s action window, so the view outlasts the slow
  // motion.
  camera.SlowmotionNow(0.1f, 1.6f);
  // With Follow on, the next fixed step would replace the position set below.
  camera.Follow = false;
  camera.SetPosition(point - ForwardOf(bullet) * 5, kNow);
  camera.lookAtPosition = point;
}

}  // namespace

// ApBulletFollowPreset

void ApBulletFollowPreset::Shoot(engine::SceneObject bullet) {
  if (AsActionCamera* camera = Camera()) {
    // Cleared for every shot, so a sighting from the last one cannot choose the hit view of this
    // one.
    detected = false;
    camera->ObjectLookAt = bullet;
    camera->FOVTarget = 30;
    camera->InAction = false;
    camera->SetPosition(bullet.transform().position(), kNow);
    // ClearAction resets LengthMult but not Length, so this distance stays until another preset or
    // shot changes it.
    camera->Length = 7;
  }
  AsActionPreset::Shoot(bullet);
}

void ApBulletFollowPreset::FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  // InAction is raised by ActionBullet, so a second sighting before the camera's next update does
  // not restart the windows.
  if (AsActionCamera* camera = Camera(); camera && !camera->InAction) {
    HideCrosshair();
    camera->ObjectLookAt = bullet.sceneObject();
    camera->Follow = true;
    camera->ActionBullet(5);
    camera->SlowmotionNow(0.01f, 5);
    camera->LengthMult = 1;
    // Detected serves as the blend argument: the camera jumps beside the bullet when it is false
    // and eases there when it is true.
    camera->SetPosition(PositionOf(bullet) + RightOf(bullet) - ForwardOf(bullet), camera->Detected);
    // Added to the follow position on each fixed step: half a unit to the right and one back, on
    // top of Length * LengthMult = 7 * 1 units along the view.
    camera->CameraOffset = RightOf(bullet) * 0.5f - ForwardOf(bullet);
    detected = true;
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->BulletFlySound();
  }
  // The base comes last, so the tests above see the camera's flags as they were before it ran.
  AsActionPreset::FirstDetected(bullet, target, point);
}

void ApBulletFollowPreset::TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  // Tests HitTarget rather than InAction, so this event can renew both 5 s windows that
  // FirstDetected began.
  if (AsActionCamera* camera = Camera(); camera && !camera->HitTarget) {
    HideCrosshair();
    camera->Follow = true;
    camera->ActionBullet(5);
    camera->SlowmotionNow(0.01f, 5);
    camera->LengthMult = 1;
    detected = true;
  }
  AsActionPreset::TargetDetected(bullet, target, point);
}

void ApBulletFollowPreset::TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera()) {
    StopLookingAtBullet(*camera, bullet);
    // With an earlier sighting the view is drawn back 20 units behind the bullet, at the normal
    // field of view; without one there was no ride to leave, and the short close look is used.
    if (detected) {
      HideCrosshair();
      camera->ActionBullet(3);
      camera->SlowmotionNow(0.1f, 3);
      camera->lookAtPosition = point;
      camera->Follow = false;
      camera->SetPosition(PositionOf(bullet) - ForwardOf(bullet) * 20, kNow);
      camera->CameraOffset = engine::Vector3::zero();
      camera->ResetFOV();
    } else {
      CloseLookAtHit(*camera, bullet, point);
    }
  }
  AsActionPreset::TargetHited(bullet, target, point);
}

// ApFastHit

void ApFastHit::Shoot(engine::SceneObject bullet) {
  // Drops whatever an earlier shot left the camera looking at.
  if (AsActionCamera* camera = Camera()) camera->ObjectLookAt = {};
  AsActionPreset::Shoot(bullet);
}

// ApHitSlowPreset

void ApHitSlowPreset::Shoot(engine::SceneObject bullet) {
  if (AsActionCamera* camera = Camera()) camera->ObjectLookAt = {};
  AsActionPreset::Shoot(bullet);
}

void ApHitSlowPreset::TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera()) {
    camera->SetPositionDistance(point, kBlend);
    camera->lookAtPosition = point;
    camera->ActionBullet(2);
    camera->SlowmotionNow(0.03f, 1);
    camera->SetFOV(20, kBlend, 0.1f);
    // After the jump 5 units back from the hit, following makes the fixed step move the goal to
    // lengthCast units behind the hit point along the view.
    camera->Follow = true;
    camera->SetPosition(point - ForwardOf(bullet) * 5, kNow);
  }
  AsActionPreset::TargetHited(bullet, target, point);
}

// ApSlowHitPreset

void ApSlowHitPreset::Shoot(engine::SceneObject bullet) {
  if (AsActionCamera* camera = Camera()) {
    // With no object to look at, the lookAtPosition that TargetDetected sets stays in force.
    camera->ObjectLookAt = {};
    camera->FOVTarget = 20;
    camera->SetPosition(bullet.transform().position(), kNow);
  }
  AsActionPreset::Shoot(bullet);
}

void ApSlowHitPreset::FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  // Only time changes here. No action window is opened, so this step switches no cameras, and time
  // eases towards half speed instead of jumping.
  if (AsActionCamera* camera = Camera(); camera && !camera->InAction) camera->Slowmotion(0.5f, 1);
  AsActionPreset::FirstDetected(bullet, target, point);
}

void ApSlowHitPreset::TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera()) {
    camera->lookAtPosition = point;
    camera->Follow = false;
    camera->SlowmotionNow(0.02f, 3);
    // The distance from the target is the lengthCast last worked out by the fixed step, which is 0
    // straight after a ClearAction.
    camera->SetPositionDistance(point, kNow);
    // The 10 s window is an upper limit: a hit replaces it with one of 3 s.
    camera->ActionBullet(10);
    camera->SetFOV(10, kBlend, 0.1f);
  }
  AsActionPreset::TargetDetected(bullet, target, point);
}

void ApSlowHitPreset::TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera()) {
    // When the target was already in view, the shot stays framed as it is and only the action
    // window is set to 3 s from now. Otherwise the camera eases to the hit with its own slow
    // motion.
    if (camera->Detected) {
      camera->ActionBullet(3);
    } else {
      camera->SetPositionDistance(point, kBlend);
      camera->ActionBullet(3);
      camera->SlowmotionNow(0.03f, 2);
      camera->Follow = false;
    }
  }
  AsActionPreset::TargetHited(bullet, target, point);
}

// ApSlowmotion

void ApSlowmotion::Shoot(engine::SceneObject bullet) {
  if (AsActionCamera* camera = Camera()) {
    camera->ObjectLookAt = {};
    camera->InAction = false;
    camera->Follow = false;
    camera->FOVTarget = 20;
    camera->ScopeOpen();
  }
  AsActionPreset::Shoot(bullet);
}

void ApSlowmotion::FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera(); camera && !camera->InAction) {
    camera->Follow = true;
    // With the default zoomMulti of 1 this is one unit right of the bullet and two behind it; a
    // value of 3 gives three and six.
    camera->SetPosition(PositionOf(bullet) + RightOf(bullet) * zoomMulti - ForwardOf(bullet) * (2 * zoomMulti), kNow);
    camera->Slowmotion(0.1f, 1);
  }
  AsActionPreset::FirstDetected(bullet, target, point);
}

void ApSlowmotion::TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera()) {
    // Gives the other cameras back at once instead of waiting for a window to run out. It does not
    // touch time, so a slow window still running goes on to its end.
    camera->ClearTarget();
    camera->ResetFOV();
  }
  AsActionPreset::TargetHited(bullet, target, point);
}

// AP_BulletFollowFix

void AP_BulletFollowFix::Shoot(engine::SceneObject bullet) {
  if (AsActionCamera* camera = Camera()) {
    detected = false;
    camera->ObjectLookAt = bullet;
    camera->FOVTarget = 25;
    camera->InAction = false;
    // Length times LengthMult is the follow distance, so with a LengthMult of 1 the camera stays
    // one unit from the bullet.
    camera->Length = 1;
    camera->SetPosition(bullet.transform().position(), kNow);
  }
  AsActionPreset::Shoot(bullet);
}

void AP_BulletFollowFix::FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera(); camera && !camera->InAction) {
    HideCrosshair();
    camera->ObjectLookAt = bullet.sceneObject();
    camera->ActionBullet(1.25f);
    camera->SlowmotionNow(0.05f, 1.25f);
    camera->Follow = true;
    camera->FOVTarget = 25;
    // Scales the easing rate of the field of view, so the zoom moves at a fortieth of the normal
    // rate.
    camera->FOVspeed = 0.025f;
    detected = true;
  }
  AsActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowFix::TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  // FirstDetected raises InAction through ActionBullet and the camera's next update lowers it. A
  // sighting in flight that comes before that update is skipped; a later one extends the ride to
  // 10 s at 0.005.
  if (AsActionCamera* camera = Camera(); camera && !camera->InAction) {
    HideCrosshair();
    camera->ObjectLookAt = bullet.sceneObject();
    camera->Follow = true;
    camera->ActionBullet(10);
    camera->SlowmotionNow(0.005f, 10);
    camera->FOVTarget = 15;
    camera->FOVspeed = 0.05f;
    detected = true;
  }
  AsActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowFix::TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = Camera()) {
    StopLookingAtBullet(*camera, bullet);
    if (detected) {
      camera->ActionBullet(2);
      // With no object left to track, the camera goes on looking at the last lookAtPosition the
      // fixed step stored.
      camera->ObjectLookAt = {};
      camera->SlowmotionNow(0.1f, 2);
      camera->SetPosition(PositionOf(bullet) - ForwardOf(bullet), kNow);
      camera->FOVTarget = 60;
      camera->FOVspeed = 0.1f;
      camera->Follow = false;
    } else {
      CloseLookAtHit(*camera, bullet, point);
    }
  }
  AsActionPreset::TargetHited(bullet, target, point);
}

// Miscellaneous::Camera::ApBulletFollowFix

namespace Miscellaneous::Camera {

void ApBulletFollowFix::Shoot(engine::SceneObject bullet) {
  if (AsActionCamera* camera = this->Camera()) {
    // Looked up again for each shot, so an object from an earlier scene is not kept.
    engine::SceneObject start = engine::SceneObject::FindByTag(kStartTag);
    startCamPos = start ? start.transform() : engine::Transform();
    detected = false;
    camera->ObjectLookAt = bullet;
    camera->FOVTarget = 40;
    camera->InAction = false;
    if (startCamPos) camera->SetPosition(startCamPos.position(), camera->Detected);
  }
  AsActionPreset::Shoot(bullet);
}

void ApBulletFollowFix::FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = this->Camera(); camera && !camera->InAction) {
    camera->ObjectLookAt = bullet.sceneObject();
    camera->Follow = true;
    camera->ActionBullet(10);
    camera->SlowmotionNow(0.1f, 10);
    camera->SetFOV(20, kBlend, 0.2f);
    // Shrinks the follow distance to a hundredth of Length: a Length of 7 gives 0.07 units, so the
    // small CameraOffset below largely decides where the camera sits.
    camera->LengthMult = 0.01f;
    camera->SetPosition(PositionOf(bullet) + RightOf(bullet) * 0.5f, camera->Detected);
    camera->CameraOffset = (RightOf(bullet) - ForwardOf(bullet)) * 0.1f;
    detected = true;
  }
  AsActionPreset::FirstDetected(bullet, target, point);
}

void ApBulletFollowFix::TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  // Follows again without renewing the windows, so the 10 s begun by FirstDetected keep running.
  if (AsActionCamera* camera = this->Camera(); camera && !camera->HitTarget) camera->Follow = true;
  AsActionPreset::TargetDetected(bullet, target, point);
}

void ApBulletFollowFix::TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  if (AsActionCamera* camera = this->Camera()) {
    StopLookingAtBullet(*camera, bullet);
    if (detected) {
      camera->ActionBullet(10);
      // Without the tagged object ObjectLookAt stays as StopLookingAtBullet left it, and the
      // camera keeps its last look-at position.
      if (engine::SceneObject shotStart = engine::SceneObject::FindByTag(kShotStartTag)) camera->ObjectLookAt = shotStart;
      camera->SlowmotionNow(0.5f, 10);
      camera->Follow = false;
      // From 35 units behind the bullet, with the view widening to 60 at a twentieth of the normal
      // rate, the line of the shot comes into sight.
      camera->SetPosition(PositionOf(bullet) - ForwardOf(bullet) * 35, camera->Detected);
      camera->SetFOV(60, kBlend, 0.05f);
    } else {
      CloseLookAtHit(*camera, bullet, point);
    }
  }
  AsActionPreset::TargetHited(bullet, target, point);
}

}  // namespace Miscellaneous::Camera
