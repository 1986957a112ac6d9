#pragma once
// Controller::PlayerController: the player rig, one per game scene on the object tagged "Player".
// It carries the scope rig (fpsModObject: the first-person view with the rifle and the aiming
// components), the visible body (tpsCharacter) and the third-person camera (TpsCam).
//
//   if (Controller::PlayerController* rig = Controller::PlayerController::player.get()) {
//     rig->isGunControl = false;
//     rig->StartRoutine(rig->DeadTps(1.0f));   // third person after 1 s of game time
//   }
//
// `player` is the rig created last; it reads none once that rig is destroyed. When created the
// rig takes its animation switcher (when not set), the scene's path holder and registers its
// sound source with the audio manager.
//
// The view switches are routines on the rig and run on game time:
//   FPSOpen()            scope up: after 0.25 s the body hides and the scope rig and crosshair show
//   OpenTps(time)        back to third person after `time` s
//   DeadTps(t)           gun control off, third person after `t` s
//   bonusShowTps(t)      third person after `t` s with the last cover's camera offset
// Main thread only.

#include <string>

#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/player/PathController.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"

namespace Controller {

class PlayerController : public engine::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr double kScopeUpSeconds = 0.25;

  static void DeclareFields(engine::FieldList<PlayerController>& fields);

  // The scene's rig, set when it is created.
  static engine::Ref<PlayerController> player;

  engine::Routine FPSOpen();
  engine::Routine OpenTps(float time);
  engine::Routine DeadTps(float t);
  engine::Routine bonusShowTps(float t);

  // A touch may raise the scope.
  bool isGunControl = false;
  engine::Ref<AnimationController> _animationController;
  std::string currentRunAnim;
  float mForwardpauseTime = 0;
  engine::SceneObject TpsCam;
  engine::SceneObject tpsCharacter;
  engine::SceneObject fpsModObject;
  engine::Ref<PathController> paths;
  engine::Transform lookTarget;
  bool lookControl = false;
  engine::Vector3 saveCamPos;
  engine::SceneObject enemyBullet;

 protected:
  void OnCreate() override;

 private:
  // Shows or hides the screen manager's crosshair.
  static void ShowCrosshair(bool shown);
  // The scope rig shown or hidden, the body the other way.
  void ShowScope(bool shown);
};

}  // namespace Controller
