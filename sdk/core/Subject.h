#pragma once
// Toskel::Subject<T>: the SDK's observable value cell. Modules keep their start-up state in one,
// the application's pause state is one, and the debug pages read them.
//
//   Subject<bool> paused(false);
//   engine::ScopedConnection watch = paused.Subscribe([](bool init, const bool& value) { ... });
//   paused.SetValue(true);     // calls every subscriber with (false, true)
//   paused.SetValue(true);     // the same value: calls nobody
//
// Subscribe adds the callback first and then calls it at once with (true, current value), so a
// callback that writes a new value during that first call already hears the change. (The game's
// own Utilities::Subject calls first and adds afterwards; the two are separate on purpose.)
//
// Subscribers are called in the order they were added; one added twice is called twice. A
// subscriber that throws stops the notification of those after it; the value is already stored.
// A subscriber removed during a notification is not called any more, even later in it; one added
// during a notification is first called by the next change.
//
// Removing: every Subscribe returns a connection to that addition (keep it in an
// engine::ScopedConnection to unsubscribe on destruction), or name the callback again:
//   paused.Subscribe(this, &Screen::OnPaused);  ...  paused.Unsubscribe(this, &Screen::OnPaused);
// Unsubscribe removes the most recent addition of that object and member (or free function).
//
// Adding and removing are safe from any thread; writing, reading and the notifications belong to
// the main thread.

#include <array>
#include <atomic>
#include <concepts>
#include <cmath>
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

namespace QuillmoorGames::Toskel {

namespace detail {

// Equality that decides whether a store is a change: floating values also match when both are
// NaN (and 0.0 matches -0.0); everything else uses the type's own ==.
template <class T>
bool SubjectValuesEqual(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else {
    return a == b;
  }
}

using CallbackKey = engine::CallbackKey;

}  // namespace detail

template <class T>
class Subject {
 public:
  using SubscriptionCallback = std::function<void(bool init, const T& value)>;

  explicit Subject(T initialValue = T{}) : value_(std::move(initialValue)), core_(std::make_shared<Core>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  const T& Value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads as the value, as the cell is meant to
  // Stores `value` and notifies, unless it equals the current value.
  void SetValue(T value) {
    if (detail::SubjectValuesEqual(value_, value)) return;
    value_ = std::move(value);
    Notify();
  }

  // An empty callback is neither added nor called, and gives an empty connection.
  engine::Connection Subscribe(SubscriptionCallback callback) { return Add({}, std::move(callback)); }
  // A free function, named so that Unsubscribe(function) can remove it (a lambda goes as a callback).
  template <class Function>
    requires std::same_as<Function, void (*)(bool, const T&)>
  engine::Connection Subscribe(Function function) {
    if (!function) return {};
    return Add(detail::CallbackKey::Of(nullptr, function), function);
  }
  template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
  engine::Connection Subscribe(Object* object, Method method) {
    if (!object || !method) return {};
    return Add(detail::CallbackKey::Of(object, method),
               [object, method](bool init, const T& value) { (object->*method)(init, value); });
  }

  // Removes the most recent addition of that callback; one never added is ignored.
  void Unsubscribe(void (*function)(bool, const T&)) { Remove(detail::CallbackKey::Of(nullptr, function)); }
  template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
  void Unsubscribe(Object* object, Method method) {
    Remove(detail::CallbackKey::Of(object, method));
  }

  std::size_t subscriberCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->entries->size();
  }

 private:
  struct Entry {
    std::uint64_t id;
    detail::CallbackKey key;
    SubscriptionCallback callback;
    std::atomic<bool> connected{true};
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;

  // The subscriber list is replaced whole on every change, so a notification walks a snapshot that
  // nobody edits underneath it.
  struct Core final : engine::detail::SignalCore {
    mutable std::mutex mutex;
    std::shared_ptr<const EntryList> entries = std::make_shared<const EntryList>();
    std::uint64_t nextId = 0;

    void Disconnect(std::uint64_t id) override {
      RemoveWhere([id](const Entry& entry) { return entry.id == id; });
    }
    bool IsConnected(std::uint64_t id) const override {
      std::lock_guard lock(mutex);
      for (const auto& entry : *entries) {
        if (entry->id == id) return true;
      }
      return false;
    }
    // Removes the last entry that matches.
    template <class Match>
    void RemoveWhere(Match match) {
      std::lock_guard lock(mutex);
      for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        if (!match(**it)) continue;
        (*it)->connected = false;
        auto next = std::make_shared<EntryList>(*entries);
        next->erase(next->begin() + (std::distance(it, entries->rend()) - 1));
        entries = std::move(next);
        return;
      }
    }
  };

  engine::Connection Add(detail::CallbackKey key, SubscriptionCallback callback) {
    if (!callback) return {};
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->callback = std::move(callback);
    {
      std::lock_guard lock(core_->mutex);
      entry->id = ++core_->nextId;
      auto next = std::make_shared<EntryList>(*core_->entries);
      next->push_back(entry);
      core_->entries = std::move(next);
    }
    engine::Connection connection(core_, entry->id);
    const T current = value_;  // a copy: the callback may store a new value while it runs
    entry->callback(true, current);
    return connection;
  }

  void Remove(const detail::CallbackKey& key) {
    core_->RemoveWhere([&key](const Entry& entry) { return entry.key.named && entry.key == key; });
  }

  void Notify() {
    std::shared_ptr<const EntryList> snapshot;
    {
      std::lock_guard lock(core_->mutex);
      snapshot = core_->entries;
    }
    const T stored = value_;  // every subscriber hears this value, even if one stores another
    for (const auto& entry : *snapshot) {
      if (entry->connected) entry->callback(false, stored);
    }
  }

  T value_;
  std::shared_ptr<Core> core_;
};

}  // namespace QuillmoorGames::Toskel
