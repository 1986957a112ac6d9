#pragma once
// Utilities::Subject<T>: the game's observable value cell. Screen models keep their state in one
// (flags, money counters, page states); view models bind to them; GameManager's pause is one.
//
//   Utilities::Subject<int> money(0);
//   money.Subscribe(this, &TopBar::OnMoney);   // calls OnMoney(true, 0) at once, then adds it
//   money.Value(250);                          // calls every subscriber with (false, 250)
//   money.Value(250);                          // equal: calls nobody
//   money.Unsubscribe(this, &TopBar::OnMoney);
//
// Subscribe calls the callback first and adds it afterwards, so a callback that writes a new value
// during its own init call notifies the earlier subscribers and not itself. (The SDK's
// Toskel::Subject adds first; the two are separate types on purpose.)
//
// A write takes a snapshot of the subscribers, then stores, then calls the snapshot in subscription
// order with the value written: a subscriber added during a notification is not called by it, one
// removed during it still is.
//
// Identity: a subscriber named by (object, member function) or by a free function is the same
// subscriber whenever it is named again; it may be added several times (called once per addition)
// and Unsubscribe removes its most recent addition. Any other callable gets a Connection back,
// which removes exactly that addition (keep it in an engine::ScopedConnection to remove it on
// destruction).
//
// Equality decides whether a write is a change (SubjectEquality below): the type's ==, floating
// values also equal when both are NaN (and 0.0 equals -0.0), shared pointers equal when they hold
// the same object or both hold objects that compare equal.
//
// Adding and removing subscribers may happen on any thread; writing, reading and the notifications
// belong to the main thread.

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/CallbackKey.h"
#include "platform/base/Signal.h"

namespace Utilities {

template <class T>
struct SubjectEquality {
  static bool Equal(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return a == b;
    }
  }
};

template <class U>
struct SubjectEquality<std::shared_ptr<U>> {
  static bool Equal(const std::shared_ptr<U>& a, const std::shared_ptr<U>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if constexpr (std::equality_comparable<U>) {
      return *a == *b;
    } else {
      return false;
    }
  }
};

namespace detail {

using SubscriberKey = engine::CallbackKey;

}  // namespace detail

template <class T>
class Subject {
 public:
  using SubscriptionCallback = std::function<void(bool init, const T& value)>;

  explicit Subject(T initialValue = T{}) : value_(std::move(initialValue)), core_(std::make_shared<Core>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  const T& Value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: the cell reads as its value
  // Stores `value` and notifies, unless it equals the current value.
  void Value(T value) {
    if (SubjectEquality<T>::Equal(value_, value)) return;
    std::shared_ptr<const EntryList> snapshot = core_->Snapshot();
    value_ = std::move(value);
    if (snapshot->empty()) return;
    const T written = value_;  // every subscriber hears this write, even if one stores another
    for (const auto& entry : *snapshot) entry->callback(false, written);
  }

  // An empty callback is neither called nor added, and gives an empty connection.
  engine::Connection Subscribe(SubscriptionCallback callback) { return Add({}, std::move(callback)); }
  template <class Function>
    requires std::same_as<Function, void (*)(bool, const T&)>
  engine::Connection Subscribe(Function function) {
    if (!function) return {};
    return Add(detail::SubscriberKey::Of(nullptr, function), function);
  }
  template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
  engine::Connection Subscribe(Object* object, Method method) {
    if (!object || !method) return {};
    return Add(detail::SubscriberKey::Of(object, method),
               [object, method](bool init, const T& value) { (object->*method)(init, value); });
  }

  // Removes the most recent addition of that subscriber; one not subscribed leaves the list as is.
  void Unsubscribe(void (*function)(bool, const T&)) { core_->RemoveLast(detail::SubscriberKey::Of(nullptr, function)); }
  template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
  void Unsubscribe(Object* object, Method method) {
    core_->RemoveLast(detail::SubscriberKey::Of(object, method));
  }

  std::size_t subscriberCount() const { return core_->Snapshot()->size(); }

 private:
  struct Entry {
    std::uint64_t id = 0;
    detail::SubscriberKey key;
    SubscriptionCallback callback;
  };
  using EntryList = std::vector<std::shared_ptr<const Entry>>;

  // The list is replaced whole on every change, so a notification walks a list nobody edits.
  struct Core final : engine::detail::SignalCore {
    mutable std::mutex mutex;
    std::shared_ptr<const EntryList> entries = std::make_shared<const EntryList>();
    std::uint64_t nextId = 0;

    std::shared_ptr<const EntryList> Snapshot() const {
      std::lock_guard lock(mutex);
      return entries;
    }
    std::uint64_t Append(std::shared_ptr<Entry> entry) {
      std::lock_guard lock(mutex);
      entry->id = ++nextId;
      auto next = std::make_shared<EntryList>(*entries);
      next->push_back(std::move(entry));
      entries = std::move(next);
      return nextId;
    }
    template <class Match>
    void RemoveLastWhere(Match match) {
      std::lock_guard lock(mutex);
      for (std::size_t i = entries->size(); i-- > 0;) {
        if (!match(*(*entries)[i])) continue;
        auto next = std::make_shared<EntryList>(*entries);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries = std::move(next);
        return;
      }
    }
    void RemoveLast(const detail::SubscriberKey& key) {
      RemoveLastWhere([&key](const Entry& entry) { return entry.key.named && entry.key == key; });
    }
    void Disconnect(std::uint64_t id) override {
      RemoveLastWhere([id](const Entry& entry) { return entry.id == id; });
    }
    bool IsConnected(std::uint64_t id) const override {
      for (const auto& entry : *Snapshot()) {
        if (entry->id == id) return true;
      }
      return false;
    }
  };

  engine::Connection Add(detail::SubscriberKey key, SubscriptionCallback callback) {
    if (!callback) return {};
    const T current = value_;  // a copy: the callback may store a new value while it runs
    callback(true, current);
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->callback = std::move(callback);
    const std::uint64_t id = core_->Append(std::move(entry));
    return engine::Connection(core_, id);
  }

  T value_;
  std::shared_ptr<Core> core_;
};

}  // namespace Utilities
