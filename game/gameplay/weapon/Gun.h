#pragma once
// Gun: a rifle of the scope rig. It fires the bullet, counts the shots left in the level in Clip
// (the HUD's bullet count), cycles its bolt, reloads, and in the animator variant (GunMecanim)
// loses the level when it runs dry.
//
//   Gun* rifle = Gun::gun.get();             // the rifle created last: the current one
//   rifle->GunReset();                       // at each level start
//   if (rifle->IsHuman()) ...                // the scope looks at something on layer 3
//
// The state step (gunState): 0 ready (a round may be chambered), 1 cooling after a bolt-action
// shot, 2 bolt cycling, 3 reload requested, 4 reloading. A shot takes the chambered round (bolt
// action: 0 -> 1; semi-automatic: stays 0 with the next round at once); after CooldownTime of game
// time the rifle is ready again and chambers the next round from Clip (0 -> 2 -> 0), or asks for a
// reload with Clip empty (0 -> 3 -> 4 -> 0). Gun::Shoot refuses with Clip at 0, so N shots fire N
// times.
//
// When created the rifle listens to the ShootAction of the GunHanddle on the rig's scope object
// (PlayerController::player's fpsModObject) through a scoped connection, so a destroyed rifle is
// never called; without a rig or holder it logs an Error and listens to nothing. Each immediate-mode
// GUI pass, an active rifle sets its camera's field of view to sceneFieldOfView (after its step of
// the frame moved it a tenth of the way back to fovTemp). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/aim/FPSController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Sound.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/base/Signal.h"
#include "platform/render/Camera.h"

class Gun : public engine::Component {
 public:
  // The rifle created last; every other part of the game takes it as the current rifle.
  static engine::Ref<Gun> gun;

  static constexpr int kHumanLayerMask = 8;  // layer 3
  static constexpr float kHumanRayLength = 2000;
  static constexpr float kResetFieldOfView = 27;
  static constexpr int kTutorialClip = 30;
  static constexpr int kContinueShots = 3;
  static constexpr int kRangeHudOffset = 5;
  static constexpr float kGuiFontSize = 24;
  static constexpr double kMuzzleLifetime = 3;
  static constexpr double kShellLifetime = 5;

  static void DeclareFields(engine::FieldList<Gun>& fields);

  // The bob of the rifle while the rig walks; nothing in the game drives it.
  virtual void UpdateFixedGun();
  // The gun state step, each frame and at once after every ShootAction.
  virtual void UpdateGun();
  // Stops the clip animation and plays ShootPose.
  virtual void ShootAnimation();
  // Fires when the rifle is ready (the success haptic plays in any case).
  virtual void Shoot();

  // Whether a physics ray from shotPoint along its forward axis hits a collider on layer 3 within
  // 2000 units.
  bool IsHuman() const;
  // Active = active, the object shown or hidden, IndexZoom 0, the camera back to fovTemp.
  void SetActive(bool active);
  // ShootAction's handler: the state step at once.
  void OnShoot();
  // The new-level reset: ready, a round chambered, Clip from the player's rifle (30 on the first
  // level when it is the tutorial), 3 more once after a rewarded continue, the HUD count, field of
  // view 27.
  void GunReset();
  // The same with `clip` shots.
  void GunReset(int clip);

  bool Active = true;
  engine::AssetRef<engine::ObjectFile> Bullets;
  float LifeTimeBullet = 5;
  engine::AssetRef<engine::ObjectFile> Shell;
  engine::Transform ShellSpawn;
  engine::Transform MuzzlePoint;
  engine::AssetRef<engine::ObjectFile> MuzzleFX;
  engine::Ref<engine::render::Camera> NormalCamera;
  float sceneFieldOfView = kResetFieldOfView;
  float FireRate = 0.2f;
  float KickPower = 10;
  std::vector<float> ZoomFOVLists;
  int IndexZoom = 0;
  engine::Vector2 Offset;
  float CooldownTime = 0.8f;
  std::shared_ptr<engine::audio::SoundClip> SoundGunFire;
  std::vector<std::shared_ptr<engine::audio::SoundClip>> SoundGunFireList;
  std::shared_ptr<engine::audio::SoundClip> SoundBoltStart;
  std::shared_ptr<engine::audio::SoundClip> SoundBoltEnd;
  std::shared_ptr<engine::audio::SoundClip> SoundReloadStart;
  std::shared_ptr<engine::audio::SoundClip> SoundReloadEnd;
  float MouseSensitive = 1;
  bool Zooming = false;
  bool SemiAuto = false;
  bool InfinityAmmo = true;
  int BulletNum = 1;
  int Clip = 30;
  int ClipSize = 30;
  int AmmoIn = 1;
  int AmmoPack = 90;
  int AmmoPackMax = 90;
  bool boltout = false;
  float timefire = 0;
  float cooldowntime = 0;
  int gunState = 0;
  engine::Ref<engine::audio::SoundSource> audiosource;
  float fovTemp = 0;
  engine::Quaternion rotationTemp;
  engine::Vector3 positionTemp;
  std::string IdlePose = "Idle";
  std::string ShootPose = "Shoot";
  std::string ReloadPose = "Reload";
  std::string BoltPose = "Bolt";
  engine::Ref<FPSController> FPSmotor;
  engine::Ref<engine::anim::Animation> AnimationObject;
  engine::SceneObject shotPoint;
  float bulletForce = 400;
  engine::SceneObject scopeCam;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override { UpdateGun(); }
  void OnGuiPass() override;
  void OnDestroyed() override;

  // The part of the state step after the switch: the motor's sensitivity, the camera's field of
  // view a tenth of the way back to fovTemp, the audio pitch with the time scale.
  void UpdateTail();
  // Plays `clip` once through the rifle's source when both are there.
  void PlayOnce(const std::shared_ptr<engine::audio::SoundClip>& clip);
  // A finished reload: a full magazine with InfinityAmmo, else what the reserve gives.
  void Refill();
  // Whether a bullet this rifle fired still flies.
  bool PlayerBulletFlies();

 private:
  engine::ScopedConnection shootConnection_;
  std::vector<engine::SceneObject> liveBullets_;
};
