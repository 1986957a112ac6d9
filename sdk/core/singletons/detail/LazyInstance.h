#pragma once
// The per-type instance behind Singleton<T> and AsyncSingleton<T>: made once, on first read, even
// when several threads read at the same time; forgotten by SingletonRegistry::Reset.

#include <atomic>
#include <memory>
#include <mutex>

#include "sdk/core/singletons/SingletonRegistry.h"

namespace QuillmoorGames::Toskel::detail {

template <class T>
class LazyInstance {
 public:
  // `make` returns a new T; it runs at most once per reset, under the type's lock.
  template <class Make>
  static T& Get(Make&& make) {
    State& state = GetState();
    if (T* instance = state.instance.load(std::memory_order_acquire)) return *instance;
    std::lock_guard lock(state.mutex);
    if (!state.owned) {
      state.owned.reset(make());
      state.instance.store(state.owned.get(), std::memory_order_release);
    }
    return *state.owned;
  }

 private:
  struct State {
    std::mutex mutex;
    std::atomic<T*> instance{nullptr};
    std::unique_ptr<T> owned;
  };

  static State& GetState() {
    static State* state = [] {
      auto* made = new State;  // never destroyed: the registry may reset it during static destruction
      SingletonRegistry::Register(&Reset);
      return made;
    }();
    return *state;
  }

  static void Reset() {
    State& state = GetState();
    std::unique_ptr<T> old;
    {
      std::lock_guard lock(state.mutex);
      state.instance.store(nullptr, std::memory_order_release);
      old = std::move(state.owned);
    }
    old.reset();  // outside the lock: the destructor may read this type's Instance again
  }
};

}  // namespace QuillmoorGames::Toskel::detail
