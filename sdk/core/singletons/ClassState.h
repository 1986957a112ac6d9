#pragma once
// ClassState<State>: state that belongs to a class rather than to one of its objects (its static
// events, cached values, what it learnt once per run, the instance of a singleton), kept where
// SingletonRegistry::Reset lets go of it together with the singletons, so that every test, and
// every run of the app, starts from fresh state.
//
//   namespace {
//   struct PausedState { Subject<bool> paused{false}; };
//   }
//   Subject<bool>& PauseStateManager::Paused() { return ClassState<PausedState>::Get().paused; }
//
// Get makes the State on first use, once even when threads ask at the same time, and gives that
// same one until Reset destroys it (newest type first); the next Get makes a new one. A reference
// from Get lasts until that Reset, which runs where nothing else uses the state (the app's
// shutdown, a test's start).
//
// A State that other threads may reach at any time (a queue that workers post to, a clock read
// from anywhere) must never be destroyed: it says `static constexpr bool kOutlivesReset = true;`
// and has a `void Clear()`, which Reset calls instead (Clear does its own locking).

#include <atomic>
#include <memory>
#include <mutex>

#include "sdk/core/singletons/SingletonRegistry.h"

namespace QuillmoorGames::Toskel {

template <class State>
class ClassState {
 public:
  static State& Get() {
    return Get([] { return new State(); });
  }

  // As Get(), with `make` giving the new State: for a class whose constructor only a friend may
  // call (the singleton bases make their T so). `make` runs at most once per reset, under the
  // type's lock.
  template <class Make>
  static State& Get(Make&& make) {
    Slot& slot = GetSlot();
    if (State* state = slot.state.load(std::memory_order_acquire)) return *state;
    std::lock_guard lock(slot.mutex);
    if (!slot.owned) {
      slot.owned.reset(make());
      slot.state.store(slot.owned.get(), std::memory_order_release);
    }
    return *slot.owned;
  }

 private:
  static constexpr bool kOutlivesReset = requires { requires State::kOutlivesReset; };

  struct Slot {
    std::mutex mutex;
    std::atomic<State*> state{nullptr};
    std::unique_ptr<State> owned;
  };

  static Slot& GetSlot() {
    static Slot* slot = [] {
      auto* made = new Slot;  // never destroyed: a reset may come during static destruction
      SingletonRegistry::Register(&Reset);
      return made;
    }();
    return *slot;
  }

  static void Reset() {
    Slot& slot = GetSlot();
    if constexpr (kOutlivesReset) {
      if (State* state = slot.state.load(std::memory_order_acquire)) state->Clear();
    } else {
      std::unique_ptr<State> old;
      {
        std::lock_guard lock(slot.mutex);
        slot.state.store(nullptr, std::memory_order_release);
        old = std::move(slot.owned);
      }
      old.reset();  // outside the lock: the destructor may read this type's state again
    }
  }
};

}  // namespace QuillmoorGames::Toskel
