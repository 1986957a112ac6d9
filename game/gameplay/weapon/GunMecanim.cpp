/*
 * Replaces the clip-driven steps of Gun with animator triggers and adds the loss of the level when
 * the last round is spent. Shooting, refilling and the closing part of each step still come from
 * Gun. Each step first notes which level is running and whether it has ended, and the bolt step
 * relies on that before it declares a loss.
 */
#include "game/gameplay/weapon/GunMecanim.h"

#include <algorithm>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/detail/RifleScreens.h"
#include "platform/engine/Time.h"

namespace {
// Share of the reload state after which the magazine is filled, the same as in Gun::UpdateGun.
constexpr float kReloadEndsAt = 0.8f;
}

void GunMecanim::OnStart() {
  // The override hides the base version, which still has to find the clip animation.
  Gun::OnStart();
  if (!animator) animator = FindComponent<engine::anim::Animator>();
  if (shotPoint) shotPoint.transform().setLocalRotation(engine::Quaternion::Euler(bulletRot));
  Clip = Models::PlayerData::GunAmmo();
  if (Models::PlayerData::LastPlayedLevel() == 0) {
    if (Managers::GameManager* game = Managers::GameManager::Instance(); game && game->TutorialLevelEnabled) {
      Clip = kTutorialClip;
    }
  }
  weapon::ShowBulletCount(Clip);
  if (engine::audio::SoundSource* source = audiosource.get()) {
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Register(source);
  }
}

void GunMecanim::ShootAnimation() {
  if (engine::anim::Animator* rig = animator.get()) rig->SetTrigger("Shoot");
}

void GunMecanim::UpdateGun() {
  engine::anim::Animator* rig = animator.get();
  if (!rig || !Active) return;
  WatchCurrentLevel();
  const bool range = weapon::OnShootingRange();
  // On the shooting range the display runs 5 below the real count: a Clip of 12 shows as 7.
  auto showCount = [&] { weapon::ShowBulletCount(range ? Clip - kRangeHudOffset : Clip); };
  switch (gunState) {
    case 0:
      if (scopeCam) scopeCam.SetActive(false);
      if (AmmoIn <= 0) {
        if (Clip <= 0) {
          gunState = 3;
        } else {
          // AmmoIn stays 0 here, unlike in Gun; CycleBolt fills the chamber when the bolt closes.
          Clip -= 1;
          rig->SetTrigger("Bolt");
          gunState = 2;
          PlayOnce(SoundBoltStart);
          showCount();
        }
      }
      if (range) weapon::ShowRangeExitButton();
      break;
    case 1:
      if (engine::Time::time() >= double(cooldowntime) + CooldownTime) gunState = 0;
      break;
    case 2:
      CycleBolt();
      break;
    case 3:
      if (AmmoPack > 0 || InfinityAmmo) {
        rig->SetTrigger("Reload");
        gunState = 4;
        Zooming = false;
        if (SoundReloadStart && audiosource) {
          showCount();
          PlayOnce(SoundReloadStart);
        }
      } else {
        gunState = 0;
      }
      break;
    case 4: {
      rig->SetTrigger("Reload");
      engine::anim::AnimatorStateInfo state = rig->GetCurrentAnimatorStateInfo();
      // The name is checked because normalizedTime belongs to whichever state is current, and
      // another state could be past 0.8 already.
      if (state.IsName(ReloadPose) && state.normalizedTime > kReloadEndsAt) {
        gunState = 0;
        Refill();
        if (Clip >= 1) {
          // The trigger is set again on every step of state 4, so one may still be pending; left
          // set, it could start a second reload.
          rig->ResetTrigger("Reload");
          PlayOnce(SoundReloadEnd);
        }
      }
      break;
    }
    default:
      break;
  }
  UpdateTail();
}

void GunMecanim::CycleBolt() {
  // Clip was already lowered when the bolt opened, so 0 means the last counted shot is fired.
  // AmmoPack must be empty too, whatever InfinityAmmo says.
  if (Clip <= 0 && AmmoPack <= 0) {
    LevelBehaviour* level = watchedLevel_.get();
    if (level && !watchedLevelEnded_) {
      // A long shot in bullet time still flies when the bolt comes round, or its hit has yet to
      // kill: either may win the level yet.
      if (PlayerBulletFlies() || DamageManager::AnyDying()) return;
      level->LevelCompleteState(false);
    }
  }
  gunState = 0;
  AmmoIn = 1;
  PlayOnce(SoundBoltEnd);
}

void GunMecanim::WatchCurrentLevel() {
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  LevelBehaviour* current = levels ? levels->CurrentLevel.get() : nullptr;
  if (current == watchedLevel_.get()) return;
  watchedLevel_ = current;
  // A new level starts as not ended, and the old connection is dropped so that the former level
  // can't mark this one.
  watchedLevelEnded_ = false;
  levelEnded_.Disconnect();
  if (current) levelEnded_ = current->Completed().Connect([this](bool) { watchedLevelEnded_ = true; });
}

void GunMecanim::DeclareFields(engine::FieldList<GunMecanim>& fields) {
  // Base<Gun>() brings in the rifle's own fields, so both sets are stored together.
  fields.Base<Gun>().Add("animator", &GunMecanim::animator).Add("bulletRot", &GunMecanim::bulletRot);
}
