// Cancellation sources, tokens and registrations.

#include "platform/async/Cancellation.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/async/Task.h"

namespace engine {
namespace detail {

// Shared by a source, its tokens and, weakly, its registrations. The mutex guards the fields, but
// callbacks run without it, so they may register, dispose or cancel. Ids start at 1, which leaves
// 0 free to mean no registration and no running callback.
struct CancellationState {
  std::mutex mutex;
  std::condition_variable callbackEnded;
  bool canceled = false;
  std::uint64_t nextId = 0;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  std::uint64_t running = 0;  // id of the callback being run by Cancel, 0 when none
  std::thread::id runningOn;
  std::vector<CancellationRegistration> links;  // of a linked source, on its parents' tokens
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // The callback held so far is unregistered first, which may wait for it to end on another
    // thread.
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

// Either removes the callback before it runs or, if Cancel has already taken it off the list,
// waits until it has ended. The handle is emptied first, so a second call does nothing.
void CancellationRegistration::Dispose() {
  auto state = state_.lock();
  state_.reset();
  if (!state || id_ == 0) return;
  const std::uint64_t id = std::exchange(id_, 0);
  std::unique_lock lock(state->mutex);
  auto found = std::find_if(state->callbacks.begin(), state->callbacks.end(),
                            [id](const auto& entry) { return entry.first == id; });
  if (found != state->callbacks.end()) {
    std::function<void()> dropped = std::move(found->second);
    state->callbacks.erase(found);
    lock.unlock();  // the callback's captures may have destructors that cancel something else
    return;
  }
  // Waiting on our own thread would never end: a callback that disposes its own registration.
  if (state->runningOn != std::this_thread::get_id()) {
    state->callbackEnded.wait(lock, [&] { return state->running != id; });
  }
}

bool CancellationToken::isCancellationRequested() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->canceled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (isCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  {
    // Checking and adding under one lock means a callback is either on the list before Cancel sets
    // the flag or is run below.
    std::lock_guard lock(state_->mutex);
    if (!state_->canceled) {
      const std::uint64_t id = ++state_->nextId;
      state_->callbacks.emplace_back(id, std::move(callback));
      return CancellationRegistration(state_, id);
    }
  }
  // Outside the lock, because the callback may use this same token.
  callback();
  return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource linked;
  std::vector<CancellationRegistration> links;
  for (const CancellationToken& token : tokens) {
    // Weak: a parent token must not keep the linked source alive.
    std::weak_ptr<detail::CancellationState> weak = linked.state_;
    // Called without the linked source's lock: a parent already canceled runs this at once, and
    // Cancel takes that lock.
    links.push_back(token.Register([weak] {
      if (auto state = weak.lock()) CancellationTokenSource(std::move(state)).Cancel();
    }));
  }
  std::lock_guard lock(linked.state_->mutex);
  // The state owns these registrations, so when the linked source goes, its callbacks leave the
  // parents.
  for (auto& link : links) linked.state_->links.push_back(std::move(link));
  return linked;
}

bool CancellationTokenSource::isCancellationRequested() const { return CancellationToken(state_).isCancellationRequested(); }

void CancellationTokenSource::Cancel() {
  std::unique_lock lock(state_->mutex);
  if (state_->canceled) return;
  state_->canceled = true;
  // The list is read anew each round, because a callback may dispose others. It cannot grow, since
  // Register adds nothing once canceled is set.
  while (!state_->callbacks.empty()) {
    auto [id, callback] = std::move(state_->callbacks.front());
    state_->callbacks.erase(state_->callbacks.begin());
    // Set under the same lock as the removal, so Dispose finds the callback either listed or
    // running.
    state_->running = id;
    state_->runningOn = std::this_thread::get_id();
    lock.unlock();
    try {
      callback();
    } catch (...) {
      Log::Exception("Tasks", "A cancellation callback failed: " + DescribeException(std::current_exception()));
    }
    // Destroys the captures while unlocked and before waiters wake, so nothing of the callback is
    // left when Dispose returns.
    callback = nullptr;
    lock.lock();
    state_->running = 0;
    state_->runningOn = {};
    state_->callbackEnded.notify_all();
  }
}

void CancellationTokenSource::CancelAfter(double seconds) {
  // Written this way round so that NaN also cancels now.
  if (!(seconds > 0)) {
    Cancel();
    return;
  }
  // Weak, so a pending delay does not keep the source alive. If it is gone by then, nothing
  // happens.
  std::weak_ptr<detail::CancellationState> weak = state_;
  Delay(seconds).ContinueWith([weak](const Task<void>&) {
    if (auto state = weak.lock()) CancellationTokenSource(std::move(state)).Cancel();
  });
}

}  // namespace engine
