#pragma once
// The event a widget raises (a button's click, a toggle's or slider's change), with listeners
// that screens add when they bind and remove when they unbind.
//
//   engine::Connection listener = button->onClick.AddListener([this] { Close(); });
//   button->onClick.RemoveListener(listener);   // or RemoveAllListeners()
//
// Listeners run in the order added; one removed while the event runs is not called any more.
// A member that listens for its whole life may keep the connection in a ScopedConnection.

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/engine/Signal.h"

namespace engine::ui {

template <class... Args>
class WidgetEvent {
 public:
  Connection AddListener(std::function<void(Args...)> listener) { return signal_.Connect(std::move(listener)); }
  void RemoveListener(Connection& listener) { listener.Disconnect(); }
  void RemoveAllListeners() { signal_.DisconnectAll(); }
  std::size_t listenerCount() const { return signal_.slotCount(); }
  void Invoke(Args... args) const { signal_.Emit(args...); }

 private:
  Signal<void(Args...)> signal_;
};

}  // namespace engine::ui
