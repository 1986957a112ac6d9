#pragma once
// The first-result rule of the asynchronous singletons: the first reported start-up result serves
// every WhenReady waiter, once; what happens to later results is the owner's choice.

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/core/Subject.h"
#include "sdk/core/contracts/IAsyncInitialize.h"

namespace QuillmoorGames::Toskel::detail {

class FirstResult {
 public:
  using ReadyCallback = IAsyncInitialize::ReadyCallback;

  bool ready() const { return ready_.load(); }

  // Stores the first result in `state` and serves the waiters with it; a later result is stored
  // only when `laterResultsChangeState`, and serves nobody.
  void Report(Subject<InitializationResult>& state, InitializationResult result, bool laterResultsChangeState) {
    if (ready_.exchange(true)) {
      if (laterResultsChangeState) state.SetValue(result);
      return;
    }
    state.SetValue(result);
    std::vector<ReadyCallback> waiters;
    {
      std::lock_guard lock(mutex_);
      served_ = true;
      waiters.swap(waiters_);
    }
    const InitializationResult stored = state.Value();
    for (ReadyCallback& waiter : waiters) waiter(stored);
  }

  // Before the first result: waits for it. After it: calls `callback` at once with `state`'s value.
  void WhenReady(const Subject<InitializationResult>& state, ReadyCallback callback) {
    if (!callback) return;
    {
      std::lock_guard lock(mutex_);
      if (!served_) {
        waiters_.push_back(std::move(callback));
        return;
      }
    }
    callback(state.Value());
  }

 private:
  std::atomic<bool> ready_{false};
  std::mutex mutex_;
  bool served_ = false;  // the waiters were handed the first result
  std::vector<ReadyCallback> waiters_;
};

}  // namespace QuillmoorGames::Toskel::detail
