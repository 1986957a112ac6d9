/*
 * Wraps a subscriber in its own try block before connecting it, so that Raise can simply emit and
 * an exception ends no more than the call that threw it.
 */
#include "sdk/core/utilities/GameEvent.h"

#include <exception>
#include <string>

#include "platform/base/Log.h"

namespace QuillmoorGames::Toskel::Utilities {

engine::Connection GameEvent::Subscribe(std::function<void()> action) {
  // Calling an empty function would throw, so none is connected.
  if (!action) return {};
  return event_.Connect([action = std::move(action)] {
    try {
      action();
    } catch (const std::exception& error) {
      engine::Log::Exception("GameEvent", std::string("A subscriber failed: ") + error.what());
    } catch (...) {
      engine::Log::Exception("GameEvent", "A subscriber failed with an unknown exception");
    }
  }).release();  // a subscription lasts until its Connection disconnects, as the event's rules say
}

void GameEvent::Raise() const { event_.Emit(); }

}  // namespace QuillmoorGames::Toskel::Utilities
