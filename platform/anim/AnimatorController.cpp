/*
 * Names the fields of the controller data for serialization and finds states by name or hash. The
 * lookups scan the states in order and return a pointer into that vector, so the first of two
 * equal names wins and the pointer lasts only while the vector is unchanged. Animator keeps such a
 * pointer as its current state.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/Animator.h"

namespace engine::anim {

// The quoted names are the keys used in content files, so changing one breaks existing assets,
// while a member can be renamed freely.
void AnimatorParameter::DeclareFields(FieldList<AnimatorParameter>& fields) {
  fields.Add("name", &AnimatorParameter::name)
      .Add("kind", &AnimatorParameter::type)  // "type" names asset types in files
      .Add("defaultFloat", &AnimatorParameter::defaultFloat)
      .Add("defaultInt", &AnimatorParameter::defaultInt)
      .Add("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimationEvent::DeclareFields(FieldList<AnimationEvent>& fields) {
  fields.Add("time", &AnimationEvent::time)
      .Add("function", &AnimationEvent::functionName)
      .Add("string", &AnimationEvent::stringParameter)
      .Add("float", &AnimationEvent::floatParameter)
      .Add("int", &AnimationEvent::intParameter);
}

// A length of 0 is allowed: Animator treats such a state as already at normalized time 1.
void AnimatorState::DeclareFields(FieldList<AnimatorState>& fields) {
  fields.Add("name", &AnimatorState::name)
      .Add("clip", &AnimatorState::clip)
      .Add("length", &AnimatorState::length, Range{0, 1e6})
      .Add("speed", &AnimatorState::speed)
      .Add("loop", &AnimatorState::loop)
      .Add("events", &AnimatorState::events);
}

void TransitionCondition::DeclareFields(FieldList<TransitionCondition>& fields) {
  fields.Add("parameter", &TransitionCondition::parameter)
      .Add("mode", &TransitionCondition::mode)
      .Add("threshold", &TransitionCondition::threshold);
}

void AnimatorTransition::DeclareFields(FieldList<AnimatorTransition>& fields) {
  fields.Add("from", &AnimatorTransition::from)
      .Add("to", &AnimatorTransition::to)
      .Add("conditions", &AnimatorTransition::conditions)
      .Add("hasExitTime", &AnimatorTransition::hasExitTime)
      .Add("exitTime", &AnimatorTransition::exitTime);
}

void AnimatorController::DeclareFields(FieldList<AnimatorController>& fields) {
  fields.Add("parameters", &AnimatorController::parameters)
      .Add("states", &AnimatorController::states)
      .Add("transitions", &AnimatorController::transitions)
      .Add("defaultState", &AnimatorController::defaultState);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const AnimatorState& state : states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(int nameHash) const {
  for (const AnimatorState& state : states) {
    // Names are hashed on each call, so there is no table to keep in step with edited states.
    if (Animator::StringToHash(state.name) == nameHash) return &state;
  }
  return nullptr;
}

const AnimatorState* AnimatorController::defaultStateOrFirst() const {
  // A default name that matches no state falls back to the first one without a warning. With no
  // states the result is null, and the animator stays idle.
  if (const AnimatorState* named = FindState(defaultState)) return named;
  return states.empty() ? nullptr : &states.front();
}

}  // namespace engine::anim
