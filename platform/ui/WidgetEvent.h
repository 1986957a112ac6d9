#pragma once
// The event a widget raises (a button's click, a toggle's or slider's change), with listeners
// that screens add when they bind and remove when they unbind.
//
//   engine::ScopedConnection closeOnClick_ = button->onClick.AddListener([this] { Close(); });   // a member
//   button->onClick.RemoveListener(closeOnClick_);   // or let it go out of scope, or RemoveAllListeners()
//
// Listeners run in the order added; one removed while the event runs is not called any more. The
// listener's connection is scoped: when the member that keeps it is destroyed, the listener is
// removed, so a destroyed screen is never called. One that must outlive its connection's owner is
// kept on purpose with release().

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/base/Signal.h"

namespace engine::ui {

template <class... Args>
class WidgetEvent {
 public:
  [[nodiscard]] ScopedConnection AddListener(std::function<void(Args...)> listener) {
    return signal_.Connect(std::move(listener));
  }
  void RemoveListener(ScopedConnection& listener) { listener.Disconnect(); }
  void RemoveAllListeners() { signal_.DisconnectAll(); }
  std::size_t listenerCount() const { return signal_.slotCount(); }
  void Invoke(Args... args) const { signal_.Emit(args...); }

 private:
  Signal<void(Args...)> signal_;
};

}  // namespace engine::ui
