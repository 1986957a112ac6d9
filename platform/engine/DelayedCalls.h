#pragma once
// Calls of a component's method by name (a handler without argument, MessageList.h) after a delay
// of game time, once or repeating, until cancelled or the component is destroyed.
//
//   engine::CallLater(*this, "CloseAnimDidPolygon", 4);
//   engine::CallRepeating(*this, "Refresh", 0.5, 0.5);
//   engine::CancelCalls(*this, "Refresh");
//
// Calls run in the frame's update stage, right after the components' OnUpdate, once game time
// has reached them, the earliest first (the order they were asked for among equals).
// A repeating call runs at most once a frame; an interval of 0 or less repeats every frame. A
// call waits while the time scale is 0. An unknown method name is an Error line and schedules nothing.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace engine {

void CallLater(Component& target, std::string_view method, double delaySeconds);
void CallRepeating(Component& target, std::string_view method, double delaySeconds, double intervalSeconds);
// Every pending call of the component, or those of one method.
void CancelCalls(const Component& target);
void CancelCalls(const Component& target, std::string_view method);
// Whether a call is pending (of that method, or of any when the name is empty).
bool HasPendingCall(const Component& target, std::string_view method = {});

}  // namespace engine
