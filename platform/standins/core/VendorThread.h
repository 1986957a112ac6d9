#pragma once
// The thread on which a vendor stand-in delivers its answers, as the real SDK calls back from
// threads of its own. Each stand-in keeps one per engine; it is joined when the stand-in goes
// (answers not yet delivered are dropped).
//
//   thread.Deliver(operation, "AMRSDK.startWithConfig(true, \"\")", [callback] { callback(true, ""); });
//
// Deliver may be called from any thread. The answer waits the operation's delay in real time on
// the engine's clock (so tests step frames), then runs on the vendor thread or, for "main", in the
// main thread's task drain; it is logged as an answer first. Asked from another thread, the delay
// starts when the main thread takes the call up, in its next task drain. An answer that throws on the vendor
// thread is logged (Exception) and the thread goes on.
//
// Tests: after RunFrame has passed the delay, WaitForCallbacks() returns once every vendor thread
// of the engine is idle; Settle() runs frames of no time until zero-delay answers have arrived.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/async/Task.h"
#include "platform/standins/core/Behaviour.h"

namespace vendor {

namespace detail {
class VendorThreads;
}

class VendorThread {
 public:
  // Made on the main thread of the current engine.
  explicit VendorThread(VendorName vendor);
  VendorThread(const VendorThread&) = delete;
  VendorThread& operator=(const VendorThread&) = delete;
  ~VendorThread();

  void Deliver(const Operation& operation, std::string answer, std::function<void()> callback);
  // A task answered as `operation` says: `produce` runs as the answer, on the chosen thread, and
  // its result completes the task (what it throws faults the task). Made on the main thread.
  template <class T>
  engine::Task<T> AnswerTask(const Operation& operation, std::string answer, std::function<T()> produce);
  // Runs `work` on the vendor thread (any thread may call).
  void Post(std::function<void()> work);
  bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
  void WaitUntilIdle();
  const engine::MainThread& mainThread() const { return main_; }

 private:
  void Work();

  VendorName vendor_;
  engine::MainThread main_;
  detail::VendorThreads* registry_;
  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once the rest is set up
};

template <class T>
engine::Task<T> VendorThread::AnswerTask(const Operation& operation, std::string answer, std::function<T()> produce) {
  engine::TaskCompletionSource<T> source;
  Deliver(operation, std::move(answer), [source, produce = std::move(produce)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        produce();
        source.SetResult();
      } else {
        source.SetResult(produce());
      }
    } catch (...) {
      source.SetException(std::current_exception());
    }
  });
  return source.task();
}

// Blocks until every vendor thread of the current engine is idle.
void WaitForCallbacks();
// Frames of no time with WaitForCallbacks between them, `rounds` times: long enough for answers
// without delay, and for an answer that calls another vendor.
void Settle(int rounds = 4);

}  // namespace vendor
