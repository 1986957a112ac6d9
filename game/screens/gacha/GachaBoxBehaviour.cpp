/*
 * Starts the case's opening clip and lets the clip's own event, not a timer, tell the caller when
 * it is open.
 */
#include "game/screens/gacha/GachaBoxBehaviour.h"

int GachaBoxBehaviour::OpenTrigger() {
  static const int trigger = engine::anim::Animator::StringToHash("gachaopen");
  return trigger;
}

void GachaBoxBehaviour::OnCreate() {
  if (engine::anim::Animator* playing = animator.get()) {
    playing->SetEventHandler("OnGachaBoxAnimationOpen",
                             [this](const engine::anim::AnimationEvent&) { OnGachaBoxAnimationOpen(); });
  }
}

void GachaBoxBehaviour::Open(std::function<void()> opened) {
  // Stored before the trigger fires, so the event finds it; a second Open replaces the earlier
  // callback.
  onOpened = std::move(opened);
  if (engine::anim::Animator* playing = animator.get()) playing->SetTrigger(OpenTrigger());
}

void GachaBoxBehaviour::OnGachaBoxAnimationOpen() {
  if (onOpened) onOpened();
}
