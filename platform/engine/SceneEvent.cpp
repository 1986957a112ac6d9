/*
 * Stores calls and later sends them as messages to scene objects. AddCall appends an entry whose
 * EventArgument says which value field counts; Invoke wraps that field in a std::any and passes it
 * to SendToObject. The DeclareFields functions name the same members for the field tables, so an
 * event read from data and one built in code run alike.
 */
#include "platform/engine/SceneEvent.h"

#include "platform/engine/Messages.h"

namespace engine {

// The std::any holds exactly a bool, int, float or std::string and does not convert: an Int of 3
// can be read back as int, not as float.
std::any SceneEventCall::Argument() const {
  switch (argument) {
    case EventArgument::None: return {};
    case EventArgument::Bool: return boolValue;
    case EventArgument::Int: return intValue;
    case EventArgument::Float: return floatValue;
    case EventArgument::String: return stringValue;
  }
  return {};
}

// These names are the keys used in authored data, so changing one cuts off data that uses the old
// key.
void SceneEventCall::DeclareFields(FieldList<SceneEventCall>& fields) {
  fields.Add("target", &SceneEventCall::target);
  fields.Add("message", &SceneEventCall::message);
  fields.Add("argument", &SceneEventCall::argument);
  fields.Add("boolValue", &SceneEventCall::boolValue);
  fields.Add("intValue", &SceneEventCall::intValue);
  fields.Add("floatValue", &SceneEventCall::floatValue);
  fields.Add("stringValue", &SceneEventCall::stringValue);
}

namespace {
// Leaves the value fields at their defaults; the AddCall overloads fill in the one that matches
// `argument`.
SceneEventCall Call(SceneObject target, std::string message, EventArgument argument) {
  SceneEventCall call;
  call.target = target;
  call.message = std::move(message);
  call.argument = argument;
  return call;
}
}  // namespace

void SceneEvent::AddCall(SceneObject target, std::string message) {
  calls_.push_back(Call(target, std::move(message), EventArgument::None));
}
void SceneEvent::AddCall(SceneObject target, std::string message, bool value) {
  calls_.push_back(Call(target, std::move(message), EventArgument::Bool));
  calls_.back().boolValue = value;
}
void SceneEvent::AddCall(SceneObject target, std::string message, int value) {
  calls_.push_back(Call(target, std::move(message), EventArgument::Int));
  calls_.back().intValue = value;
}
void SceneEvent::AddCall(SceneObject target, std::string message, float value) {
  calls_.push_back(Call(target, std::move(message), EventArgument::Float));
  calls_.back().floatValue = value;
}
void SceneEvent::AddCall(SceneObject target, std::string message, std::string value) {
  calls_.push_back(Call(target, std::move(message), EventArgument::String));
  calls_.back().stringValue = std::move(value);
}

int SceneEvent::Invoke() const {
  // A handler may change the event it was called from (a waypoint mover's list): run a copy.
  std::vector<SceneEventCall> calls = calls_;
  int answered = 0;
  for (const SceneEventCall& call : calls) {
    // Checked just before each send, because an earlier handler may have removed this target.
    if (!call.target) continue;
    answered += SendToObject(call.target, call.message, call.Argument());
  }
  return answered;
}

void SceneEvent::DeclareFields(FieldList<SceneEvent>& fields) { fields.Add("calls", &SceneEvent::calls_); }

}  // namespace engine
