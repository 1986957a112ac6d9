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
//   FPSOpen()            scope up: after 0.25 s the body hides and the scope rig and crosshair show,
//                        aimed near the current wave; the enemies' outlines show (not on bonus
//                        levels) and every enemy of the scene listens to the next shot
//   OpenTps(time)        back to third person after `time` s; then, outside the shooting range, the
//                        rig runs on to the next cover while bullets and enemies are left, or the
//                        level ends (lost when the magazine ran dry with enemies left)
//   DeadTps(t)           gun control off, third person after `t` s
//   bonusShowTps(t)      third person after `t` s with the last cover's camera offset
//
// Each frame a press that reaches no widget, while the rig has gun control, the scope is down and
// enemies are alive, raises the scope; a press over a widget, or while a widget on the UI layer is
// selected, skips the rest of that frame. While lookControl is on the rig turns towards the
// current wave (lookTarget) a little each frame.
//
// A view switch that another component runs (the enemy manager's OpenTps) ends quietly when the
// rig is destroyed during its wait. The rig logs its arrivals, the scope going up, the way back to
// third person and each run to the next cover (Info, "[PlayerController] ...").
//
// Between covers the rig walks on its waypoint mover (on the same object): a cover's arrival event
// calls CoverStopAnim, and MoveForwardFront sets off for the next one.
// Main thread only.

#include <string>

#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/player/PathController.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/nav/WaypointMover.h"

namespace Controller {

class PlayerController : public engine::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr double kScopeUpSeconds = 0.25;
  static constexpr int kUiLayer = 5;
  static constexpr float kRunSpeed = 6;
  static constexpr float kAfterPauseSpeed = 1;
  static constexpr float kCameraSmoothTime = 0.25f;
  static constexpr engine::Vector3 kScopeCameraOffset{1, -1, -1};
  static constexpr engine::Vector3 kThirdPersonCameraOffset{-1, 0, 0.2f};
  static constexpr engine::Vector3 kRangeFirstVisitCameraPosition{0.06f, 1.8f, 12.54f};
  static constexpr engine::Vector3 kRangeFirstVisitCameraAngles{6.14f, 0.15f, 0};

  static void DeclareFields(engine::FieldList<PlayerController>& fields);

  // The scene's rig, set when it is created.
  static engine::Ref<PlayerController> player;

  engine::Routine FPSOpen();
  engine::Routine OpenTps(float time);
  engine::Routine DeadTps(float t);
  engine::Routine bonusShowTps(float t);

  // Leaves the cover: plays currentRunAnim, gun control off, the mover waits mForwardpauseTime s
  // (none when it is 0 or less) and then runs at speed 6 towards the next cover; the look target
  // follows the wave, the crosshair hides and the footsteps play.
  void MoveForwardFront();
  // The arrival at a cover: footsteps stop, the look target follows the wave, gun control =
  // isControl, the rig turns towards the wave, the scope rig stands at the rig + fpscamAlign;
  // with pauseTime > 0 the mover pauses that long and walks on at speed 1, else it stops; plays
  // stopAnim and keeps runAnim and smoothTime for leaving. The follow camera's offset is camPos,
  // kept in saveCamPos, or zero when camPos is zero. currentSpeed is not read.
  void CoverStopAnim(float pauseTime, engine::Vector3 camPos, const std::string& stopAnim, const std::string& runAnim,
                     float currentSpeed, bool isControl, float smoothTime, engine::Vector3 fpscamAlign);
  // lookTarget = the enemy root's wave group spawnOpenCounter, or none without such a group; at
  // the first group the rig faces it at once (FirstCoverLook).
  void TargetPathChange();
  // lookControl off and the rig faced to lookTarget now.
  void FirstCoverLook();
  // The enemy root's wave group that the enemy manager has open (spawnOpenCounter), or none
  // without such a group: what the rig and the allies look at.
  static engine::Transform CurrentWaveGroup();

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
  void OnUpdate() override;

 private:
  // The waypoint mover on the rig's object, or none.
  engine::nav::WaypointMover* Mover() const;
  // Plays `state` on the animation switcher, when there is one.
  void PlayAnimation(const std::string& state);
  // A press this frame (the first touch or the left button) that may raise the scope; false when
  // the rest of the frame is to be skipped.
  bool TakePress();
  // Shows or hides the screen manager's crosshair.
  static void ShowCrosshair(bool shown);
  // The scope rig shown or hidden, the body the other way.
  void ShowScope(bool shown);
};

}  // namespace Controller
