#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/async/Lockstep.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

// Shared by the whole process, as work may be queued before the dispatcher's first frame.
struct ExecutionQueue {
  static constexpr bool kOutlivesReset = true;  // workers may queue at any time, also during exit

  std::mutex mutex;
  std::deque<engine::Routine> waiting;             // for the next drain
  std::deque<engine::Routine>* draining = nullptr;  // the drain that runs now, on drainingThread
  std::thread::id drainingThread;

  // Forgotten with the singletons: work left from a previous run never reaches the next dispatcher.
  void Clear() {
    std::deque<engine::Routine> dropped;  // released after the lock, as a routine may own anything
    std::lock_guard lock(mutex);
    dropped.swap(waiting);
  }
};

ExecutionQueue& Queue() { return ClassState<ExecutionQueue>::Get(); }

}  // namespace

void CorvaneMainThreadDispatcher::Enqueue(engine::Routine routine) {
  // In lockstep frames another thread's work comes by the main thread's held posts, so that it
  // reaches a drain at the same frame in every run.
  if (engine::lockstep::Holding()) {
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    std::function<void()> handOver = [held] { Enqueue(std::move(*held)); };
    if (engine::lockstep::PostIfHeld(handOver)) return;
    routine = std::move(*held);
  }
  ExecutionQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  if (queue.draining && std::this_thread::get_id() == queue.drainingThread) {
    queue.draining->push_back(std::move(routine));
  } else {
    queue.waiting.push_back(std::move(routine));
  }
}

void CorvaneMainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

engine::Task<bool> CorvaneMainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
  engine::TaskCompletionSource<bool> completion;
  Enqueue([completion, action = std::move(action)]() mutable {
    try {
      action();
    } catch (...) {
      completion.SetException(std::current_exception());
      return;
    }
    completion.SetResult(true);
  });
  return completion.task();
}

engine::Routine CorvaneMainThreadDispatcher::ActionWrapper(std::function<void()> action) {
  action();
  co_await engine::NextFrame();
}

std::size_t CorvaneMainThreadDispatcher::PendingCount() {
  ExecutionQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  return queue.waiting.size();
}

void CorvaneMainThreadDispatcher::OnCreate() {
  // Workers make completion sources in EnqueueAsync: the engine's task scheduler must exist by then,
  // made here on the main thread.
  engine::Tasks::IsMainThread();
}

void CorvaneMainThreadDispatcher::OnUpdate() {
  ExecutionQueue& queue = Queue();
  std::deque<engine::Routine> drain;
  {
    std::lock_guard lock(queue.mutex);
    drain.swap(queue.waiting);
    queue.draining = &drain;
    queue.drainingThread = std::this_thread::get_id();
  }
  // The lock is taken only to move one item at a time: the work itself runs unlocked, so a worker
  // that queues meanwhile is never held up by it (its item waits for the next frame).
  for (;;) {
    engine::Routine next;
    {
      std::lock_guard lock(queue.mutex);
      if (drain.empty()) {
        queue.draining = nullptr;
        break;
      }
      next = std::move(drain.front());
      drain.pop_front();
    }
    StartRoutine(std::move(next));
  }
}

}  // namespace QuillmoorGames::Toskel::Utilities
