#pragma once
// Internals of engine::Task (platform/async/Task.h): the shared state that a task's producer
// completes and its awaiters wait on, the promise of task coroutines, and the hooks into the
// per-engine scheduler of Task.cpp. Nothing here is meant for use outside Task.h.

#include <atomic>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/Cancellation.h"

namespace engine {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <class T>
class Task;

namespace detail {

class TaskScheduler;
class TaskStateBase;
class TaskFrame;

// What runs on the main thread when a task completes: a suspended coroutine or a callback.
struct Continuation {
  std::coroutine_handle<> coroutine;
  std::function<void()> callback;
  std::shared_ptr<TaskStateBase> keepAlive;  // the completed state, for callbacks that read it
};

// ---- Scheduler hooks (Task.cpp) ----
// The owner of a scheduler (the engine, one per engine) makes it with the clock its real-time
// delays run on, drains it on the main thread once a frame and shuts it down when it goes away;
// the source tells tasks which scheduler is current.
std::shared_ptr<TaskScheduler> MakeTaskScheduler(std::function<double()> realSeconds);
void DrainTasks(TaskScheduler& scheduler);
void ShutDownTasks(TaskScheduler& scheduler);
using TaskSchedulerSource = std::shared_ptr<TaskScheduler> (*)();
void SetTaskSchedulerSource(TaskSchedulerSource source);
std::shared_ptr<TaskScheduler> CurrentTaskScheduler();  // the current engine's; null without one
std::shared_ptr<TaskScheduler> RequireTaskScheduler(const char* user);
void Post(TaskScheduler& scheduler, Continuation continuation);  // any thread
void NotifyCompleted(TaskScheduler& scheduler);
void BlockUntilDone(const TaskStateBase& state);  // off the main thread
void RegisterFrame(TaskScheduler& scheduler, TaskFrame& frame);
void UnregisterFrame(TaskScheduler& scheduler, TaskFrame& frame);
bool IsCancellation(const std::exception_ptr& error);
// A misuse of tasks: logged, asserted, and thrown as std::logic_error where asserts are off.
void TaskMisuse(const char* message);

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
 public:
  explicit TaskStateBase(std::shared_ptr<TaskScheduler> scheduler) : scheduler_(std::move(scheduler)) {}
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();  // logs a failure that nobody looked at

  TaskStatus status() const { return status_.load(); }
  bool done() const { return status() != TaskStatus::Running; }
  TaskScheduler* scheduler() const { return scheduler_.get(); }
  const std::shared_ptr<TaskScheduler>& sharedScheduler() const { return scheduler_; }

  // Keeps `continuation` for the completion; false, keeping nothing, once the task is complete.
  bool AddContinuation(Continuation& continuation);
  void RemoveContinuation(std::coroutine_handle<> coroutine);
  // Runs `callback` on the main thread after completion (at the next drain when already complete).
  void OnCompleted(std::function<void()> callback);

  // The failure, now counted as looked at; null unless the task faulted or was canceled.
  std::exception_ptr TakeError() {
    if (error_) observed_ = true;
    return error_;
  }
  void RethrowIfFailed() {
    if (std::exception_ptr error = TakeError()) std::rethrow_exception(error);
  }

  bool TrySetError(std::exception_ptr error) {
    const TaskStatus status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    return TryComplete(status, std::move(error), [] {});
  }
  bool TrySetCanceled() { return TrySetError(std::make_exception_ptr(OperationCanceled())); }

 protected:
  template <class Store>
  bool TryComplete(TaskStatus status, std::exception_ptr error, Store&& store) {
    std::vector<Continuation> continuations;
    {
      std::lock_guard lock(mutex_);
      if (status_.load() != TaskStatus::Running) return false;
      store();
      error_ = std::move(error);
      status_.store(status);  // after the value and the error: readers that see it done read both
      continuations.swap(continuations_);
    }
    Finish(continuations);
    return true;
  }

 private:
  void Finish(std::vector<Continuation>& continuations);

  mutable std::mutex mutex_;
  std::atomic<TaskStatus> status_{TaskStatus::Running};
  std::atomic<bool> observed_{false};
  std::exception_ptr error_;
  std::vector<Continuation> continuations_;
  std::shared_ptr<TaskScheduler> scheduler_;
};

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
class TaskState final : public TaskStateBase {
 public:
  using TaskStateBase::TaskStateBase;

  template <class... Args>
  bool TrySetValue(Args&&... args) {
    return TryComplete(TaskStatus::RanToCompletion, nullptr, [&] { value_.emplace(std::forward<Args>(args)...); });
  }

  // The outcome of a completed task: its value, or its failure rethrown. Every reader gets a copy
  // of the value; a value that cannot be copied is moved out to the first reader.
  auto Value() {
    RethrowIfFailed();
    if constexpr (std::is_void_v<T>) {
      return;
    } else if constexpr (std::is_copy_constructible_v<T>) {
      return T(*value_);
    } else {
      return T(std::move(*value_));
    }
  }

 private:
  std::optional<Stored<T>> value_;
};

// The part of every task coroutine's promise that the scheduler sees: the scheduler keeps a list
// of the frames that have not finished, so that it can destroy them when its engine goes away.
class TaskFrame {
 public:
  TaskFrame() = default;
  TaskFrame(const TaskFrame&) = delete;
  TaskFrame& operator=(const TaskFrame&) = delete;
  ~TaskFrame() {
    if (scheduler_) UnregisterFrame(*scheduler_, *this);
  }

  void Attach(std::shared_ptr<TaskScheduler> scheduler, std::coroutine_handle<> handle) {
    scheduler_ = std::move(scheduler);
    handle_ = handle;
    RegisterFrame(*scheduler_, *this);
  }
  std::coroutine_handle<> handle() const { return handle_; }

  TaskFrame* previous = nullptr;  // the scheduler's list of live frames
  TaskFrame* next = nullptr;

 private:
  std::shared_ptr<TaskScheduler> scheduler_;
  std::coroutine_handle<> handle_;
};

template <class T>
class TaskPromiseBase : public TaskFrame {
 public:
  TaskPromiseBase() : state_(std::make_shared<TaskState<T>>(RequireTaskScheduler("a task coroutine"))) {}

  // Tasks start at once, in the call, and run until their first wait.
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept {
    if (error_) {
      state_->TrySetError(std::move(error_));
    } else if constexpr (std::is_void_v<T>) {
      state_->TrySetValue();
    } else {
      state_->TrySetValue(std::move(*value_));
    }
    return {};
  }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

 protected:
  std::shared_ptr<TaskState<T>> state_;
  std::optional<Stored<T>> value_;
  std::exception_ptr error_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
 public:
  Task<T> get_return_object();
  template <class U = T>
  void return_value(U&& value) {
    this->value_.emplace(std::forward<U>(value));
  }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
 public:
  Task<void> get_return_object();
  void return_void() { value_.emplace(); }
};

// `co_await task` inside a task coroutine. Only task coroutines may await tasks: they are the
// ones the scheduler resumes (a routine waits for a task with WaitUntilTrue on isCompleted()).
template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
  TaskAwaiter(const TaskAwaiter&) = delete;
  TaskAwaiter& operator=(const TaskAwaiter&) = delete;
  ~TaskAwaiter() {
    // A frame destroyed while it waits (its engine went away) must not be resumed later.
    if (suspended_) state_->RemoveContinuation(suspended_);
  }

  bool await_ready() const { return state_->done(); }
  template <class Promise>
    requires std::derived_from<Promise, TaskFrame>
  bool await_suspend(std::coroutine_handle<Promise> awaiting) {
    Continuation continuation{awaiting, {}, {}};
    if (!state_->AddContinuation(continuation)) return false;  // completed meanwhile: go on at once
    suspended_ = awaiting;
    return true;
  }
  auto await_resume() {
    suspended_ = {};
    return state_->Value();
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
  std::coroutine_handle<> suspended_;
};

}  // namespace detail
}  // namespace engine
