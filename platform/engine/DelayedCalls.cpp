// The pending calls of one engine, run by a system in the update stage.

#include "platform/engine/DelayedCalls.h"

#include <algorithm>
#include <vector>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

// Calls component methods by name after a delay, once or repeatedly. The free functions reach the
// engine's queue, which keeps each call with its due time, and a system in the update stage runs
// what has come due. Targets are held by id, so a call whose target is gone by then is dropped.
struct PendingCall {
  ComponentId target;
  std::string method;
  double due = 0;
  double interval = 0;
  bool repeating = false;
  std::uint64_t order = 0;
};

class CallQueue {
 public:
  // The system calls back through this, so the queue must not be copied.
  explicit CallQueue(Engine& engine) : system_(engine.AddSystem(FrameStage::Update, 0, [this] { Run(); })) {}
  CallQueue(const CallQueue&) = delete;
  CallQueue& operator=(const CallQueue&) = delete;

  void Add(Component& target, std::string_view method, double delay, double interval, bool repeating) {
    // An unknown name is refused here with an error line, and nothing is queued.
    if (!AnswersWithoutArgument(target, method)) {
      Log::Error("Calls", target.typeName() + " on " + target.name() + " has no method \"" + std::string(method) +
                              "\" to call by name");
      return;
    }
    // A negative delay counts as zero. The order number is unique to each call, so adding the same
    // method twice gives two separate calls.
    calls_.push_back({target.id(), std::string(method), Time::time() + std::max(delay, 0.0), interval, repeating, ++order_});
  }

  void Cancel(ComponentId target, std::string_view method) {
    std::erase_if(calls_, [&](const PendingCall& call) {
      return call.target == target && (method.empty() || call.method == method);
    });
  }

  bool Has(ComponentId target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const PendingCall& call) {
      return call.target == target && (method.empty() || call.method == method);
    });
  }

 private:
  void Run() {
    const double now = Time::time();
    // Works on copies because a called method may add or cancel calls and so change calls_; what
    // it adds waits for a later pass.
    std::vector<PendingCall> due;
    for (const PendingCall& call : calls_) {
      if (call.due <= now + 1e-9) due.push_back(call);
    }
    if (due.empty()) return;
    // Calls due at the same time run in the order they were added.
    std::sort(due.begin(), due.end(), [](const PendingCall& a, const PendingCall& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const PendingCall& call : due) {
      // Cancelled by an earlier call of this pass?
      auto it = std::find_if(calls_.begin(), calls_.end(), [&](const PendingCall& kept) { return kept.order == call.order; });
      if (it == calls_.end()) continue;
      Component* target = detail::ResolveComponent(call.target);
      if (!target || target->isDestroying()) {
        calls_.erase(it);
        continue;
      }
      if (call.repeating) {
        // Runs again at most next frame: this pass took only what was due when it began.
        it->due = call.due + std::max(call.interval, 0.0);
      } else {
        // Removed before the call, so the method can queue itself again and does not see itself as
        // pending.
        calls_.erase(it);
      }
      try {
        // Uses the copy, since the method may change calls_ and leave the iterator invalid.
        CallByName(*target, call.method);
      } catch (const std::exception& error) {
        // One failing method does not stop the rest, and a repeating call stays queued.
        Log::Exception("Calls", "\"" + call.method + "\" failed in " + target->typeName() + " on " + target->name() +
                                    ": " + error.what());
      }
    }
  }

  SystemHandle system_;
  std::vector<PendingCall> calls_;
  std::uint64_t order_ = 0;
};

}  // namespace

void CallLater(Component& target, std::string_view method, double delaySeconds) {
  EngineLocal<CallQueue>::Get().Add(target, method, delaySeconds, 0, false);
}

void CallRepeating(Component& target, std::string_view method, double delaySeconds, double intervalSeconds) {
  EngineLocal<CallQueue>::Get().Add(target, method, delaySeconds, intervalSeconds, true);
}

void CancelCalls(const Component& target) {
  if (CallQueue* queue = EngineLocal<CallQueue>::Find()) queue->Cancel(target.id(), {});
}

void CancelCalls(const Component& target, std::string_view method) {
  // An empty name would match every call of the target in Cancel, so here it cancels nothing.
  if (method.empty()) return;
  if (CallQueue* queue = EngineLocal<CallQueue>::Find()) queue->Cancel(target.id(), method);
}

bool HasPendingCall(const Component& target, std::string_view method) {
  CallQueue* queue = EngineLocal<CallQueue>::Find();
  return queue && queue->Has(target.id(), method);
}

}  // namespace engine
