#pragma once
// The class-level state of a runtime manager (its static events and cached values): made on first
// use and dropped by SingletonRegistry::Reset together with the singletons, so that every test (and
// every run of the app) starts from fresh state. Main thread only.
//
//   struct PausedState { Subject<bool> paused{false}; };
//   Subject<bool>& paused = detail::ClassState<PausedState>::Get().paused;

#include <memory>

#include "sdk/core/singletons/SingletonRegistry.h"

namespace QuillmoorGames::Toskel::Managers::detail {

template <class State>
class ClassState {
 public:
  static State& Get() {
    std::unique_ptr<State>& slot = Slot();
    if (!slot) slot = std::make_unique<State>();
    return *slot;
  }

 private:
  static std::unique_ptr<State>& Slot() {
    static std::unique_ptr<State>* slot = [] {
      auto* made = new std::unique_ptr<State>();  // never destroyed: a reset may come during exit
      SingletonRegistry::Register(&Reset);
      return made;
    }();
    return *slot;
  }
  static void Reset() { std::unique_ptr<State> old = std::move(Slot()); }
};

}  // namespace QuillmoorGames::Toskel::Managers::detail
