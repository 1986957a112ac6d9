#pragma once
// The way back to the game's thread: code on any thread (vendor callbacks, workers) queues work
// here, and the dispatcher's scene object runs it on the main thread, once per frame, in the order
// it was queued.
//
//   CorvaneMainThreadDispatcher::Enqueue([] { ShowRewardPopup(); });    // from any thread
//
// Each queued item starts a routine on the dispatcher's object during the frame's drain (in its
// Update): an action runs in that drain; a routine runs to its first wait and goes on with the
// main thread's routines. Work queued by the main thread while a drain runs runs in that same
// drain; work queued by other threads meanwhile runs in the next frame's drain. No lock is held
// while queued work runs, so a worker that queues never waits for a drain, and main-thread work
// may wait on a worker that queues. An exception escaping queued work is logged; the drain goes on.
//
// The queue is class-level: work queued before the dispatcher exists waits for its first frame.
// Queueing never touches the instance, so any thread may queue; the dispatcher, a scene singleton,
// is made by the first load-time hook of the start-up (or by the first Instance() read).
//
//   // on a worker: wait for main-thread work
//   bool done = CorvaneMainThreadDispatcher::EnqueueAsync([] { panel.Refresh(); }).Get();

#include <functional>

#include "platform/engine/Routine.h"
#include "platform/async/Task.h"
#include "sdk/core/singletons/SingletonBehaviour.h"

namespace QuillmoorGames::Toskel::Utilities {

class CorvaneMainThreadDispatcher : public SingletonBehaviour<CorvaneMainThreadDispatcher> {
 public:
  // Queues a routine to start on the dispatcher's object. Any thread.
  static void Enqueue(engine::Routine routine);
  // Queues an action: Enqueue(ActionWrapper(action)). Any thread.
  static void Enqueue(std::function<void()> action);

  // Queues `action` and gives a task that completes with true after it ran, or carries what it
  // threw (nothing is logged then). Any thread; a worker may Wait() or Get() on the task.
  static engine::Task<bool> EnqueueAsync(std::function<void()> action);

  // A routine that runs `action`, waits one frame, and ends.
  static engine::Routine ActionWrapper(std::function<void()> action);

  // Queued work that has not started yet (tests, debug pages).
  static std::size_t PendingCount();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace QuillmoorGames::Toskel::Utilities
