#pragma once
// Routines: C++20 coroutines that run across frames on a host component.
//
//   engine::Routine Blink(engine::SceneObject light) {
//     for (;;) {
//       light.SetActive(!light.activeSelf());
//       co_await engine::WaitGameSeconds(0.5f);          // game time: stops while paused
//     }
//   }
//   RoutineHandle blink = host->StartRoutine(Blink(lamp));
//
// Waits:
//   NextFrame()                   the next frame, after its OnUpdate
//   WaitGameSeconds(s)             s seconds of scaled (game) time; never ends while the time scale is 0
//   WaitRealSeconds(s)     s seconds of real time, whatever the time scale
//   WaitUntilTrue(f) / WaitWhileTrue(f)   checked once per frame, after OnUpdate
//   EndOfFrame()                  after OnAfterUpdate of this frame
//   NextFixedStep()               after the next fixed step's OnFixedStep
//   co_await handle               until that routine has ended
//   co_await Other()              runs a nested routine to its end on the same host
// A routine ends when its body returns, when it is stopped, when its host is destroyed or its
// host's object is deactivated; an exception that escapes it is logged and ends it.
//
// Compiler note (g++ 12): a temporary with a destructor inside a co_await expression is destroyed
// twice when the routine is stopped while suspended on it. Build such a wait in a local first:
//   auto untilLoaded = engine::WaitUntilTrue([state] { return state->loaded; });  // captures a shared_ptr
//   co_await untilLoaded;
// Captures without destructors (references, raw pointers, numbers) are fine inline.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/base/Handle.h"

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Condition, EndOfFrame, FixedStep, Routine };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;                  // deadline on the clock the kind names
  unsigned long long frame = 0;      // frame in which the wait began
  unsigned long long fixedStep = 0;  // fixed step count when the wait began
  std::function<bool()> condition;   // true: go on
  RoutineId routine;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

  // `co_await Nested()` inside a routine: runs it on the same host until it ends.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle waiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// A started routine. Reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(RoutineId id) : id_(id) {}
  RoutineId id() const { return id_; }
  bool running() const;
  explicit operator bool() const { return running(); }

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}

 private:
  RoutineId id_;
};

namespace detail {
// Fills in the wait of the routine being resumed. Defined in Engine.cpp.
void BeginWait(Routine::Handle handle, WaitKind kind, double seconds, std::function<bool()> condition = {},
               RoutineId routine = {});
// Starts `nested` on the host of `waiting`, which then waits for it.
void StartNested(Routine::Handle waiting, Routine nested);
}  // namespace detail

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { detail::BeginWait(handle, kind, seconds, std::move(condition)); }
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter WaitGameSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
inline WaitAwaiter WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter WaitUntilTrue(std::function<bool()> condition) { return {WaitKind::Condition, 0, std::move(condition)}; }
inline WaitAwaiter WaitWhileTrue(std::function<bool()> condition) {
  return {WaitKind::Condition, 0, [condition = std::move(condition)] { return !condition(); }};
}
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }

inline void Routine::await_suspend(Handle waiting) { detail::StartNested(waiting, std::move(*this)); }
inline void RoutineHandle::await_suspend(Routine::Handle waiting) const {
  detail::BeginWait(waiting, WaitKind::Routine, 0, {}, id_);
}

}  // namespace engine
