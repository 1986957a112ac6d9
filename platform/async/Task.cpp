// The task scheduler (one per engine): the main-thread drain, real-time timers, the list of live
// task coroutines, blocking waits and the worker pool; and the functions of Task.h over it.

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/async/Task.h"
#include "platform/async/Lockstep.h"

#include "platform/base/Log.h"

namespace engine {
namespace detail {
namespace {

constexpr const char* kTag = "Tasks";
// Real-time deadlines are compared with this slack, so that frames of 0.1 s reach a 1 s delay
// on the tenth frame despite rounding.
constexpr double kDeadlineSlack = 1e-9;

// A small pool that starts threads as work arrives. One mutex guards the queue, the thread list
// and the count of running jobs, and it is released while a job runs.
class WorkerPool {
 public:
  WorkerPool() = default;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool() { Stop(); }

  void Submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    // Has to come before the subtraction below: Stop empties threads_ while jobs may still be
    // running, and the unsigned difference would wrap.
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    // The new job is counted already. With 2 threads, 1 of them running, and 1 job queued, idle is
    // 1 and no thread is added. With 2 queued, a third thread starts if the limit allows.
    const std::size_t idle = threads_.size() - running_;
    if (idle < jobs_.size() && threads_.size() < ThreadCount()) threads_.emplace_back([this] { Work(); });
    workAdded_.notify_one();
  }

  void WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed, since a job being run is no longer in the queue.
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
  }

  // Drops the queued work and waits for the running work.
  void Stop() {
    // Outlives the lock and the joins, so dropped jobs are destroyed when no worker runs and the
    // mutex is free.
    std::deque<std::function<void()>> dropped;
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      dropped.swap(jobs_);
      threads.swap(threads_);
      workAdded_.notify_all();
    }
    // Joined without the mutex, which workers need to finish. A second Stop finds no threads and
    // returns at once.
    for (std::thread& thread : threads) thread.join();
    idle_.notify_all();
  }

 private:
  static std::size_t ThreadCount() {
    // May be 0 when the count is unknown, which the clamp turns into 2. 6 cores give 3 threads, 8
    // or more give 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores / 2, 2, 4);
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      workAdded_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Checked before taking a job, so once stopping, a worker starts nothing new.
      if (stopping_) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock as the removal, so WaitUntilIdle sees the job as either queued
      // or running.
      ++running_;
      lock.unlock();
      job();  // the job catches what its work throws
      // Frees the captures while unlocked and while the job still counts as running, so they are
      // gone once the pool reports idle.
      job = nullptr;
      lock.lock();
      --running_;
      if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t running_ = 0;
  bool stopping_ = false;
};

}  // namespace

// Ties one engine's tasks to the thread that constructs it. Other threads reach it through the
// locked queues, the worker pool and the blocking wait. Timers and coroutine frames have no lock
// and belong to the main thread.
class TaskScheduler {
 public:
  explicit TaskScheduler(std::function<double()> realSeconds)
      : realSeconds_(std::move(realSeconds)), mainThread_(std::this_thread::get_id()) {}

  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  double realSeconds() const { return realSeconds_(); }
  const CancellationToken& stopToken() const { return stopTokenValue_; }

  void Post(Continuation continuation) {
    std::unique_lock lock(queueMutex_);
    if (closed_) {
      lock.unlock();  // the continuation's captures are destroyed outside the lock
      return;
    }
    // The main thread's own posts are not held back, so work it queues still runs in the same
    // drain.
    if (holdingOffThread_ && !IsMainThread()) {
      heldOffThread_.push_back(std::move(continuation));
      return;
    }
    queue_.push_back(std::move(continuation));
  }

  // Lockstep frames: what other threads post waits for ReleaseOffThread between frames.
  void HoldOffThread(bool hold) {
    {
      std::lock_guard lock(queueMutex_);
      holdingOffThread_ = hold;
    }
    // The lock is released by now, because both calls take queueMutex_ themselves.
    if (!hold) {
      StartHeldJobs();
      ReleaseOffThread();
    }
  }
  // Posts from another thread while holding; false otherwise.
  bool PostIfHeld(std::function<void()>& work) {
    // Moves from work only when it gives true, so on false the caller still has it to handle in
    // its own way.
    std::lock_guard lock(queueMutex_);
    if (!holdingOffThread_ || closed_ || IsMainThread()) return false;
    heldOffThread_.push_back({{}, std::move(work), {}});
    return true;
  }
  void ReleaseOffThread() {
    std::lock_guard lock(queueMutex_);
    if (closed_) return;
    // Appended in the order posted, behind what the main thread has queued already.
    for (Continuation& continuation : heldOffThread_) queue_.push_back(std::move(continuation));
    heldOffThread_.clear();
  }

  void AddTimer(double deadline, std::shared_ptr<TaskState<void>> state, CancellationRegistration registration) {
    // After Shutdown the timer is dropped, and its task is never completed by it.
    if (closed_) return;
    timers_.push_back({deadline, timerSequence_++, std::move(state), std::move(registration)});
  }

  // Completes the due timers, then runs continuations until the queue is empty. What they post
  // meanwhile runs in this drain too, so one that keeps posting itself would keep the drain from
  // returning.
  void Drain() {
    if (closed_) return;
    FireTimers();
    for (;;) {
      Continuation next;
      {
        // Held only to take one entry, so the continuation can post more. closed_ is read each
        // round because a continuation may shut the engine down.
        std::lock_guard lock(queueMutex_);
        if (queue_.empty() || closed_) return;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      Run(next);
    }
  }

  // Puts the frame at the head of a doubly linked list whose links lie in the frames themselves,
  // so neither adding nor removing needs a search or an allocation.
  void Register(TaskFrame& frame) {
    frame.next = frames_;
    frame.previous = nullptr;
    if (frames_) frames_->previous = &frame;
    frames_ = &frame;
    ++frameCount_;
  }
  // Runs when a coroutine's promise goes. A frame without a predecessor is the head, so the head
  // moves on to the next.
  void Unregister(TaskFrame& frame) {
    if (frame.previous) frame.previous->next = frame.next;
    else if (frames_ == &frame) frames_ = frame.next;
    if (frame.next) frame.next->previous = frame.previous;
    frame.previous = frame.next = nullptr;
    --frameCount_;
  }
  std::size_t frameCount() const { return frameCount_; }

  // Blocking waits share one condition: every completion of this scheduler's tasks wakes them.
  void Block(const TaskStateBase& state) {
    if (IsMainThread()) StartHeldJobs();
    std::unique_lock lock(waitMutex_);
    // Counted before the condition is tested. A completion that saw no waiters and skipped the
    // wake-up had already marked its task done, which the test then finds.
    ++blockedWaiters_;
    completed_.wait(lock, [&] { return state.done() || stopped_.load(); });
    --blockedWaiters_;
    if (!state.done()) throw OperationCanceled("The engine stopped before the task completed.");
  }
  void NotifyCompleted() {
    // Spares completions the lock when nobody waits. Otherwise the empty lock below lets a waiter
    // between its test and its sleep fall asleep first, so the notification is not lost.
    if (blockedWaiters_.load() == 0) return;
    { std::lock_guard lock(waitMutex_); }
    completed_.notify_all();
  }

  // Holding, what the main thread gives the workers during a frame starts when the frame is over
  // (or when the main thread blocks on a task), so that no worker's result is there before the
  // frame that asked for it is.
  void Submit(std::function<void()> job) {
    // Only the main thread's jobs are held. One submitted by a worker goes straight to the pool.
    if (IsMainThread()) {
      std::lock_guard lock(queueMutex_);
      if (holdingOffThread_) {
        heldJobs_.push_back(std::move(job));
        return;
      }
    }
    pool_.Submit(std::move(job));
  }
  void StartHeldJobs() {
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(queueMutex_);
      // Taken out in one go, so the pool is called without queueMutex_ and the jobs keep their
      // order.
      jobs.swap(heldJobs_);
    }
    for (std::function<void()>& job : jobs) pool_.Submit(std::move(job));
  }
  void WaitForWorkers() { pool_.WaitUntilIdle(); }

  // The engine is going away: nothing runs on it again.
  void Shutdown() {
    // Collected here and destroyed later, since captures may have destructors that call back into
    // the scheduler and take its lock.
    std::deque<Continuation> dropped;
    {
      std::lock_guard lock(queueMutex_);
      closed_ = true;
      dropped.swap(queue_);
      for (Continuation& continuation : heldOffThread_) dropped.push_back(std::move(continuation));
      heldOffThread_.clear();
    }
    // Set before waiters wake, because their condition tests it. They must wake before the pool
    // stops: a worker may itself be blocked on a task, and joining it would never end.
    stopped_ = true;
    stopSource_.Cancel();
    { std::lock_guard lock(waitMutex_); }
    completed_.notify_all();
    // Work may refer to the locals of a coroutine that awaits it: stop the workers first.
    pool_.Stop();
    dropped.clear();
    heldJobs_.clear();  // never started; no worker runs now
    // Moved out of the member first, so destroying the timers does not touch a list that is being
    // cleared. Frames go last, each destroy taking the head off the list until none is left.
    std::vector<Timer> timers = std::move(timers_);
    timers.clear();
    while (frames_) frames_->handle().destroy();  // the frame's promise unregisters it
  }

 private:
  // Holds its task's state strongly, so a delay completes even if the caller kept no Task. The
  // sequence orders timers with equal deadlines by when they were added.
  struct Timer {
    double deadline;
    std::uint64_t sequence;
    std::shared_ptr<TaskState<void>> state;
    CancellationRegistration registration;
  };

  void FireTimers() {
    if (timers_.empty()) return;
    const double now = realSeconds_();
    // Keeps the pending timers in front. Those whose task is done already, by cancellation, move
    // to the back with the due ones and so leave the list. The slack matters because ten steps of
    // 0.1 add up to 0.9999999999999999, which without it would miss a deadline of 1.
    auto firstDue = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& timer) {
      return !timer.state->done() && now + kDeadlineSlack < timer.deadline;
    });
    // Moved to a list of their own before any completes, so a timer added meanwhile cannot disturb
    // the loop.
    std::vector<Timer> due(std::make_move_iterator(firstDue), std::make_move_iterator(timers_.end()));
    timers_.erase(firstDue, timers_.end());
    // By deadline, not by order of creation: after a long frame, a delay of 1 s completes before
    // an older one of 2 s.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
      return a.deadline != b.deadline ? a.deadline < b.deadline : a.sequence < b.sequence;
    });
    for (Timer& timer : due) {
      timer.registration.Dispose();  // before completing: a late cancel must find nothing to do
      timer.state->TrySetValue();
    }
  }

  static void Run(Continuation& continuation) {
    if (continuation.coroutine) {
      continuation.coroutine.resume();  // a task coroutine keeps its own failures
      return;
    }
    // A failing callback is logged here so that the drain goes on with the next continuation.
    try {
      continuation.callback();
    } catch (...) {
      Log::Exception(kTag, "A task continuation failed: " + DescribeException(std::current_exception()));
    }
  }

  std::function<double()> realSeconds_;
  const std::thread::id mainThread_;

  std::mutex queueMutex_;
  std::deque<Continuation> queue_;
  std::deque<Continuation> heldOffThread_;  // under queueMutex_
  std::vector<std::function<void()>> heldJobs_;  // under queueMutex_
  bool holdingOffThread_ = false;           // under queueMutex_
  bool closed_ = false;  // written under queueMutex_; also read on the main thread

  std::vector<Timer> timers_;  // main thread only
  std::uint64_t timerSequence_ = 0;
  TaskFrame* frames_ = nullptr;  // main thread only
  std::size_t frameCount_ = 0;

  std::mutex waitMutex_;
  std::condition_variable completed_;
  std::atomic<int> blockedWaiters_{0};
  std::atomic<bool> stopped_{false};

  CancellationTokenSource stopSource_;
  // Declared after stopSource_, since members are initialized in this order and this one reads it.
  CancellationToken stopTokenValue_ = stopSource_.token();
  // Last, so it is destroyed first and its workers are joined while the mutexes and queues above
  // still exist.
  WorkerPool pool_;
};

// ---- hooks used by Task.h ----

namespace {
// Atomic because any thread may ask for the current scheduler. While it is null there is none.
std::atomic<TaskSchedulerSource> schedulerSource{nullptr};
}  // namespace

std::shared_ptr<TaskScheduler> MakeTaskScheduler(std::function<double()> realSeconds) {
  return std::make_shared<TaskScheduler>(std::move(realSeconds));
}
void DrainTasks(TaskScheduler& scheduler) { scheduler.Drain(); }
void ShutDownTasks(TaskScheduler& scheduler) { scheduler.Shutdown(); }
void SetTaskSchedulerSource(TaskSchedulerSource source) { schedulerSource.store(source); }

std::shared_ptr<TaskScheduler> CurrentTaskScheduler() {
  TaskSchedulerSource source = schedulerSource.load();
  return source ? source() : nullptr;
}

// For callers that cannot go on without an engine. TaskMisuse throws, so what is returned is not
// null.
std::shared_ptr<TaskScheduler> RequireTaskScheduler(const char* user) {
  std::shared_ptr<TaskScheduler> scheduler = CurrentTaskScheduler();
  if (!scheduler) TaskMisuse((std::string(user) + " needs a running Engine").c_str());
  return scheduler;
}

void Post(TaskScheduler& scheduler, Continuation continuation) { scheduler.Post(std::move(continuation)); }
void NotifyCompleted(TaskScheduler& scheduler) { scheduler.NotifyCompleted(); }
void RegisterFrame(TaskScheduler& scheduler, TaskFrame& frame) { scheduler.Register(frame); }
void UnregisterFrame(TaskScheduler& scheduler, TaskFrame& frame) { scheduler.Unregister(frame); }

void BlockUntilDone(const TaskStateBase& state) {
  // Tested first, so a finished task can be waited for on the main thread too, and without an
  // engine.
  if (state.done()) return;
  TaskScheduler* scheduler = state.scheduler();
  if (!scheduler) TaskMisuse("Waiting for a task that has no engine");
  // Only the drain on this thread runs continuations and timers, so blocking it could wait
  // forever.
  if (scheduler->IsMainThread()) {
    TaskMisuse("Waiting on the main thread for an unfinished task: its completion needs the frame loop");
  }
  scheduler->Block(state);
}

}  // namespace detail

// The message can only be reached by throwing the error again and catching it. Null is handled
// first, because rethrowing a null pointer is undefined.
std::string DescribeException(const std::exception_ptr& error) {
  if (!error) return "no failure";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
}

namespace detail {

// Also tests by rethrowing, so types derived from OperationCanceled count as well.
bool IsCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Does not return: it logs, stops at the assert in debug builds, and throws where asserts are
// compiled out. Callers rely on this and have no return after it.
void TaskMisuse(const char* message) {
  Log::Error(kTag, message);
  assert(false && "engine::Task misuse; the log says which");
  throw std::logic_error(message);
}

// A failure nobody looked at would vanish with the state, so it is logged when the last holder
// lets go.
TaskStateBase::~TaskStateBase() {
  if (status_.load() == TaskStatus::Faulted && !observed_.load()) {
    Log::Exception(kTag, "Unobserved task exception: " + DescribeException(error_));
  }
}

// Moves from the continuation only when it is stored. On false the task has ended, and the caller
// still holds it to post itself.
bool TaskStateBase::AddContinuation(Continuation& continuation) {
  std::lock_guard lock(mutex_);
  if (status_.load() != TaskStatus::Running) return false;
  continuations_.push_back(std::move(continuation));
  return true;
}

// Callback entries have a null handle, so the handle passed must not be null, or it would remove
// them all.
void TaskStateBase::RemoveContinuation(std::coroutine_handle<> coroutine) {
  std::lock_guard lock(mutex_);
  std::erase_if(continuations_, [coroutine](const Continuation& entry) { return entry.coroutine == coroutine; });
}

// A task that has ended posts the callback instead of calling it here, so in both cases it runs
// from the main thread's drain and not inside this call.
void TaskStateBase::OnCompleted(std::function<void()> callback) {
  Continuation continuation{{}, std::move(callback), {}};
  if (AddContinuation(continuation)) return;
  if (!scheduler_) TaskMisuse("A task continuation needs a running Engine");
  // Keeps the state alive until the callback has run, even if every Task handle is gone.
  continuation.keepAlive = shared_from_this();
  scheduler_->Post(std::move(continuation));
}

// Posts the waiting continuations in the order they were added, then wakes blocked threads. Having
// no scheduler is fine as long as nobody waits, which lets tasks complete without an engine.
void TaskStateBase::Finish(std::vector<Continuation>& continuations) {
  if (!scheduler_) {
    if (!continuations.empty()) TaskMisuse("A task continuation needs a running Engine");
    return;
  }
  for (Continuation& continuation : continuations) {
    if (continuation.callback) continuation.keepAlive = shared_from_this();
    scheduler_->Post(std::move(continuation));
  }
  scheduler_->NotifyCompleted();
}

void SubmitWork(CancellationToken token, std::function<void(const CancellationToken&)> job) {
  std::shared_ptr<TaskScheduler> scheduler = RequireTaskScheduler("RunOnWorker");
  // Canceled by the caller's token or by the engine stopping. The parents refer to it only weakly,
  // so the job's capture keeps it alive while queued and running.
  auto stop = std::make_shared<CancellationTokenSource>(
      CancellationTokenSource::CreateLinked({std::move(token), scheduler->stopToken()}));
  scheduler->Submit([stop, job = std::move(job)] { job(stop->token()); });
}

}  // namespace detail

// ---- public functions ----

void AnyTask::OnCompleted(std::function<void()> callback) const {
  if (!state_) detail::TaskMisuse("An empty Task was used");
  state_->OnCompleted(std::move(callback));
}

// Takes the current scheduler but does not require one, so it also works before an engine exists.
Task<void> CompletedTask() {
  auto state = std::make_shared<detail::TaskState<void>>(detail::CurrentTaskScheduler());
  state->TrySetValue();
  return Task<void>(std::move(state));
}

Task<void> Delay(double seconds, CancellationToken token) {
  std::shared_ptr<detail::TaskScheduler> scheduler = detail::RequireTaskScheduler("Delay");
  if (!scheduler->IsMainThread()) detail::TaskMisuse("Delay is for the main thread");
  auto state = std::make_shared<detail::TaskState<void>>(scheduler);
  // Comes first, so a canceled token wins even over a delay of 0. Neither of the immediate
  // outcomes adds a timer.
  if (token.isCancellationRequested()) {
    state->TrySetCanceled();
  } else if (!(seconds > 0)) {
    state->TrySetValue();
  } else {
    // Weak, so a long-lived token does not hold on to the task. A cancel that comes between the
    // test above and Register runs the callback at once, and the timer added below is dropped when
    // timers are next checked.
    std::weak_ptr<detail::TaskState<void>> weak = state;
    CancellationRegistration registration = token.Register([weak] {
      if (auto canceled = weak.lock()) canceled->TrySetCanceled();
    });
    // At 12.0 s of real time a delay of 1.5 s gets the deadline 13.5, and it completes in the
    // first drain that finds it reached.
    scheduler->AddTimer(scheduler->realSeconds() + seconds, state, std::move(registration));
  }
  return Task<void>(std::move(state));
}

// The counter and outcomes have no lock: the callbacks run in the main thread's drain, so the call
// belongs there too. Any failure outranks a cancellation, and nothing is reported until the last
// part has ended.
Task<void> WhenAll(std::vector<AnyTask> tasks) {
  // Each part's outcome is recorded when it completes, so the parts need not be kept alive: a
  // part that never completes then holds only the combined task, never the other parts.
  struct Progress {
    std::shared_ptr<detail::TaskState<void>> combined;
    std::vector<std::exception_ptr> failures;  // by index, so the first in list order wins
    bool canceled = false;
    std::size_t remaining = 1;  // one for the registration pass itself
  };
  auto progress = std::make_shared<Progress>();
  progress->combined = std::make_shared<detail::TaskState<void>>(detail::RequireTaskScheduler("WhenAll"));
  progress->failures.resize(tasks.size());
  // Notes one part's outcome and, when the count reaches 0, settles the combined task. A null part
  // only lowers the count.
  auto record = [](Progress& progress, std::size_t index, detail::TaskStateBase* part) {
    if (part && part->status() == TaskStatus::Faulted) progress.failures[index] = part->TakeError();
    if (part && part->status() == TaskStatus::Canceled) progress.canceled = true;
    if (--progress.remaining > 0) return;
    for (std::exception_ptr& failure : progress.failures) {
      if (failure) {
        progress.combined->TrySetError(failure);
        return;
      }
    }
    if (progress.canceled) progress.combined->TrySetCanceled();
    else progress.combined->TrySetValue();
  };
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    const auto& part = detail::AnyTaskAccess::State(tasks[index]);
    if (!part) detail::TaskMisuse("WhenAll of an empty Task");
    // With two parts already done the count goes 1, 2, 1, 2, 1, and the last record below takes it
    // to 0. Without the extra one, the first part would settle the task alone.
    ++progress->remaining;
    if (part->done()) {
      record(*progress, index, part.get());
      continue;
    }
    std::weak_ptr<detail::TaskStateBase> weak = part;
    part->OnCompleted([progress, index, weak, record] { record(*progress, index, weak.lock().get()); });
  }
  Task<void> combined(progress->combined);
  // For an empty list this is the only record, so the combined task succeeds at once.
  record(*progress, 0, nullptr);  // ends the registration pass
  return combined;
}

// Gives the index of the first part to end, however it ended: a failed or canceled part counts,
// and its error stays with that part.
Task<std::size_t> WhenAny(std::vector<AnyTask> tasks) {
  if (tasks.empty()) detail::TaskMisuse("WhenAny of no tasks");
  auto combined = std::make_shared<detail::TaskState<std::size_t>>(detail::RequireTaskScheduler("WhenAny"));
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    const auto& part = detail::AnyTaskAccess::State(tasks[index]);
    if (!part) detail::TaskMisuse("WhenAny of an empty Task");
    // Of several finished parts the lowest index wins: running, failed, succeeded gives 1. This
    // pass registers nothing, so returning here leaves no callbacks behind.
    if (part->done()) {
      combined->TrySetValue(index);
      return Task<std::size_t>(std::move(combined));
    }
  }
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    // A part that ended since the first pass is still caught, as OnCompleted posts its callback at
    // once. The callback drained first decides.
    detail::AnyTaskAccess::State(tasks[index])->OnCompleted([combined, index] { combined->TrySetValue(index); });
  }
  return Task<std::size_t>(std::move(combined));
}

// ---- MainThread ----

MainThread MainThread::Current() {
  MainThread handle;
  // The handle shares ownership of the scheduler, so other threads can use it even after the
  // engine has shut down. Their posts are then dropped.
  handle.scheduler_ = detail::RequireTaskScheduler("MainThread");
  return handle;
}

bool MainThread::IsCurrent() const { return scheduler_ && scheduler_->IsMainThread(); }

void MainThread::Post(std::function<void()> work) const {
  // Queues even when called on the main thread. Empty work or an empty handle is ignored.
  if (scheduler_ && work) scheduler_->Post({{}, std::move(work), {}});
}

// ---- Tasks ----

bool Tasks::IsMainThread() {
  std::shared_ptr<detail::TaskScheduler> scheduler = detail::CurrentTaskScheduler();
  return scheduler && scheduler->IsMainThread();
}

namespace {
// The scheduler that holds, for threads that have no engine of their own to ask.
std::mutex holdingMutex;
// Weak, so this global does not keep a scheduler alive after its engine.
std::weak_ptr<detail::TaskScheduler> holdingScheduler;
std::atomic<bool> anyHolding{false};  // so that the common case asks nothing under a lock
}  // namespace

void lockstep::HoldOtherThreadsPosts(bool hold) {
  std::shared_ptr<detail::TaskScheduler> scheduler = detail::CurrentTaskScheduler();
  if (!scheduler) return;
  {
    std::lock_guard lock(holdingMutex);
    holdingScheduler = hold ? scheduler : std::weak_ptr<detail::TaskScheduler>();
    anyHolding.store(hold);
  }
  // Called without holdingMutex, since letting go starts jobs and moves posts.
  scheduler->HoldOffThread(hold);
}

bool lockstep::Holding() { return anyHolding.load(); }

bool lockstep::PostIfHeld(std::function<void()>& work) {
  // The common case ends here without a lock. After it, the scheduler tests its own flag again, so
  // a hold lifted in between gives false and leaves the work with the caller.
  if (!anyHolding.load()) return false;
  std::shared_ptr<detail::TaskScheduler> scheduler;
  {
    std::lock_guard lock(holdingMutex);
    scheduler = holdingScheduler.lock();
  }
  return scheduler && work && scheduler->PostIfHeld(work);
}

void lockstep::StartHeldWork() {
  if (auto scheduler = detail::CurrentTaskScheduler()) scheduler->StartHeldJobs();
}

void lockstep::ReleaseOtherThreadsPosts() {
  if (auto scheduler = detail::CurrentTaskScheduler()) scheduler->ReleaseOffThread();
}

void Tasks::WaitForWorkers() {
  if (auto scheduler = detail::CurrentTaskScheduler()) scheduler->WaitForWorkers();
}

std::size_t Tasks::suspendedCount() {
  std::shared_ptr<detail::TaskScheduler> scheduler = detail::CurrentTaskScheduler();
  // Counts the coroutine frames registered with the current engine and not yet destroyed.
  return scheduler ? scheduler->frameCount() : 0;
}

}  // namespace engine
