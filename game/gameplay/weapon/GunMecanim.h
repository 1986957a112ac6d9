#pragma once
// GunMecanim: the rifle driven by an animator's triggers ("Shoot", "Bolt", "Reload"). It is the
// rifle of this game: when it runs dry (a bolt cycle with Clip and AmmoPack empty) the level is
// lost, but only once no bullet of the player flies and no body is dying, and not when the level
// ended by then, so a kill with the last bullet wins. On the shooting range the HUD counts Clip - 5
// and shows the exit button whenever the rifle is ready.
//
// When it starts: the animator defaults to its own, the shot point takes bulletRot, Clip comes
// from the player's rifle (30 on the tutorial's first level) and the HUD shows it, and the rifle's
// sound source joins the audio manager.

#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/weapon/Gun.h"
#include "platform/anim/Animator.h"
#include "platform/base/Signal.h"

class GunMecanim : public Gun {
 public:
  static void DeclareFields(engine::FieldList<GunMecanim>& fields);

  void UpdateGun() override;
  // Sets the animator trigger "Shoot" when there is an animator.
  void ShootAnimation() override;

  engine::Ref<engine::anim::Animator> animator;
  engine::Vector3 bulletRot;

 protected:
  void OnStart() override;

 private:
  // The bolt cycle of state 2. With Clip and AmmoPack empty it waits while the last shot is still
  // being decided, then loses the level unless the level has ended by then.
  void CycleBolt();
  // Follows the current level's end, so a level won while the rifle waits is not lost after.
  void WatchCurrentLevel();

  engine::Ref<LevelBehaviour> watchedLevel_;
  engine::ScopedConnection levelEnded_;
  bool watchedLevelEnded_ = false;
};
