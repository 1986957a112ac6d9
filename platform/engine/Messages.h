#pragma once
// Messages by name: a call of every component's handler of that name (MessageList.h) on an
// object, on it and its parents, or on it and every descendant.
//
//   engine::SendToObject(zone, "DoHit");
//   engine::SendUpwards(collider, "ApplyDamage", 25.0f, engine::Receivers::Optional);
//   engine::SendDownwards(root, "OnLevelReset");
//
// Each object's components are called in their order on the object; upwards goes from the
// object to the root, downwards is the object first, then its children depth first. Only
// active objects take part; a component takes part enabled or not, until it is destroyed. A handler
// that throws is logged and the rest go on. With Receivers::Required, a message nobody answered
// is an Error line; an argument of another type than the handler takes is an Error line either way.

#include <any>
#include <string_view>

#include "platform/engine/MessageList.h"
#include "platform/engine/SceneObject.h"

namespace engine {

enum class Receivers { Required, Optional };

// Each gives how many handlers ran.
int SendToObject(SceneObject object, std::string_view message, const std::any& argument = {},
                 Receivers receivers = Receivers::Required);
int SendUpwards(SceneObject object, std::string_view message, const std::any& argument = {},
                Receivers receivers = Receivers::Required);
int SendDownwards(SceneObject object, std::string_view message, const std::any& argument = {},
                  Receivers receivers = Receivers::Required);

// Whether the component's type answers the message with a handler that takes no argument.
bool AnswersWithoutArgument(const Component& component, std::string_view message);
// Runs the component's handler of that name without an argument; false when it has none.
bool CallByName(Component& component, std::string_view message);

}  // namespace engine
