/*
 * Hands a cover's stored values to the player's controller when the cover is called, and halts the
 * player when it enters the cover's trigger. Both paths work through playerControl, which is
 * looked up by tag on enabling and replaced by whichever rig enters the trigger.
 */
#include "game/gameplay/player/CoverBehaviour.h"

#include "game/gameplay/player/PlayerController.h"
#include "platform/nav/WaypointMover.h"

void CoverBehaviour::OnEnabled() {
  engine::SceneObject rig = engine::SceneObject::FindByTag(Controller::PlayerController::kPlayerTag);
  playerControl = rig ? rig.FindComponent<Controller::PlayerController>() : nullptr;
}

void CoverBehaviour::CoverInitiate() {
  Controller::PlayerController* rig = playerControl.get();
  if (!rig) return;
  rig->CoverStopAnim(pauseTime, camPos, stopAnim, runAnim, 0, isControl, smoothTime, fpsCamAlignPos);
}

void CoverBehaviour::OnEnteredTrigger(const engine::physics::TriggerContact& contact) {
  // Objects without a PlayerController of their own pass through with no effect.
  auto* rig = contact.otherObject ? contact.otherObject.FindComponent<Controller::PlayerController>() : nullptr;
  if (!rig) return;
  // Stored first, because PauseEvent takes no argument and acts on this reference.
  playerControl = rig;
  PauseEvent();
}

void CoverBehaviour::PauseEvent() {
  Controller::PlayerController* rig = playerControl.get();
  if (!rig) return;
  rig->isGunControl = true;
  // Mover and animation are each optional; a rig lacking one still gets the rest.
  if (auto* mover = rig->FindComponent<engine::nav::WaypointMover>()) mover->Stop();
  if (Controller::AnimationController* animation = rig->_animationController.get()) {
    animation->ChangeAnimStateString(kTriggerStopState);
  }
}

// playerControl is left out, as it is found at run time.
void CoverBehaviour::DeclareFields(engine::FieldList<CoverBehaviour>& fields) {
  fields.Add("createPos", &CoverBehaviour::createPos)
      .Add("weaponType", &CoverBehaviour::weaponType)
      .Add("camPos", &CoverBehaviour::camPos)
      .Add("coverOffset", &CoverBehaviour::coverOffset)
      .Add("coverRot", &CoverBehaviour::coverRot)
      .Add("stopAnim", &CoverBehaviour::stopAnim)
      .Add("runAnim", &CoverBehaviour::runAnim)
      .Add("pauseTime", &CoverBehaviour::pauseTime)
      .Add("isControl", &CoverBehaviour::isControl)
      .Add("smoothTime", &CoverBehaviour::smoothTime)
      .Add("fpsCamAlignPos", &CoverBehaviour::fpsCamAlignPos)
      .Add("eventCover", &CoverBehaviour::eventCover);
}
