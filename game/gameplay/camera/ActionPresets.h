#pragma once
// The action camera's presets. Each reacts to the bullet's events by placing the camera, choosing
// what it looks at, its field of view and the time (action windows and slow windows in real
// seconds), then records the event through the base (AsActionPreset.h). "Now" below means the
// camera jumps; otherwise it eases there.
//   - ApBulletFollowPreset: rides behind the bullet in deep slow motion (0.01) once a target is
//     seen, then a view back along the shot, or a close look at the hit when nothing was seen.
//   - ApFastHit: records the events only.
//   - ApHitSlowPreset: a slow close look at the hit (0.03).
//   - ApSlowHitPreset: eases to half speed at the first sight, cuts to the target in deep slow
//     motion (0.02) when seen in flight.
//   - ApSlowmotion: beside the bullet at a tenth of the speed; the hit ends the action at once.
//   - AP_BulletFollowFix: close on the bullet, slowing to 0.005 when the target is seen in flight.
//   - Miscellaneous::Camera::ApBulletFollowFix: from the object tagged "EditorOnly" along the
//     bullet, and at the hit toward the object tagged "ShotStartPos"; without either object the
//     camera is left where it is.
// Main thread only.

#include "game/gameplay/camera/AsActionPreset.h"

class ApBulletFollowPreset : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<ApBulletFollowPreset>& fields) { fields.Base<AsActionPreset>(); }

  void Shoot(engine::SceneObject bullet) override;
  void FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;

  bool detected = false;
};

class ApFastHit : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<ApFastHit>& fields) { fields.Base<AsActionPreset>(); }

  void Shoot(engine::SceneObject bullet) override;
};

class ApHitSlowPreset : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<ApHitSlowPreset>& fields) { fields.Base<AsActionPreset>(); }

  void Shoot(engine::SceneObject bullet) override;
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
};

class ApSlowHitPreset : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<ApSlowHitPreset>& fields) { fields.Base<AsActionPreset>(); }

  void Shoot(engine::SceneObject bullet) override;
  void FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
};

class ApSlowmotion : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<ApSlowmotion>& fields) {
    fields.Base<AsActionPreset>().Add("zoomMulti", &ApSlowmotion::zoomMulti);
  }

  void Shoot(engine::SceneObject bullet) override;
  void FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;

  float zoomMulti = 1;
};

class AP_BulletFollowFix : public AsActionPreset {
 public:
  static void DeclareFields(engine::FieldList<AP_BulletFollowFix>& fields) { fields.Base<AsActionPreset>(); }

  void Shoot(engine::SceneObject bullet) override;
  void FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;

  bool detected = false;
};

namespace Miscellaneous::Camera {

class ApBulletFollowFix : public AsActionPreset {
 public:
  static constexpr const char* kStartTag = "EditorOnly";
  static constexpr const char* kShotStartTag = "ShotStartPos";

  static void DeclareFields(engine::FieldList<ApBulletFollowFix>& fields) { fields.Base<AsActionPreset>(); }

  void Shoot(engine::SceneObject bullet) override;
  void FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;
  void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point) override;

  bool detected = false;
  engine::Transform startCamPos;
};

}  // namespace Miscellaneous::Camera
