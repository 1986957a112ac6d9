#pragma once
// AsActionPreset: one way of filming a shot with the action camera. The bullet reports its life to
// the preset the camera chose for it, in this order at most: Shoot when it is made, FirstDetected
// from the look-ahead before the flight (possibly several times), TargetDetected once during the
// flight, TargetHited for each hit on an action zone after the first ray, OnBulletDestroy when it
// ends on a hit. Each derived preset places the camera, chooses what it looks at and slows time,
// then calls the base event, which records the shot on the camera. A preset without its camera
// ignores every event.
//
// The preset finds the scene's action camera when it starts, and again when the camera starts
// (Initialize). Main thread only.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsActionCamera;
class AsBullet;
class AsBulletHiter;

class AsActionPreset : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<AsActionPreset>& fields);

  // Finds the scene's action camera.
  void Initialize();

  // The bullet was fired: it becomes the camera's current bullet.
  virtual void Shoot(engine::SceneObject bullet);
  // The look-ahead before the flight found `target` at `point`.
  virtual void FirstDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point);
  // The look-ahead during the flight found `target` at `point`.
  virtual void TargetDetected(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point);
  // The bullet hit the action zone `target` at `point`.
  virtual void TargetHited(AsBullet& bullet, AsBulletHiter& target, engine::Vector3 point);
  // The bullet ended on a hit; when it hit no target the camera lets go and time comes back.
  virtual void OnBulletDestroy();

  engine::Ref<AsActionCamera> ActionCam;
  // How far behind its point the camera sits; copied into the camera on every event.
  float BaseDistance = 0;

 protected:
  void OnStart() override { Initialize(); }
  // The camera, or none.
  AsActionCamera* Camera() const;
};
