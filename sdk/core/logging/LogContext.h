#pragma once
// The scene object a log line concerns. The engine log records the object's name with the entry.
// Holds only a handle: the name is read when a line is actually written, so passing a context to
// a disabled level costs nothing, and a destroyed object gives an empty name.

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace QuillmoorGames::Utilities {

class LogContext {
 public:
  LogContext(engine::SceneObject object) : object_(object) {}  // NOLINT: implicit, as a context is passed
  LogContext(const engine::Component& component) : object_(component.sceneObject()) {}  // NOLINT
  LogContext(const engine::Component* component)  // NOLINT
      : object_(component ? component->sceneObject() : engine::SceneObject()) {}

  engine::SceneObject object() const { return object_; }
  std::string_view name() const { return object_.name(); }

 private:
  engine::SceneObject object_;
};

}  // namespace QuillmoorGames::Utilities
