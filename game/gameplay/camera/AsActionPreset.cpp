/*
 * Records a shot's progress on the action camera that Initialize found. Detection and hit leave
 * marks there, and the end of the bullet reads the hit mark to decide whether the camera lets go.
 */
#include "game/gameplay/camera/AsActionPreset.h"

#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/engine/Engine.h"

void AsActionPreset::DeclareFields(engine::FieldList<AsActionPreset>& fields) {
  fields.Add("BaseDistance", &AsActionPreset::BaseDistance);
}

void AsActionPreset::Initialize() { ActionCam = engine::FindFirstOfType<AsActionCamera>(); }

AsActionCamera* AsActionPreset::Camera() const { return ActionCam.get(); }

void AsActionPreset::Shoot(engine::SceneObject bullet) {
  AsActionCamera* camera = Camera();
  if (!camera) return;
  camera->CurrentBullet = bullet;
  camera->BaseDistance = BaseDistance;
}

void AsActionPreset::FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3) {
  AsActionCamera* camera = Camera();
  if (!camera) return;
  camera->Detected = true;
  camera->BaseDistance = BaseDistance;
  camera->ObjectLookAtRoot = target.RootObject;
  camera->TargetShouldHit = target.sceneObject();
  // What is kept is where the bullet was at the moment of detection, not the detected point.
  camera->PositionFirstDetect = bullet.transform().position();
}

void AsActionPreset::TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) {
  // The qualified call bypasses a derived preset's FirstDetected, so that override's staging does
  // not run again here.
  AsActionPreset::FirstDetected(bullet, target, point);
}

void AsActionPreset::TargetHited(AsBullet&, AsBulletHiter&, engine::Vector3 point) {
  AsActionCamera* camera = Camera();
  if (!camera) return;
  camera->PositionHit = point;
  camera->HitTarget = true;
  camera->BaseDistance = BaseDistance;
}

void AsActionPreset::OnBulletDestroy() {
  AsActionCamera* camera = Camera();
  if (!camera) return;
  camera->BaseDistance = BaseDistance;
  // After a hit the camera keeps its view and slow time, so the action can play out.
  if (camera->HitTarget) return;
  camera->ClearTarget();
  // With HaveAnotherTimeSytem the camera steers time only while this flag is set, so the return to
  // 1 depends on it.
  camera->timeSetByASK = true;
  camera->timeScaleTarget = 1;
}
