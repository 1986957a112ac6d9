/*
 * Turns state values and names into animator plays. Changes by name go through currentState, which
 * filters out repeats, while ChangeAnimState records its value in currAnimState and plays without
 * that filter.
 */
#include "game/gameplay/characters/AnimationController.h"

#include "platform/engine/RandomNumbers.h"

namespace Controller {

std::string_view AnimationController::NameOf(AnimState state) {
  for (const auto& [value, name] : engine::EnumNames<AnimState>::values) {
    if (value == state) return name;
  }
  // A value missing from the table yields an empty name.
  return {};
}

void AnimationController::OnCreate() {
  // An animator that is already assigned is kept; otherwise one is looked up through this
  // component.
  if (!animAll) animAll = FindComponent<engine::anim::Animator>();
  if (engine::anim::Animator* animator = animAll.get()) {
    animator->SetEventHandler("AnimeStart", lifetime().Guard([this](const engine::anim::AnimationEvent&) { AnimeStart(); }));
  }
}

void AnimationController::ChangeAnimState(AnimState state) {
  currAnimState = state;
  Play(std::string(NameOf(state)));
}

void AnimationController::ChangeAnimStateString(const std::string& newState) {
  // Repeats return early so that a call made every frame does not restart the animation. Without
  // an animator currentState stays as it was, so the same name can still play once there is one.
  if (newState == currentState || !animAll) return;
  Play(newState);
  currentState = newState;
}

void AnimationController::ChangeAnimStateStringRandom(const std::string& newState, const std::string& newState2) {
  if (currentState == newState || currentState == newState2 || !animAll) return;
  // The upper bound is excluded, so the draw gives 0 or 1.
  randomAnimInt = engine::RandomNumbers::Get().IntBetween(0, 2);
  const std::string& played = randomAnimInt == 1 ? newState2 : newState;
  Play(played);
  // Storing the drawn name makes later calls with the same pair return early instead of drawing
  // again.
  currentState = played;
}

void AnimationController::Play(const std::string& state) {
  if (engine::anim::Animator* animator = animAll.get()) animator->Play(state);
}

void AnimationController::DeclareFields(engine::FieldList<AnimationController>& fields) {
  fields.Add("speed", &AnimationController::speed);
  fields.Add("animAll", &AnimationController::animAll);
  fields.Add("currAnimState", &AnimationController::currAnimState);
  fields.Add("currentState", &AnimationController::currentState);
  fields.Add("currSpeed", &AnimationController::currSpeed);
  fields.Add("randomAnimInt", &AnimationController::randomAnimInt);
}

}  // namespace Controller
