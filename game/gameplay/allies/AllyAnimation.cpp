/*
 * Starts the object's configured animation on creation; without an AnimationController it does
 * nothing.
 */
#include "game/gameplay/allies/AllyAnimation.h"

#include "game/gameplay/characters/AnimationController.h"

void AllyAnimation::OnCreate() {
  if (auto* animation = FindComponent<Controller::AnimationController>()) animation->ChangeAnimStateString(AnimName);
}
