/*
 * Carries out the steps that a level's events call by name on an allied soldier. An arrival step
 * sets animation flags or states and, except for Spawn2, ends in HoldPosition, which turns gun
 * control on and starts the delayed turn as a routine. Leaving steps go the other way: they work
 * the waypoint mover and play a starting animation. Animation calls pass through the
 * AnimationController reference, and without one they do nothing.
 */
#include "game/gameplay/allies/AllyControl.h"

#include "game/gameplay/camera/CameraFollow.h"
#include "game/gameplay/player/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsBody.h"
#include "sdk/ads/Tolvane.h"

using AnimState = Controller::AnimationController::AnimState;

namespace {

// Crawl and Cover are bool parameters of the animator, while RifleWalkStop is a state played by
// name, so these strings must match the animator's own names.
constexpr const char* kCrawlFlag = "Crawl";
constexpr const char* kCoverFlag = "Cover";
constexpr const char* kWalkStopState = "RifleWalkStop";

void SetFollowSmoothTime(float seconds) {
  if (auto* follow = Miscellaneous::Camera::CameraFollow::cam.get()) follow->SmoothTime = seconds;
}

// The developer keys act in a debug build and on a test device only, as the game manager's do.
bool DebugKeysAllowed() {
  return engine::Application::isDebugBuild() || QuillmoorGames::TolvaneModule::Tolvane::IsTesterDevice();
}

}  // namespace

void AllyControl::OnCreate() {
  // A controller already set through the declared field is kept; the lookup only fills an empty
  // one.
  if (!_animationController) _animationController = FindComponent<Controller::AnimationController>();
  targetPath = Controller::PlayerController::CurrentWaveGroup();
}

void AllyControl::OnUpdate() {
  if (currSpeed != 0) return;
  if (engine::Input::GetKeyUp(engine::KeyCode::Space) && DebugKeysAllowed()) {
    isGunControl = false;
    run = true;
    MoveForwardFront();
  }
  if (engine::Input::GetKeyUp(engine::KeyCode::B) && DebugKeysAllowed()) StartAni();
}

engine::anim::Animator* AllyControl::Animator() const {
  Controller::AnimationController* animation = _animationController.get();
  return animation ? animation->animAll.get() : nullptr;
}

void AllyControl::Play(AnimState state) {
  if (Controller::AnimationController* animation = _animationController.get()) animation->ChangeAnimState(state);
}

void AllyControl::MoveForwardFront() {
  if (engine::nav::WaypointMover* mover = Mover()) mover->Pause(kLeavePauseSeconds);
  // Refreshed on each departure, since the wave may have changed since OnCreate; the next
  // RotateToDirection reads it.
  targetPath = Controller::PlayerController::CurrentWaveGroup();
  switch (moveForwardInt) {
    case 0: Play(AnimState::CrouchtoFire); break;
    case 1: Play(AnimState::VaultPB); break;
    case 2: Play(AnimState::RifleSprintStart); break;
    default: break;
  }
}

void AllyControl::StartAni() {
  if (engine::nav::WaypointMover* mover = Mover()) mover->StartMove();
  Play(AnimState::RifleSprintStart);
}

void AllyControl::HoldPosition() {
  isGunControl = true;
  // Gun control is on at once, while the body becomes kinematic only after the 1 s delay and the
  // turn.
  StartRoutine(RotateToDirection(1));
}

void AllyControl::Spawn1() {
  currSpeed = 0;
  moveForwardInt = 0;
  if (engine::anim::Animator* animator = Animator()) animator->Play(kWalkStopState);
  SetFollowSmoothTime(kCameraSmoothTime);
  HoldPosition();
}

// The one arrival that does not hold position: the ally keeps the sprint loop with the crawl flag
// set, and neither gun control nor a turn follows.
void AllyControl::Spawn2() {
  currSpeed = 0;
  moveForwardInt = 0;
  if (engine::anim::Animator* animator = Animator()) animator->SetBool(kCrawlFlag, true);
  Play(AnimState::RifleSprintLoop);
  SetFollowSmoothTime(kCameraSmoothTime);
}

void AllyControl::Spawn3() {
  Play(AnimState::Crawl_Stop);
  HoldPosition();
  if (engine::anim::Animator* animator = Animator()) animator->SetBool(kCrawlFlag, false);
}

void AllyControl::Spawn4() {
  // Like Spawn3, this step leaves currSpeed, moveForwardInt and the camera's smooth time as they
  // were.
  if (engine::anim::Animator* animator = Animator()) animator->SetBool(kCrawlFlag, false);
  Play(AnimState::RifleWalkStop);
  HoldPosition();
}

void AllyControl::Sprint2Stop() {
  currSpeed = 0;
  Play(AnimState::SprintStopPB);
  SetFollowSmoothTime(kCameraSmoothTime);
  HoldPosition();
}

void AllyControl::Sprint2Cover() {
  currSpeed = 0;
  if (engine::anim::Animator* animator = Animator()) animator->SetBool(kCoverFlag, true);
  Play(AnimState::SprintStopPB);
  SetFollowSmoothTime(kCameraSmoothTime);
  HoldPosition();
}

engine::Routine AllyControl::RotateToDirection(float timeToRotate) {
  engine::Vector3 along;
  // The target is read before the delay, so a wave change during the wait does not alter this
  // turn. Height is dropped to keep the ally upright.
  if (targetPath) {
    const engine::Vector3 target = targetPath.position();
    along = {target.x, 0, target.z};
  }
  co_await engine::WaitGameSeconds(kTurnDelaySeconds);
  // A missing target leaves the vector at zero, which gives no direction to look in. The rotation
  // is then left alone, but the wait and the final kinematic switch still happen.
  const bool turns = along.sqrMagnitude() > 1e-12f && timeToRotate > 0;
  const engine::Quaternion facing = turns ? engine::Quaternion::LookRotation(along) : transform().rotation();
  float t = 0;
  while (t <= 1) {
    co_await engine::NextFrame();
    // With timeToRotate 1 and frames of 0.25 s, t runs 0.25, 0.5, 0.75, 1, 1.25: the test is <= 1,
    // so a fifth frame runs. A time of zero or less gives 2 and ends after one frame.
    t = timeToRotate > 0 ? t + float(engine::Time::deltaTime()) / timeToRotate : 2;
    if (turns) transform().setRotation(engine::Quaternion::Slerp(transform().rotation(), facing, t));
  }
  if (auto* body = FindComponent<engine::physics::PhysicsBody>()) body->setKinematic(true);
}

void AllyControl::DeclareFields(engine::FieldList<AllyControl>& fields) {
  fields.Add("currSpeed", &AllyControl::currSpeed)
      .Add("isGunControl", &AllyControl::isGunControl)
      .Add("run", &AllyControl::run)
      .Add("_animationController", &AllyControl::_animationController)
      .Add("targetPath", &AllyControl::targetPath)
      .Add("moveForwardInt", &AllyControl::moveForwardInt);
}

void AllyControl::DeclareMessages(engine::MessageList& messages) {
  // Level events use these strings, so renaming one breaks the events that call it.
  // MoveForwardIntClass is the only entry that takes an argument.
  messages.Add("MoveForwardFront", &AllyControl::MoveForwardFront)
      .Add("StartAni", &AllyControl::StartAni)
      .Add("Spawn1", &AllyControl::Spawn1)
      .Add("Spawn2", &AllyControl::Spawn2)
      .Add("Spawn3", &AllyControl::Spawn3)
      .Add("Spawn4", &AllyControl::Spawn4)
      .Add("Sprint2Stop", &AllyControl::Sprint2Stop)
      .Add("Sprint2Cover", &AllyControl::Sprint2Cover)
      .Add("MoveForwardIntClass", &AllyControl::MoveForwardIntClass);
}
