#pragma once
// Tasks: asynchronous work whose continuations run on the main thread, inside the frame loop.
// The one convention for asynchronous code across the engine, the SDK and the game.
//
//   engine::Task<int> CountPlayers(engine::CancellationToken stop) {
//     co_await engine::Delay(0.5, stop);                       // real time, whatever the time scale
//     std::vector<Row> rows = co_await engine::RunOnWorker([] { return ReadRows(); });
//     co_return int(rows.size());                              // back on the main thread here
//   }
//   engine::Task<int> count = CountPlayers(stop.token());      // runs at once, up to its first wait
//
// Rules:
// - A task coroutine starts in the call and runs until its first wait. Dropping the returned Task
//   does not stop it ("fire and forget"); it runs to its end.
// - Every continuation runs on the main thread, from the engine's task drain (the Tasks stage of
//   the frame, after the routines): an awaiting coroutine, a ContinueWith callback. A
//   continuation never runs inside the call that completed the task, whichever thread that was;
//   continuations queued during a drain run in the same drain, in the order they were queued.
//   Awaiting a task that is complete already goes on at once, without a wait.
// - A failure thrown in a task reaches whoever awaits it (`co_await` rethrows it) or calls Get().
//   A task whose failure nobody looked at is logged ("Tasks", Exception) when the last handle to
//   it goes. Cancellation is not a failure: an OperationCanceled that ends a coroutine makes its
//   task Canceled, and an unobserved canceled task is not logged.
// - A component's tasks take its token. A task coroutine of a component gets
//   `lifetime().token()` and hands it to every wait (Delay, RunOnWorker, its own callees), so a wait
//   still open when the component is destroyed ends canceled and the coroutine stops there instead
//   of resuming into a dead component; a ContinueWith callback of a component is wrapped in
//   `lifetime().Guard(...)`. The same holds for any owner with a Lifetime (Lifetime.h).
//
//     engine::Task<void> Reload(Ammo* self, engine::CancellationToken stop) {
//       co_await engine::Delay(self->reloadSeconds, stop);    // ends here if `self` was destroyed
//       self->Refill();
//     }
//     Reload(this, lifetime().token());                         // in the component
// - Only task coroutines may `co_await` a task. A routine waits with WaitUntilTrue(isCompleted).
// - Compiler note (g++ 12): a temporary lambda with non-trivial captures inside a co_await
//   expression has its captures destroyed twice. Name the work first:
//     auto read = [path = std::string(name)] { return ReadRows(path); };
//     auto rows = engine::RunOnWorker(read);
//     co_await rows;
// - Tasks belong to the engine that was current when they were made. When it is destroyed, the
//   coroutines still waiting are destroyed without being resumed (their locals' destructors run),
//   queued continuations are dropped, the worker pool stops (running work is waited for, its
//   token canceled) and threads blocked in Wait()/Get() get OperationCanceled.
//
// Threads: Task handles may be read and TaskCompletionSource completed from any thread. Coroutines
// are started, Delay called and RunOnWorker submitted on the main thread (the thread that runs
// the engine's frames). Wait() and Get() on an unfinished task block, so they are for worker
// threads; on the main thread they are a misuse.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Cancellation.h"
#include "platform/async/detail/TaskState.h"

namespace engine {

class AnyTask;

namespace detail {
struct AnyTaskAccess;
}

template <class T = void>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using value_type = T;

  Task() = default;  // an empty handle: valid() is false
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  TaskStatus status() const { return State().status(); }
  bool isCompleted() const { return State().done(); }
  bool isCompletedSuccessfully() const { return status() == TaskStatus::RanToCompletion; }
  bool isFaulted() const { return status() == TaskStatus::Faulted; }
  bool isCanceled() const { return status() == TaskStatus::Canceled; }
  // The failure of a faulted or canceled task (now counted as looked at); null otherwise.
  std::exception_ptr exception() const { return isCompleted() ? State().TakeError() : nullptr; }

  // Blocks until the task is complete (off the main thread; see the header's opening).
  void Wait() const {
    if (!isCompleted()) detail::BlockUntilDone(State());
  }
  // The value, or the failure rethrown; waits first, as Wait().
  auto Get() const {
    Wait();
    return State().Value();
  }

  // Calls `callback(task)` on the main thread once the task is complete. The callback reading the
  // task's exception() or Get() counts as looking at its failure.
  template <class F>
  void ContinueWith(F callback) const {
    std::weak_ptr<detail::TaskState<T>> weak = state_;
    State().OnCompleted([weak, callback = std::move(callback)]() mutable {
      if (auto state = weak.lock()) callback(Task(std::move(state)));
    });
  }

  detail::TaskAwaiter<T> operator co_await() const {
    State();  // an empty Task is a misuse, said before anything waits on it
    return detail::TaskAwaiter<T>(state_);
  }

 private:
  friend class AnyTask;
  detail::TaskState<T>& State() const {
    if (!state_) detail::TaskMisuse("An empty Task was used");
    return *state_;
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

// A task of any result type, for code that only needs to know when and how it ended.
class AnyTask {
 public:
  AnyTask() = default;
  template <class T>
  AnyTask(const Task<T>& task) : state_(task.state_) {}  // NOLINT: any task converts

  bool valid() const { return state_ != nullptr; }
  TaskStatus status() const { return state_ ? state_->status() : TaskStatus::Running; }
  bool isCompleted() const { return state_ && state_->done(); }
  std::exception_ptr exception() const { return isCompleted() ? state_->TakeError() : nullptr; }
  // Calls `callback` on the main thread once the task is complete.
  void OnCompleted(std::function<void()> callback) const;

 private:
  friend struct detail::AnyTaskAccess;
  std::shared_ptr<detail::TaskStateBase> state_;
};

namespace detail {
struct AnyTaskAccess {
  static const std::shared_ptr<TaskStateBase>& State(const AnyTask& task) { return task.state_; }
};
}  // namespace detail

// A task completed by hand, from any thread: the producer's side of a Task.
//
//   engine::TaskCompletionSource<std::string> answer;
//   vendor.Ask([answer](std::string text) mutable { answer.SetResult(std::move(text)); });
//   std::string text = co_await answer.task();
//
// Made on the main thread. Copies share one task. Set* on a completed task is a misuse; Try* says
// whether it completed the task. A source dropped without completing leaves its task running.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource()
      : state_(std::make_shared<detail::TaskState<T>>(detail::RequireTaskScheduler("a TaskCompletionSource"))) {}

  Task<T> task() const { return Task<T>(state_); }

  template <class... Args>
  bool TrySetResult(Args&&... value) {
    return state_->TrySetValue(std::forward<Args>(value)...);
  }
  bool TrySetException(std::exception_ptr error) { return state_->TrySetError(std::move(error)); }
  bool TrySetCanceled() { return state_->TrySetCanceled(); }

  template <class... Args>
  void SetResult(Args&&... value) {
    if (!TrySetResult(std::forward<Args>(value)...)) detail::TaskMisuse("SetResult on a completed task");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) detail::TaskMisuse("SetException on a completed task");
  }
  void SetCanceled() {
    if (!TrySetCanceled()) detail::TaskMisuse("SetCanceled on a completed task");
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// A failure as one line for the log: its what(), or "unknown exception" ("no failure" for null).
std::string DescribeException(const std::exception_ptr& error);

// Completed tasks.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
  auto state = std::make_shared<detail::TaskState<std::decay_t<T>>>(detail::CurrentTaskScheduler());
  state->TrySetValue(std::forward<T>(value));
  return Task<std::decay_t<T>>(std::move(state));
}
Task<void> CompletedTask();
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
  auto state = std::make_shared<detail::TaskState<T>>(detail::CurrentTaskScheduler());
  state->TrySetError(std::move(error));
  return Task<T>(std::move(state));
}

// A task that completes after `seconds` of real time (Time::realSecondsSinceStart, which ignores
// the time scale and the pause), at the first drain at or after the deadline. 0 or less (or NaN):
// complete at once. Canceled when `token` is, also when it already is.
Task<void> Delay(double seconds, CancellationToken token = {});

// Completes when every task has; faulted with the first failure in list order when one faulted
// (every failure counts as looked at), else canceled when one was canceled. Empty: complete.
Task<void> WhenAll(std::vector<AnyTask> tasks);
// The index of the first task to complete (the lowest one when several already are). Does not
// look at the failures. Empty: a misuse.
Task<std::size_t> WhenAny(std::vector<AnyTask> tasks);

namespace detail {
// Runs `job` on the current engine's worker pool, with a token canceled when `token` is or the
// engine stops.
void SubmitWork(CancellationToken token, std::function<void(const CancellationToken&)> job);
}  // namespace detail

// Runs `work` on one of the engine's few worker threads; its result (or failure) comes back to
// the main thread through the returned task. `work` may take a CancellationToken: it is canceled
// when `token` is or the engine stops, and work that can block for long should watch it, since
// the engine waits for running work when it is destroyed. Canceled without running when `token`
// is canceled before a worker takes it up.
template <class F>
auto RunOnWorker(F work, CancellationToken token = {}) {
  constexpr bool kTakesToken = std::is_invocable_v<F&, const CancellationToken&>;
  using Result = typename std::conditional_t<kTakesToken, std::invoke_result<F&, const CancellationToken&>,
                                             std::invoke_result<F&>>::type;
  auto state = std::make_shared<detail::TaskState<Result>>(detail::RequireTaskScheduler("RunOnWorker"));
  auto shared = std::make_shared<F>(std::move(work));  // std::function wants a copyable callable
  detail::SubmitWork(std::move(token), [state, shared](const CancellationToken& stop) {
    if (stop.isCancellationRequested()) {
      state->TrySetCanceled();
      return;
    }
    try {
      auto call = [&]() -> Result {
        if constexpr (kTakesToken) return (*shared)(stop);
        else return (*shared)();
      };
      if constexpr (std::is_void_v<Result>) {
        call();
        state->TrySetValue();
      } else {
        state->TrySetValue(call());
      }
    } catch (...) {
      state->TrySetError(std::current_exception());
    }
  });
  return Task<Result>(std::move(state));
}

// The current engine's main thread, as a handle that other threads can keep: work posted through
// it runs on the main thread in the next task drain (in the same drain when posted during one),
// in the order posted. Work posted after the engine stopped is dropped.
//
//   engine::MainThread main = engine::MainThread::Current();    // taken on the main thread
//   std::thread([main] { main.Post([] { /* back on the main thread */ }); }).detach();
class MainThread {
 public:
  // The current engine's; taken on the main thread. Needs a running Engine.
  static MainThread Current();
  MainThread() = default;  // an empty handle: Post drops the work

  bool valid() const { return scheduler_ != nullptr; }
  // True when called on this main thread.
  bool IsCurrent() const;
  void Post(std::function<void()> work) const;

 private:
  std::shared_ptr<detail::TaskScheduler> scheduler_;
};

// The current engine's task machinery, for tests and tools.
class Tasks {
 public:
  // True on the thread that runs the current engine's frames.
  static bool IsMainThread();
  // Blocks until the worker pool has no queued or running work (tests: then RunFrame to see the
  // results arrive).
  static void WaitForWorkers();
  // Task coroutines of the current engine that have started and not finished.
  static std::size_t suspendedCount();
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  this->Attach(this->state_->sharedScheduler(), std::coroutine_handle<TaskPromise>::from_promise(*this));
  return Task<T>(this->state_);
}

inline Task<void> detail::TaskPromise<void>::get_return_object() {
  Attach(state_->sharedScheduler(), std::coroutine_handle<TaskPromise>::from_promise(*this));
  return Task<void>(state_);
}

}  // namespace engine
