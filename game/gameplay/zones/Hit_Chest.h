#pragma once
// Hit_Chest: a chest of 250 coins. Its hit adds them, opens the chest ("ChestOpen"), switches its
// box collider off (so it opens once), shows the new balance in the top bar with ten coins flying
// there, and takes the chest's outline off.
//
// Main thread only.

#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"

class Hit_Chest : public AsBulletHiter {
 public:
  static constexpr int kCoins = 250;
  static constexpr int kFlyingCoins = 10;
  static constexpr const char* kOpenState = "ChestOpen";

  static void DeclareFields(engine::FieldList<Hit_Chest>& fields) { fields.Base<AsBulletHiter>(); }

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  engine::Ref<engine::anim::Animator> chestAnim;

 protected:
  void OnCreate() override;
};
