/*
 * Links an opening animation to a callback: OnCreate registers the handler for the clip's event,
 * and Open stores the callback before firing the trigger.
 */
#include "game/screens/lootbox/LootBoxBehaviour.h"

void LootBoxBehaviour::OnCreate() {
  if (engine::anim::Animator* animator = lootBoxAnimator.get()) {
    animator->SetEventHandler("OnLootBoxAnimationOpen", [this](const engine::anim::AnimationEvent&) {
      OnLootBoxAnimationOpen();
    });
  }
}

void LootBoxBehaviour::Open(std::function<void()> opened) {
  onOpened = std::move(opened);
  if (engine::anim::Animator* animator = lootBoxAnimator.get()) animator->SetTrigger(OpenTrigger());
}

void LootBoxBehaviour::OnLootBoxAnimationOpen() {
  // The callback stays stored, so a repeated event runs it again.
  if (onOpened) onOpened();
}
