#pragma once
// Hit_MissShot: the shooting range's catcher behind the targets. A shot that reaches it without
// having hit a target is a miss: the rifle is taken from the player, the bullet takes its 500 coins
// off the visit as it ends, and 0.8 s later the rig returns to third person and the top bar shows
// the red "-500 <COIN>" with the visit's coins. The miss that ends the visit (six rounds or fewer
// left) opens the end popup; any other gives the rifle back.
//
// Main thread only.

#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class Hit_MissShot : public AsBulletHiter {
 public:
  static constexpr float kFirstWait = 0.8f;
  static constexpr float kEndWait = 0.8f;
  static constexpr float kBeforeViewWait = 0.3f;
  static constexpr float kAfterViewWait = 0.2f;
  static constexpr float kViewSeconds = 0.1f;
  static constexpr const char* kMissedPrefix = "-500 ";

  static void DeclareFields(engine::FieldList<Hit_MissShot>& fields) { fields.Base<AsBulletHiter>(); }

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  // The scene's player rig, found at start.
  engine::Ref<Controller::PlayerController> _playerController;

 protected:
  void OnStart() override;

 private:
  engine::Routine AfterMiss();
};
