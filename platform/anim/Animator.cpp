/*
 * Runs one controller state at a time as a clock over its clip. Advance adds the scaled step to
 * clipTime_, passes the covered interval to Deliver for the events, emits stateEnded_ for the ends
 * crossed, then lets TryTransitions choose a new state. New states are set through Enter, which
 * also marks the start as still due for delivery. Parameters sit in one map keyed by StringToHash,
 * which the setters write and Holds reads. Handlers and listeners run in the middle of a step and
 * may switch state or destroy the animator, so self and state_ are checked again after each call.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace engine::anim {
namespace {

constexpr const char* kTag = "Animator";
// Clip lengths and event times are stored as floats and the clip time is summed in doubles: an
// event at 0.2 (0.2000000030 as a float) must still be reached by steps that add up to 0.2.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
    // hashes alike on every platform.
    hash ^= std::uint8_t(c);
    hash *= 16777619u;
  }
  // Hashes with the top bit set become negative ids, so a negative id is valid.
  return int(hash);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  // state_ points into the controller's own states, so it must not outlive the controller just
  // replaced. Event handlers are kept across the change.
  state_ = nullptr;
  clipTime_ = 0;
  if (!controller_) return;
  for (const AnimatorParameter& declared : controller_->parameters) {
    // A trigger has no default: it starts clear whatever the asset declares.
    Parameter parameter{declared.name, declared.type, 0, false};
    if (declared.type == ParameterType::Float) parameter.number = declared.defaultFloat;
    if (declared.type == ParameterType::Int) parameter.number = float(declared.defaultInt);
    if (declared.type == ParameterType::Bool) parameter.flag = declared.defaultBool;
    parameters_[StringToHash(declared.name)] = parameter;
  }
  Enter(controller_->defaultStateOrFirst(), 0);
}

const Animator::Parameter* Animator::Find(int id) const {
  auto found = parameters_.find(id);
  return found == parameters_.end() ? nullptr : &found->second;
}

Animator::Parameter* Animator::Find(int id, ParameterType type, bool write) {
  auto found = parameters_.find(id);
  if (found == parameters_.end()) {
    Log::Write(LogType::Warning, kTag, "No parameter with the id " + std::to_string(id) + " on this animator", name());
    return nullptr;
  }
  Parameter& parameter = found->second;
  // Setters pass write as true and need the exact type, so SetBool on a trigger warns and changes
  // nothing.
  bool fits = parameter.type == type || (!write && type == ParameterType::Bool && parameter.type == ParameterType::Trigger);
  if (!fits) {
    Log::Write(LogType::Warning, kTag, "The parameter \"" + parameter.name + "\" is of another type", name());
    return nullptr;
  }
  return &parameter;
}

void Animator::SetTrigger(int id) {
  if (Parameter* parameter = Find(id, ParameterType::Trigger, true)) parameter->flag = true;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* parameter = Find(id, ParameterType::Trigger, true)) parameter->flag = false;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* parameter = Find(id, ParameterType::Bool, true)) parameter->flag = value;
}
// The getters use the const Find, which neither warns nor checks the type: an unknown id reads as
// false or 0, and GetInteger on a float of 2.7 gives 2.
bool Animator::GetBool(int id) const {
  const Parameter* parameter = Find(id);
  return parameter && parameter->flag;
}
void Animator::SetInteger(int id, int value) {
  if (Parameter* parameter = Find(id, ParameterType::Int, true)) parameter->number = float(value);
}
int Animator::GetInteger(int id) const {
  const Parameter* parameter = Find(id);
  return parameter ? int(parameter->number) : 0;
}
void Animator::SetFloat(int id, float value) {
  if (Parameter* parameter = Find(id, ParameterType::Float, true)) parameter->number = value;
}
float Animator::GetFloat(int id) const {
  const Parameter* parameter = Find(id);
  return parameter ? parameter->number : 0;
}

void Animator::Play(int stateHash, float normalizedTime) {
  const AnimatorState* state = controller_ ? controller_->FindState(stateHash) : nullptr;
  if (!state) {
    Log::Write(LogType::Warning, kTag, "No state with the hash " + std::to_string(stateHash) + " to play", name());
    // The current state keeps running when the requested one is unknown.
    return;
  }
  Enter(state, normalizedTime);
}

void Animator::Enter(const AnimatorState* state, float normalizedTime) {
  state_ = state;
  // Negative times clamp to the start, and values above 1 count loops: 1.5 in a 2 second clip
  // starts at 3 seconds.
  clipTime_ = state ? double(std::max(normalizedTime, 0.0f)) * state->length : 0;
  entering_ = true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (!state_) return info;
  info.name = state_->name;
  info.nameHash = StringToHash(state_->name);
  info.length = state_->length;
  info.loop = state_->loop;
  // A clip without length counts as finished, which also avoids dividing by zero. Time is not
  // clamped at the end, so a state that does not loop goes on past 1.
  info.normalizedTime = state_->length > 0 ? float(clipTime_ / state_->length) : 1.0f;
  return info;
}

void Animator::SetEventHandler(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
  // Forgetting the earlier report lets the warning appear again if this handler is later removed.
  // It must come before the next line, which moves the name away.
  reportedMissing_.erase(functionName);
  handlers_[std::move(functionName)] = std::move(handler);
}

void Animator::RemoveEventHandler(const std::string& functionName) { handlers_.erase(functionName); }

void Animator::Deliver(double from, double to, bool includeFrom) {
  const AnimatorState* state = state_;
  const double length = state->length;
  // Events in clip order, over every loop the step covered.
  std::vector<const AnimationEvent*> ordered;
  for (const AnimationEvent& event : state->events) ordered.push_back(&event);
  // The sort is stable, so events with equal times keep their order in the asset.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
  // With length 1, a step from 0.9 to 2.1 covers loops 0 to 2; an event at 0.5 then falls at 0.5,
  // 1.5 and 2.5, and only 1.5 is delivered.
  const int firstLoop = state->loop && length > 0 ? int(std::floor(from / length)) : 0;
  const int lastLoop = state->loop && length > 0 ? int(std::floor((to + kTimeTolerance) / length)) : 0;
  Ref<Animator> self(this);
  for (int loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const AnimationEvent* event : ordered) {
      // Both ends of a step move by the tolerance, so a step that reaches the clip's end within
      // it passes an event placed there, and the next step does not pass it again.
      const double at = loop * length + event->time;
      // On the first step after Enter the starting point itself counts, so an event at 0 is
      // delivered. Later steps leave out their start because the previous step already covered it.
      const bool passed = (includeFrom ? at >= from : at > from + kTimeTolerance) && at <= to + kTimeTolerance;
      if (!passed) continue;
      auto handler = handlers_.find(event->functionName);
      // An empty std::function counts as missing, since calling it would throw.
      if (handler == handlers_.end() || !handler->second) {
        if (reportedMissing_.insert(event->functionName).second) {
          Log::Write(LogType::Warning, kTag, "The animation event \"" + event->functionName + "\" has no handler",
                     name());
        }
        continue;
      }
      std::function<void(const AnimationEvent&)> run = handler->second;  // it may remove itself
      // The handler may call setController and release the controller that owns this event, hence
      // the copy.
      AnimationEvent copy = *event;
      run(copy);
      // A handler may change the state or destroy the animator: stop delivering then.
      if (!self || state_ != state) return;
    }
  }
}

void Animator::Advance(double seconds) {
  if (!state_ || !controller_) return;
  const AnimatorState* state = state_;
  const double step = seconds * speed_ * state->speed;
  // Transitions are not tested either, so a trigger set during a pause waits for the next moving
  // step.
  if (step <= 0) return;  // time stands still (paused game, speed 0): nothing is passed, not even the start
  const double from = clipTime_;
  const double to = from + step;
  // Time and the entering flag are updated before any callback runs, so a handler reads the new
  // time, and a Play it makes is not overwritten afterwards.
  clipTime_ = to;
  const bool entering = std::exchange(entering_, false);
  Ref<Animator> self(this);
  Deliver(from, to, entering);
  if (!self || state_ != state) return;

  const double length = state->length;
  int ends = 0;
  if (length <= 0) {
    // A clip without length ends once, on its first step.
    ends = entering ? 1 : 0;
  } else if (state->loop) {
    // With length 1, a step from 0.5 to 2.2 gives 2 - 0 = 2 ends, and stateEnded_ is emitted
    // twice.
    ends = int(std::floor((to + kTimeTolerance) / length)) - int(std::floor((from + kTimeTolerance) / length));
  } else {
    // Only the step that crosses the end counts: with length 1, 0.9 to 1.1 gives one end and the
    // following step none.
    ends = from + kTimeTolerance < length && to + kTimeTolerance >= length ? 1 : 0;
  }
  for (int i = 0; i < ends; ++i) {
    stateEnded_.Emit(GetCurrentAnimatorStateInfo());
    if (!self || state_ != state) return;
  }
  TryTransitions();
}

bool Animator::Holds(const TransitionCondition& condition) const {
  const Parameter* parameter = Find(StringToHash(condition.parameter));
  // An unknown parameter fails every mode, IfNot included.
  if (!parameter) return false;
  switch (condition.mode) {
    case ConditionMode::If: return parameter->flag;
    case ConditionMode::IfNot: return !parameter->flag;
    case ConditionMode::Greater: return parameter->number > condition.threshold;
    case ConditionMode::Less: return parameter->number < condition.threshold;
    case ConditionMode::Equals: return parameter->number == condition.threshold;
    case ConditionMode::NotEqual: return parameter->number != condition.threshold;
  }
  return false;
}

// Takes at most one transition per call. It needs a controller and a current state, which Advance
// has made sure of.
bool Animator::TryTransitions() {
  const float normalized = GetCurrentAnimatorStateInfo().normalizedTime;
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& transition : controller_->transitions) {
      const bool fromAny = transition.from == AnimatorTransition::kAnyState;
      // Pass 0 looks only at transitions from any state, pass 1 only at those naming the current
      // state.
      if (pass == 0 ? !fromAny : (fromAny || transition.from != state_->name)) continue;
      // Without this, a bool that stays true would restart the target on every step.
      if (fromAny && transition.to == state_->name) continue;
      // A transition with neither a condition nor an exit time would fire every frame.
      if (transition.conditions.empty() && !transition.hasExitTime) continue;
      // Loops count here, so an exit time of 0.9 stays satisfied at 1.2 in the second loop.
      if (transition.hasExitTime && normalized < transition.exitTime) continue;
      const AnimatorState* target = controller_->FindState(transition.to);
      if (!target) continue;
      bool holds = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                               [this](const TransitionCondition& condition) { return Holds(condition); });
      if (!holds) continue;
      // Triggers are cleared only once the whole transition is certain, so one that fails on
      // another condition does not use them up.
      for (const TransitionCondition& condition : transition.conditions) {
        auto found = parameters_.find(StringToHash(condition.parameter));
        if (found != parameters_.end() && found->second.type == ParameterType::Trigger) found->second.flag = false;
      }
      Enter(target, 0);
      return true;
    }
  }
  return false;
}

void Animator::DeclareFields(FieldList<Animator>& fields) {
  fields
      .Add(
          "controller", [](const Animator& animator) { return animator.controllerAsset_; },
          [](Animator& animator, AssetRef<AnimatorController> asset) {
            // The reference is kept so that the field reads back what was set; setController then
            // restarts at the default state with default parameters.
            animator.controllerAsset_ = asset;
            animator.setController(asset.get());
          })
      .Add("updateMode", &Animator::updateMode, &Animator::setUpdateMode)
      .Add("speed", &Animator::speed, &Animator::setSpeed);
}

}  // namespace engine::anim
