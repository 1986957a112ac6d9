#pragma once
// A payload-free event, such as the global save event GlobalEventsManager::Save.
//
//   engine::ScopedConnection saveOnEvent = GlobalEventsManager::Save.Subscribe([this] { store.Save(); });
//   GlobalEventsManager::Save.Raise();
//
// Subscribers run in the order they subscribed; one subscribed twice runs twice. Disconnecting the
// returned connection removes that subscription. A subscriber that throws is logged and the others
// still run, so one failing store never keeps the rest from saving. Main thread only.

#include <functional>

#include "platform/base/Signal.h"

namespace QuillmoorGames::Toskel::Utilities {

class GameEvent {
 public:
  engine::Connection Subscribe(std::function<void()> action);
  void Raise() const;
  std::size_t subscriberCount() const { return event_.slotCount(); }

 private:
  engine::Signal<void()> event_;
};

}  // namespace QuillmoorGames::Toskel::Utilities
