#pragma once
// The animation controller component: plays the states of an AnimatorController, driven by its
// parameters, and delivers the clips' animation events to handlers the object registers.
//
//   auto* animator = popup.AddComponent<anim::Animator>();
//   animator->setController(BuiltinResources::Load<anim::AnimatorController>("Animations/Popup"));
//   animator->setUpdateMode(anim::UpdateMode::UnscaledTime);      // plays while the game is paused
//   animator->SetEventHandler("OnClose", [this](const anim::AnimationEvent&) { Close(); });
//   animator->SetTrigger("close");                               // or SetTrigger(closeId)
//
// Each frame, while enabled and active: the current state's time advances by the frame's time
// (game or real, by the update mode) times `speed` and the state's speed; the events whose clip
// time was passed are delivered in clip order; when the clip's end is passed stateEnded is raised
// (for a looping state at each loop's end); then the first transition that applies (those from
// "Any" first, then the current state's, in file order) moves to its target state, which starts at
// time 0. A trigger stays set until a transition that tests it fires (it is then cleared) or it is
// reset. Parameters are found by name or by StringToHash(name); an unknown one is a Warning line.
// An event with no handler is a Warning line, once per name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/anim/AnimatedComponent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/base/Signal.h"

namespace engine::anim {

struct AnimatorStateInfo {
  std::string name;
  int nameHash = 0;
  float normalizedTime = 0;  // loops counted: 1.5 is halfway through the second play
  float length = 0;          // seconds at speed 1
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public AnimatedComponent {
 public:
  // A stable id for a parameter or state name.
  static int StringToHash(std::string_view name);

  // Raised when the current state's clip passes its end.
  Sink<void(const AnimatorStateInfo&)> stateEnded() { return stateEnded_; }

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Starts the controller's default state with its parameters at their defaults.
  void setController(std::shared_ptr<const AnimatorController> controller);
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;  // a trigger reads as set or not
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  bool HasParameter(int id) const { return parameters_.contains(id); }

  // Jumps to a state now, at a normalized time. An unknown state is a Warning line.
  void Play(std::string_view state, float normalizedTime = 0) { Play(StringToHash(state), normalizedTime); }
  void Play(int stateHash, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  bool hasState() const { return state_ != nullptr; }

  // Handlers of animation events, by the events' function names.
  void SetEventHandler(std::string functionName, std::function<void(const AnimationEvent&)> handler);
  void RemoveEventHandler(const std::string& functionName);

  void Advance(double seconds) override;

  static void DeclareFields(FieldList<Animator>& fields);

 private:
  struct Parameter {
    std::string name;
    ParameterType type;
    float number = 0;  // floats and ints
    bool flag = false;  // bools and triggers
  };
  Parameter* Find(int id, ParameterType type, bool write);
  const Parameter* Find(int id) const;
  void Enter(const AnimatorState* state, float normalizedTime);
  void Deliver(double fromClipTime, double toClipTime, bool includeFrom);
  bool Holds(const TransitionCondition& condition) const;
  bool TryTransitions();

  std::shared_ptr<const AnimatorController> controller_;
  AssetRef<AnimatorController> controllerAsset_;
  float speed_ = 1;
  std::unordered_map<int, Parameter> parameters_;
  const AnimatorState* state_ = nullptr;
  double clipTime_ = 0;  // seconds into the current state, loops counted
  bool entering_ = false;  // just entered: events at the very start are still due
  std::unordered_map<std::string, std::function<void(const AnimationEvent&)>> handlers_;
  std::unordered_set<std::string> reportedMissing_;
  Signal<void(const AnimatorStateInfo&)> stateEnded_;
};

}  // namespace engine::anim
