/*
 * Runs a rifle as a small state machine. Shoot spends the chambered round and spawns the bullet;
 * UpdateGun, run each frame and once more after a fire command, cools, bolts and reloads until a
 * round is ready again. They meet in gunState, AmmoIn and Clip: a shot needs state 0 and a
 * chambered round, and only UpdateGun or a GunReset leads back there. The holder calls Shoot first
 * and raises ShootAction second, so the extra step already sees the state the shot left.
 */
#include "game/gameplay/weapon/Gun.h"

#include <algorithm>
#include <cmath>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/VibrationManager.h"
#include "game/gameplay/kit/PitchFollow.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/gameplay/weapon/detail/RifleScreens.h"
#include "platform/base/Log.h"
#include "platform/engine/GuiStyle.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

engine::Ref<Gun> Gun::gun;

namespace {

// The shot sound's index in SoundGunFireList for the selected weapon's zoom.
int ShotSoundIndex() {
  // A zoom other than 4, 8 or 16 takes the first sound, index 0.
  switch (weapon::SelectedWeaponZoom()) {
    case 4: return 1;
    case 8: return 2;
    case 16: return 3;
    default: return 0;
  }
}

float SecondsNow() { return float(engine::Time::time()); }

}  // namespace

void Gun::OnCreate() {
  gun = this;
  rotationTemp = transform().localRotation();
  positionTemp = transform().localPosition();
  audiosource = FindComponent<engine::audio::SoundSource>();
  FPSmotor = transform().root().sceneObject().FindComponentInChildren<FPSController>();
  Zooming = false;
  // GunHanddle::OnStart later overwrites this for the rifles it holds; a rifle with no camera yet
  // keeps 0 until then.
  if (engine::render::Camera* camera = NormalCamera.get()) fovTemp = camera->fieldOfView();
  // The chamber holds one round at most, whatever count the object's data brings.
  AmmoIn = std::min(AmmoIn, 1);

  Controller::PlayerController* rig = Controller::PlayerController::player.get();
  GunHanddle* holder = rig && rig->fpsModObject ? rig->fpsModObject.FindComponent<GunHanddle>() : nullptr;
  if (!holder) {
    engine::Log::Error({}, std::string("[Gun] ") + name() +
                               (rig ? ": the rig's scope object has no GunHanddle; the rifle hears no fire command"
                                    : ": there is no player rig; the rifle hears no fire command"));
    // The rifle is already set up and current at this point, so its frame step still runs; it only
    // misses the extra step after a fire command.
    return;
  }
  shootConnection_ = holder->ShootAction().Connect([this] { OnShoot(); });
}

void Gun::OnStart() {
  if (!AnimationObject) AnimationObject = FindComponent<engine::anim::Animation>();
}

void Gun::OnDestroyed() { shootConnection_.Disconnect(); }

void Gun::OnGuiPass() {
  engine::render::Camera* camera = NormalCamera.get();
  // The rifles of one holder share a camera, so one that is switched off must leave the view
  // alone.
  if (!Active || !camera || !camera->isActiveAndEnabled()) return;
  engine::GuiStyle::Label().fontSize = kGuiFontSize;
  camera->setFieldOfView(sceneFieldOfView);
}

bool Gun::IsHuman() const {
  if (!shotPoint) return false;
  engine::Transform point = shotPoint.transform();
  // The mask lets through layer 3 alone (1 << 3 = 8), so a collider on another layer between scope
  // and target doesn't block the ray.
  return engine::physics::PhysicsWorld::Get()
      .CastRay(point.position(), point.forward(), kHumanRayLength, engine::physics::LayerMask(kHumanLayerMask))
      .has_value();
}

void Gun::SetActive(bool active) {
  // Hiding the object doesn't cut the ShootAction connection, so Shoot and UpdateGun test this
  // flag themselves. fovTemp has to be set before the call, as the camera takes it below.
  Active = active;
  sceneObject().SetActive(active);
  IndexZoom = 0;
  if (engine::render::Camera* camera = NormalCamera.get()) camera->setFieldOfView(fovTemp);
}

void Gun::OnShoot() { UpdateGun(); }

void Gun::Shoot() {
  Managers::VibrationManager::Vibrate(os::HapticPattern::Success);
  // The magazine ends on Clip, not on the chamber. From Clip 2: shot, bolt to 1, shot, bolt to 0,
  // then refusal with a round still chambered, which makes two shots.
  if (Clip <= 0) return;
  // This comes before the readiness test, so a refused command moves the camera too: one degree of
  // pitch with a round chambered, back to no rotation with the chamber empty.
  if (engine::render::Camera* camera = NormalCamera.get()) {
    camera->transform().setLocalRotation(AmmoIn > 0 ? engine::Quaternion::Euler(-1, 0, 0) : engine::Quaternion());
  }
  // FireRate counts from the last shot and must be exceeded, not just reached. At the defaults a
  // bolt-action rifle waits longer for its 0.8 second cooldown, so the 0.2 seconds pace the
  // semi-automatic one.
  if (!Active || SecondsNow() <= timefire + FireRate || gunState != 0 || AmmoIn <= 0) return;

  if (FPSController* motor = FPSmotor.get()) motor->stunY = KickPower;
  if (SoundGunFire && audiosource && !SoundGunFireList.empty()) {
    // A list shorter than the weapon's zoom asks for plays its first clip.
    auto index = std::size_t(ShotSoundIndex());
    PlayOnce(SoundGunFireList[index < SoundGunFireList.size() ? index : 0]);
  }
  if (std::shared_ptr<engine::ObjectFile> bullet = Bullets.get(); bullet && shotPoint) {
    engine::Transform point = shotPoint.transform();
    // Each bullet flies along its own forward axis; at the defaults 400 units a second for 5
    // seconds give 2000 units of straight flight, the length of the IsHuman ray. The copies are
    // remembered for PlayerBulletFlies.
    for (int i = 0; i < BulletNum; ++i) {
      engine::SceneObject copy = engine::Instantiate(*bullet, point.position(), point.rotation());
      if (auto* body = copy.FindComponent<engine::physics::PhysicsBody>()) {
        body->setVelocity(copy.transform().forward() * bulletForce);
      }
      engine::SceneObject::Destroy(copy, LifeTimeBullet);
      liveBullets_.push_back(copy);
    }
  }
  if (std::shared_ptr<engine::ObjectFile> flash = MuzzleFX.get(); flash && MuzzlePoint) {
    // The flash is parented to MuzzlePoint and moves with the barrel, while the bullets and the
    // shell are left free in the scene.
    engine::SceneObject copy = engine::Instantiate(*flash, MuzzlePoint.position(), MuzzlePoint.rotation(), MuzzlePoint);
    engine::SceneObject::Destroy(copy, kMuzzleLifetime);
  }
  boltout = false;
  ShootAnimation();
  // Both clocks start at the shot: timefire for the FireRate test above, cooldowntime for state 1
  // of UpdateGun.
  timefire = cooldowntime = SecondsNow();

  // A semi-automatic rifle pays for the next round here and stays in state 0. A bolt-action one
  // only empties the chamber; Clip drops later, when UpdateGun chambers the next round. With Clip
  // 3, the first reads 2 right after the shot, the second still 3 until its bolt moves.
  if (SemiAuto) {
    if (std::shared_ptr<engine::ObjectFile> shell = Shell.get(); shell && ShellSpawn) {
      engine::SceneObject copy = engine::Instantiate(*shell, ShellSpawn.position(), ShellSpawn.rotation());
      if (auto* body = copy.FindComponent<engine::physics::PhysicsBody>()) {
        body->AddForce(ShellSpawn.right() * 2);
        body->AddTorque(engine::RandomNumbers::Get().AnyRotation().eulerAngles() * 10);
      }
      engine::SceneObject::Destroy(copy, kShellLifetime);
    }
    if (Clip <= 0) {
      gunState = 3;
    } else {
      Clip -= 1;
      AmmoIn = 1;
    }
  } else {
    gunState = 1;
    AmmoIn -= 1;
  }
}

void Gun::ShootAnimation() {
  if (engine::anim::Animation* animation = AnimationObject.get()) {
    // Stopping first lets a shot that comes while the last clip still plays start it from the
    // beginning.
    animation->Stop();
    animation->Play(ShootPose);
  }
}

void Gun::UpdateGun() {
  engine::anim::Animation* animation = AnimationObject.get();
  // Without an Animation no state advances and UpdateTail is skipped, so a rifle animated in
  // another way has to override this method, as GunMecanim does.
  if (!animation || !Active) return;
  switch (gunState) {
    case 0:
      if (scopeCam) scopeCam.SetActive(false);
      if (AmmoIn <= 0) {
        if (Clip <= 0) {
          gunState = 3;
        } else {
          // The round moves from magazine to chamber as the bolt opens, but state 2 keeps Shoot
          // from firing it until the next step.
          Clip -= 1;
          AmmoIn = 1;
          animation->CrossFade(BoltPose, 0.5f);
          gunState = 2;
          PlayOnce(SoundBoltStart);
        }
      }
      break;
    case 1:
      if (SecondsNow() >= cooldowntime + CooldownTime) gunState = 0;
      break;
    case 2:
      animation->CrossFade(IdlePose, 0.5f);
      gunState = 0;
      AmmoIn = 1;
      PlayOnce(SoundBoltEnd);
      break;
    case 3:
      // With no reload clip, or no reserve, the rifle returns to 0 with nothing loaded; while Clip
      // and AmmoIn are both 0 the next step asks for the reload again.
      if (!animation->HasClip(ReloadPose)) {
        gunState = 0;
      } else if (AmmoPack > 0 || InfinityAmmo) {
        animation->CrossFade(ReloadPose, 0.5f);
        gunState = 4;
        Zooming = false;
        PlayOnce(SoundReloadStart);
      } else {
        gunState = 0;
      }
      break;
    case 4:
      if (!animation->HasClip(ReloadPose)) {
        gunState = 0;
        break;
      }
      // The refill waits on this clip's progress, so a clip that was stopped or replaced is
      // started again; otherwise the rifle could stay in state 4.
      if (!animation->IsPlaying(ReloadPose)) animation->CrossFade(ReloadPose, 0.5f);
      // The magazine fills at four fifths of the clip: a 2 second reload gives its rounds after
      // 1.6 seconds. The chamber is still empty then, so the next step in state 0 takes one, 30 to
      // 29.
      if ((*animation)[ReloadPose].normalizedTime > 0.8f) {
        gunState = 0;
        Refill();
        if (Clip >= 1) PlayOnce(SoundReloadEnd);
      }
      break;
    default:
      break;
  }
  UpdateTail();
}

void Gun::UpdateFixedGun() {
  FPSController* motor = FPSmotor.get();
  if (!motor || !Active) return;
  auto* mover = motor->sceneObject().FindComponent<engine::physics::CapsuleMover>();
  float speed = mover ? mover->velocity().magnitude() : 0;
  float s = std::clamp(speed * 0.5f, 0.0f, 10.0f);
  float amplitude = 0.1f;
  float frequency = 1;
  if (s > 2) {
    amplitude = 0.2f;
    frequency = 1.4f;
  } else if (s < 1) {
    amplitude = 0.05f;
    frequency = 0;
  }
  auto time = float(engine::Time::time());
  auto step = float(engine::Time::fixedDeltaTime());
  engine::Transform self = transform();
  engine::Vector3 bob{0.2f * std::sin(frequency * time * 5), 0.3f * std::cos(frequency * time * 10), 0};
  self.setLocalPosition(
      engine::Vector3::Lerp(self.localPosition(), positionTemp + bob * amplitude, std::clamp(4 * step, 0.0f, 1.0f)));
  engine::Vector3 rest = rotationTemp.eulerAngles();
  engine::Quaternion target = engine::Quaternion::Euler(rest.x + motor->rotationDif.x, rest.y + motor->rotationDif.y,
                                                        rest.z + 7 * motor->direction.x);
  self.setLocalRotation(engine::Quaternion::Slerp(self.localRotation(), target, 3 * step));
}

void Gun::UpdateTail() {
  if (FPSController* motor = FPSmotor.get()) {
    motor->sensitivityXMult = MouseSensitive;
    motor->sensitivityYMult = MouseSensitive;
  }
  if (engine::render::Camera* camera = NormalCamera.get()) {
    float now = camera->fieldOfView();
    // The tenth is taken per step, not per second, so the speed follows the frame rate, and a fire
    // command adds a step. From 27 toward 60, one step gives 30.3.
    camera->setFieldOfView(now + (fovTemp - now) / 10);
  }
  if (engine::audio::SoundSource* source = audiosource.get()) kit::FollowTimeScale(*source);
}

void Gun::Refill() {
  if (InfinityAmmo) {
    Clip = ClipSize;
  } else {
    // The reserve loses just what it gives: 90 in reserve and a size of 30 leave 60, while 12 in
    // reserve give a Clip of 12 and leave 0. Clip is replaced, not added to.
    Clip = std::min(AmmoPack, ClipSize);
    AmmoPack -= Clip;
  }
}

void Gun::PlayOnce(const std::shared_ptr<engine::audio::SoundClip>& clip) {
  engine::audio::SoundSource* source = audiosource.get();
  if (clip && source) source->PlayOnce(clip);
}

bool Gun::PlayerBulletFlies() {
  // Bullets that are gone or being destroyed leave the list here, when the question is asked, so
  // the answer rests on the ones left.
  std::erase_if(liveBullets_, [](engine::SceneObject bullet) { return !bullet || bullet.isDestroying(); });
  return !liveBullets_.empty();
}

// timefire is kept, so a shot just before the reset still holds off the next one for FireRate.
void Gun::GunReset() {
  gunState = 0;
  AmmoIn = 1;
  Clip = Models::PlayerData::GunAmmo();
  if (Models::PlayerData::LastPlayedLevel() == 0) {
    if (Managers::GameManager* game = Managers::GameManager::Instance(); game && game->TutorialLevelEnabled) {
      Clip = kTutorialClip;
    }
  }
  // The extra shots come after the tutorial's Clip is set, or that would overwrite them: 30
  // becomes 33. The count is shown last, so it includes them.
  if (weapon::TakeRewardedContinue()) Clip += kContinueShots;
  weapon::ShowBulletCount(Clip);
  // The view is reset on the current rifle, which need not be the one being reset.
  if (Gun* current = gun.get()) current->sceneFieldOfView = kResetFieldOfView;
}

// Neither the player's data nor a rewarded continue is consulted here; `clip` is taken as given.
void Gun::GunReset(int clip) {
  AmmoIn = 1;
  gunState = 0;
  Clip = clip;
  weapon::ShowBulletCount(Clip);
  if (Gun* current = gun.get()) current->sceneFieldOfView = kResetFieldOfView;
}

// The strings are the names the fields are stored under, so renaming one loses its stored value.
// Running state such as gunState, the clocks and fovTemp is left out and starts fresh.
void Gun::DeclareFields(engine::FieldList<Gun>& fields) {
  fields.Add("Active", &Gun::Active)
      .Add("Bullets", &Gun::Bullets)
      .Add("LifeTimeBullet", &Gun::LifeTimeBullet)
      .Add("Shell", &Gun::Shell)
      .Add("ShellSpawn", &Gun::ShellSpawn)
      .Add("MuzzlePoint", &Gun::MuzzlePoint)
      .Add("MuzzleFX", &Gun::MuzzleFX)
      .Add("NormalCamera", &Gun::NormalCamera)
      .Add("sceneFieldOfView", &Gun::sceneFieldOfView)
      .Add("FireRate", &Gun::FireRate)
      .Add("KickPower", &Gun::KickPower)
      .Add("ZoomFOVLists", &Gun::ZoomFOVLists)
      .Add("IndexZoom", &Gun::IndexZoom)
      .Add("Offset", &Gun::Offset)
      .Add("CooldownTime", &Gun::CooldownTime)
      .Add("MouseSensitive", &Gun::MouseSensitive)
      .Add("SemiAuto", &Gun::SemiAuto)
      .Add("InfinityAmmo", &Gun::InfinityAmmo)
      .Add("BulletNum", &Gun::BulletNum)
      .Add("Clip", &Gun::Clip)
      .Add("ClipSize", &Gun::ClipSize)
      .Add("AmmoIn", &Gun::AmmoIn)
      .Add("AmmoPack", &Gun::AmmoPack)
      .Add("AmmoPackMax", &Gun::AmmoPackMax)
      .Add("audiosource", &Gun::audiosource)
      .Add("IdlePose", &Gun::IdlePose)
      .Add("ShootPose", &Gun::ShootPose)
      .Add("ReloadPose", &Gun::ReloadPose)
      .Add("BoltPose", &Gun::BoltPose)
      .Add("AnimationObject", &Gun::AnimationObject)
      .Add("shotPoint", &Gun::shotPoint)
      .Add("bulletForce", &Gun::bulletForce)
      .Add("scopeCam", &Gun::scopeCam);
  // Sounds are held as loaded clips but stored as asset references, so these fields go through a
  // pair of functions that convert each way.
  fields.Add(
      "SoundGunFire", [](const Gun& rifle) { return kit::ClipRef(rifle.SoundGunFire); },
      [](Gun& rifle, engine::AssetRef<engine::audio::SoundClip> ref) { rifle.SoundGunFire = ref.get(); });
  fields.Add(
      "SoundGunFireList", [](const Gun& rifle) { return kit::ClipRefs(rifle.SoundGunFireList); },
      [](Gun& rifle, std::vector<engine::AssetRef<engine::audio::SoundClip>> refs) { rifle.SoundGunFireList = kit::Clips(refs); });
  fields.Add(
      "SoundBoltStart", [](const Gun& rifle) { return kit::ClipRef(rifle.SoundBoltStart); },
      [](Gun& rifle, engine::AssetRef<engine::audio::SoundClip> ref) { rifle.SoundBoltStart = ref.get(); });
  fields.Add(
      "SoundBoltEnd", [](const Gun& rifle) { return kit::ClipRef(rifle.SoundBoltEnd); },
      [](Gun& rifle, engine::AssetRef<engine::audio::SoundClip> ref) { rifle.SoundBoltEnd = ref.get(); });
  fields.Add(
      "SoundReloadStart", [](const Gun& rifle) { return kit::ClipRef(rifle.SoundReloadStart); },
      [](Gun& rifle, engine::AssetRef<engine::audio::SoundClip> ref) { rifle.SoundReloadStart = ref.get(); });
  fields.Add(
      "SoundReloadEnd", [](const Gun& rifle) { return kit::ClipRef(rifle.SoundReloadEnd); },
      [](Gun& rifle, engine::AssetRef<engine::audio::SoundClip> ref) { rifle.SoundReloadEnd = ref.get(); });
}
