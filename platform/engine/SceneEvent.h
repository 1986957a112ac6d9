#pragma once
// An event authored with a scene: the calls it makes, each a message by name (MessageList.h) to
// one scene object's components, with an optional argument. Object files carry it like any other
// field, so level data binds what a waypoint or a trigger does.
//
//   "onArrival": {"calls": [{"target": "@Cover 2", "message": "CoverInitiate"},
//                           {"target": "@Truck", "message": "StartStop", "argument": "Bool", "boolValue": true}]}
//
//   SceneEvent event;
//   event.AddCall(cover, "CoverInitiate");
//   event.Invoke();   // each call in order; a target that is gone is skipped
//
// A call whose target has no component answering it is an Error line (Messages.h), and the other
// calls still run.

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"

namespace engine {

enum class EventArgument { None, Bool, Int, Float, String };

template <>
struct EnumNames<EventArgument> {
  static constexpr std::pair<EventArgument, std::string_view> values[] = {{EventArgument::None, "None"},
                                                                         {EventArgument::Bool, "Bool"},
                                                                         {EventArgument::Int, "Int"},
                                                                         {EventArgument::Float, "Float"},
                                                                         {EventArgument::String, "String"}};
};

struct SceneEventCall {
  SceneObject target;
  std::string message;
  EventArgument argument = EventArgument::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;

  // The argument as the handler receives it; empty for None.
  std::any Argument() const;
  static void DeclareFields(FieldList<SceneEventCall>& fields);
};

class SceneEvent {
 public:
  void AddCall(SceneObject target, std::string message);
  void AddCall(SceneObject target, std::string message, bool value);
  void AddCall(SceneObject target, std::string message, int value);
  void AddCall(SceneObject target, std::string message, float value);
  void AddCall(SceneObject target, std::string message, std::string value);
  void Clear() { calls_.clear(); }
  const std::vector<SceneEventCall>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }

  // Makes every call in order; gives how many reached a handler.
  int Invoke() const;

  static void DeclareFields(FieldList<SceneEvent>& fields);

 private:
  std::vector<SceneEventCall> calls_;
};

}  // namespace engine
