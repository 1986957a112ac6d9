#pragma once
// Animator controllers as data: parameters, states with their clip lengths and animation events,
// and the transitions between states. A settings asset, so controllers live in content/ as JSON:
//
//   { "defaultState": "Open",
//     "parameters": [ {"name": "close", "kind": "Trigger"} ],
//     "states": [ {"name": "Open", "length": 0.25, "events": [ {"time": 0.25, "function": "OnOpened"} ]},
//                 {"name": "Idle", "length": 1, "loop": true},
//                 {"name": "Close", "length": 0.15} ],
//     "transitions": [ {"from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1},
//                      {"from": "Any", "to": "Close", "conditions": [ {"parameter": "close", "mode": "If"} ]} ] }
//
// A transition fires when all its conditions hold and, with hasExitTime, once the state's
// normalized time has reached exitTime. "Any" as `from` means every state but the target itself.
// Transitions are instant: the target state starts at normalized time 0.

#include <string>
#include <vector>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::anim {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode {
  If,        // a bool or trigger is set
  IfNot,     // a bool is clear
  Greater,   // a number is above the threshold
  Less,      // below it
  Equals,    // an int equals it
  NotEqual,
};

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  static void DeclareFields(FieldList<AnimatorParameter>& fields);
};

// A call at a point of a state's clip, delivered by name to the handler the object registered.
struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  static void DeclareFields(FieldList<AnimationEvent>& fields);
};

struct AnimatorState {
  std::string name;
  std::string clip;   // the clip's asset, for the front end
  float length = 1;   // seconds of the clip at speed 1
  float speed = 1;
  bool loop = false;
  std::vector<AnimationEvent> events;
  static void DeclareFields(FieldList<AnimatorState>& fields);
};

struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  static void DeclareFields(FieldList<TransitionCondition>& fields);
};

struct AnimatorTransition {
  static constexpr const char* kAnyState = "Any";
  std::string from = kAnyState;
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  static void DeclareFields(FieldList<AnimatorTransition>& fields);
};

class AnimatorController : public SettingsAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  // The state of that name, or none.
  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState* FindState(int nameHash) const;
  const AnimatorState* defaultStateOrFirst() const;

  static void DeclareFields(FieldList<AnimatorController>& fields);
};

}  // namespace engine::anim

template <>
struct engine::EnumNames<engine::anim::ParameterType> {
  static constexpr std::pair<engine::anim::ParameterType, std::string_view> values[] = {
      {engine::anim::ParameterType::Float, "Float"},
      {engine::anim::ParameterType::Int, "Int"},
      {engine::anim::ParameterType::Bool, "Bool"},
      {engine::anim::ParameterType::Trigger, "Trigger"},
  };
};

template <>
struct engine::EnumNames<engine::anim::ConditionMode> {
  static constexpr std::pair<engine::anim::ConditionMode, std::string_view> values[] = {
      {engine::anim::ConditionMode::If, "If"},           {engine::anim::ConditionMode::IfNot, "IfNot"},
      {engine::anim::ConditionMode::Greater, "Greater"}, {engine::anim::ConditionMode::Less, "Less"},
      {engine::anim::ConditionMode::Equals, "Equals"},   {engine::anim::ConditionMode::NotEqual, "NotEqual"},
  };
};
