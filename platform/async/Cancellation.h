#pragma once
// Cancellation: a source that says "stop" and the tokens handed to work that should listen.
//
//   engine::CancellationTokenSource stop;
//   engine::Task<void> wait = engine::Delay(5.0, stop.token());
//   stop.Cancel();                        // `wait` ends canceled; its awaiter gets OperationCanceled
//
// Sources and tokens are cheap shared handles, safe to use from any thread. A callback registered
// on a token runs once, on the thread that cancels (at once, inside Register, when the token is
// canceled already); callbacks run in the order they were registered, and one that throws is
// logged without stopping the others. Disposing a registration (or letting it go out of scope)
// keeps its callback from running; when the callback is running on another thread right then,
// Dispose waits for it to end, so a callback never outlives the registration that owns it.
// A default token can never be canceled.

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace engine {

// What an awaiter of a canceled task receives, and what work throws to end as canceled.
class OperationCanceled : public std::exception {
 public:
  OperationCanceled() = default;
  explicit OperationCanceled(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_ = "The operation was canceled.";
};

namespace detail {
struct CancellationState;
}

// Keeps a callback registered on a token; unregisters it when disposed or destroyed. Move-only.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  void Dispose();

 private:
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;  // never canceled
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

  bool isCancellationRequested() const;
  bool canBeCanceled() const { return state_ != nullptr; }
  // Throws OperationCanceled once cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` when the token is canceled; at once, here, when it already is (the
  // registration is then empty). A token that can never be canceled keeps nothing.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // A source that is also canceled as soon as any of `tokens` is.
  static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> tokens);

  CancellationToken token() const { return CancellationToken(state_); }
  bool isCancellationRequested() const;
  // Cancels once; later calls do nothing. Runs the registered callbacks on this thread.
  void Cancel();
  // Cancels after `seconds` of real time (main thread; needs a running Engine). 0 or less: now.
  void CancelAfter(double seconds);

 private:
  explicit CancellationTokenSource(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
