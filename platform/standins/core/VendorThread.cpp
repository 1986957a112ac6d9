// Vendor threads and the per-engine list of them that tests wait on.

#include "platform/standins/core/VendorThread.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace vendor {
namespace detail {

// Runs queued jobs one at a time on a thread of their own and lets a caller block until the queues
// are empty. Deliver first goes to the main thread, where the delay is counted, then either runs
// the callback there or hands it to Post, which queues it for the loop in Work. A VendorThread
// enters the engine's list when constructed and leaves it when destroyed; WaitForCallbacks walks
// that list.
class VendorThreads {
 public:
  void Add(VendorThread* thread) {
    std::lock_guard lock(mutex_);
    threads_.push_back(thread);
  }
  void Remove(VendorThread* thread) {
    std::lock_guard lock(mutex_);
    std::erase(threads_, thread);
  }
  // A copy, so the caller can wait on the threads without holding the list's mutex.
  std::vector<VendorThread*> All() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::vector<VendorThread*> threads_;
};

}  // namespace detail

VendorThread::VendorThread(VendorName vendor)
    : vendor_(vendor),
      main_(engine::MainThread::Current()),
      registry_(&engine::EngineLocal<detail::VendorThreads>::Get()),
      thread_([this] { Work(); }) {
  registry_->Add(this);
}

VendorThread::~VendorThread() {
  registry_->Remove(this);  // the list is made before this thread, so it is still there
  // Declared outside the locked block so that the dropped jobs, and whatever they captured, are
  // destroyed after the mutex is released and the thread joined.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
    workAdded_.notify_all();
  }
  thread_.join();
  idle_.notify_all();
}

void VendorThread::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  jobs_.push_back(std::move(work));
  workAdded_.notify_one();
}

void VendorThread::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  // The queue alone is not enough: a job is popped before it runs, so running_ covers the one in
  // progress. A job must not call this on its own thread, since running_ stays true until it
  // returns.
  idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !running_); });
}

void VendorThread::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workAdded_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    // Unlocked while the job runs, because a job may itself call Post, which takes this mutex.
    lock.unlock();
    try {
      job();
    } catch (...) {
      engine::Log::Exception(vendor_.tag, "A callback on the vendor thread failed: " +
                                              engine::DescribeException(std::current_exception()));
    }
    // Releases the job's captures before the thread counts as idle, so they are gone when a waiter
    // wakes.
    job = nullptr;
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void VendorThread::Deliver(const Operation& operation, std::string answer, std::function<void()> callback) {
  const bool onMain = operation.delivery == Delivery::MainThread;
  auto deliver = [this, onMain, answer = std::move(answer), callback = std::move(callback)] {
    if (onMain) {
      LogAnswer(vendor_, answer + " on the main thread");
      callback();
      return;
    }
    Post([this, answer, callback] {
      LogAnswer(vendor_, answer + " on the " + std::string(vendor_.tag) + " thread");
      callback();
    });
  };
  // The delay runs on the engine's real-time clock, which only the main thread reads.
  auto wait = [deliver = std::move(deliver), delay = operation.delaySeconds]() mutable {
    engine::Delay(delay).ContinueWith([deliver = std::move(deliver)](const engine::Task<void>&) { deliver(); });
  };
  if (main_.IsCurrent()) wait();
  else main_.Post(std::move(wait));
}

void WaitForCallbacks() {
  auto* threads = engine::EngineLocal<detail::VendorThreads>::Find();
  if (!threads) return;
  for (VendorThread* thread : threads->All()) thread->WaitUntilIdle();
}

void Settle(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    // The frame comes first because it is what queues the answers that are then waited for. An
    // answer that asks another vendor needs a further round.
    engine::Engine::Get().RunFrame(0.0);
    WaitForCallbacks();
  }
}

}  // namespace vendor
