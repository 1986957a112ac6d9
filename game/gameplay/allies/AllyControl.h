#pragma once
// AllyControl: a friendly soldier of a level. It walks on a waypoint mover of its own, and the
// level's editor events (the mover's waypoint events, triggers) call its steps by name:
//
//   "events": [{"calls": [{"target": "@Ally", "message": "Sprint2Cover"}]},
//              {"calls": [{"target": "@Ally", "message": "MoveForwardIntClass", "argument": "Int", "intValue": 1}]}]
//
//   MoveForwardFront     a short pause (0.1 s), then on; plays the leaving animation moveForwardInt
//                        picks (0 CrouchtoFire, 1 VaultPB, 2 RifleSprintStart, else none)
//   StartAni             walks on and plays RifleSprintStart
//   Spawn1 ... Spawn4, Sprint2Stop, Sprint2Cover
//                        the arrival animations; those that end in cover turn the ally towards
//                        the current wave (RotateToDirection(1)): 1 s of game time, then a turn of
//                        1 s, after which its rigid body is kinematic
//   MoveForwardIntClass  sets moveForwardInt
//
// targetPath is the current wave group, as the player rig's look target. In a debug build or on a
// test device, while currSpeed is 0, releasing Space sends it on (MoveForwardFront) and B starts
// it (StartAni). A shot that hits an ally loses the level (the bullet's ally-tag test).
// Main thread only.

#include "game/gameplay/characters/AnimationController.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/nav/WaypointMover.h"

class AllyControl : public engine::Component {
 public:
  static constexpr float kLeavePauseSeconds = 0.1f;
  static constexpr double kTurnDelaySeconds = 1;
  static constexpr float kCameraSmoothTime = 1;

  static void DeclareFields(engine::FieldList<AllyControl>& fields);
  static void DeclareMessages(engine::MessageList& messages);

  void MoveForwardFront();
  void StartAni();
  void Spawn1();
  void Spawn2();
  void Spawn3();
  void Spawn4();
  void Sprint2Stop();
  void Sprint2Cover();
  void MoveForwardIntClass(int moveint) { moveForwardInt = moveint; }
  // Waits 1 s of game time, then turns towards targetPath over `timeToRotate` s of game time;
  // at the end the ally's rigid body becomes kinematic.
  engine::Routine RotateToDirection(float timeToRotate);

  float currSpeed = 0;
  bool isGunControl = false;
  bool run = false;
  engine::Ref<Controller::AnimationController> _animationController;
  engine::Transform targetPath;
  int moveForwardInt = 0;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::nav::WaypointMover* Mover() const { return FindComponent<engine::nav::WaypointMover>(); }
  engine::anim::Animator* Animator() const;
  void Play(Controller::AnimationController::AnimState state);
  // The end of a step that leaves the ally in position: gun control and the turn.
  void HoldPosition();
};
