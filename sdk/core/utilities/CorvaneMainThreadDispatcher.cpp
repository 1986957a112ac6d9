#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

#include <deque>
#include <mutex>
#include <thread>

namespace QuillmoorGames::Toskel::Utilities {
namespace {

// Shared by the whole process, as work may be queued before the dispatcher's first frame.
struct ExecutionQueue {
  std::mutex mutex;
  std::deque<engine::Routine> waiting;             // for the next drain
  std::deque<engine::Routine>* draining = nullptr;  // the drain that runs now, on drainingThread
  std::thread::id drainingThread;
};

ExecutionQueue& Queue() {
  static ExecutionQueue queue;
  return queue;
}

}  // namespace

void CorvaneMainThreadDispatcher::Enqueue(engine::Routine routine) {
  ExecutionQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  if (queue.draining && std::this_thread::get_id() == queue.drainingThread) {
    queue.draining->push_back(std::move(routine));
  } else {
    queue.waiting.push_back(std::move(routine));
  }
}

void CorvaneMainThreadDispatcher::Enqueue(std::function<void()> action) { Enqueue(ActionWrapper(std::move(action))); }

engine::Routine CorvaneMainThreadDispatcher::ActionWrapper(std::function<void()> action) {
  action();
  co_await engine::NextFrame();
}

std::size_t CorvaneMainThreadDispatcher::PendingCount() {
  ExecutionQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  return queue.waiting.size();
}

void CorvaneMainThreadDispatcher::Update() {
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

void CorvaneMainThreadDispatcher::OnDestroy() {
  // Nothing drains the queue once its dispatcher is gone; what is left is dropped here, outside the
  // lock, as dropping a routine may release objects of its own.
  std::deque<engine::Routine> dropped;
  ExecutionQueue& queue = Queue();
  std::lock_guard lock(queue.mutex);
  dropped.swap(queue.waiting);
}

}  // namespace QuillmoorGames::Toskel::Utilities
