/*
 * Keeps a map of named contexts, each holding a listener list and a timed-out mark. Every wait is
 * a routine that looks its context up by name when it ends and raises it. Joining goes through
 * Listen, which calls at once, reuses or adds a listener; leaving goes by id for connections or by
 * key for named callbacks. Removal also clears a flag on the shared listener object, which is how
 * a raise in progress learns to skip it.
 */
#include "sdk/core/managers/TimeoutManager.h"

#include <exception>

#include "platform/base/Log.h"

namespace QuillmoorGames::Toskel::Managers {

void TimeoutManager::CreateContext(std::string_view context, float timeoutIn) {
  auto found = contexts_.find(context);
  if (found == contexts_.end()) found = contexts_.emplace(std::string(context), TimeoutContext{}).first;
  found->second.timedOut = false;
  // Waits are independent: one of 10 seconds started at time 0 and one of 5 started at time 2
  // raise the context at 7 and at 10. The routine takes its own copy of the name.
  StartRoutine(Wait(found->first, timeoutIn));
}

engine::ScopedConnection TimeoutManager::StartListeningForTimeout(std::string_view context,
                                                                 std::function<void()> callback) {
  const std::uint64_t id = Listen(context, {}, std::move(callback));
  if (id == 0) return {};
  return engine::Connection(connections_, id);
}

void TimeoutManager::StopListeningForTimeout(std::string_view context, void (*function)()) {
  Stop(context, detail::CallbackKey::Of(nullptr, function));
}

std::uint64_t TimeoutManager::Listen(std::string_view context, detail::CallbackKey key,
                                     std::function<void()> callback) {
  auto found = contexts_.find(context);
  if (found != contexts_.end() && found->second.timedOut) {
    // Runs directly in the caller's stack, so an exception from the callback reaches the caller,
    // unlike one thrown during Raise.
    if (callback) callback();
    return 0;
  }
  if (found == contexts_.end()) {
    CreateContext(context, DefaultTimeout);
    // CreateContext returns nothing, so the new entry is looked up again before its list is used.
    found = contexts_.find(context);
  }
  if (!callback) return 0;
  ListenerList& listeners = found->second.listeners;
  // A named listener joining twice gets the id of its first entry, and the new callback is
  // discarded. Unnamed ones skip the search and are added each time.
  if (key.named) {
    for (const auto& listener : listeners) {
      if (listener->key == key) return listener->id;
    }
  }
  // Incremented before use, so the first id is 1 and 0 stays free to mean that nothing was kept.
  const std::uint64_t id = ++nextListenerId_;
  listeners.push_back(std::make_shared<Listener>(Listener{key, std::move(callback), true, id}));
  return id;
}

void TimeoutManager::Disconnect(std::uint64_t id) {
  // Ids are unique across the manager, not per context, and a connection knows no context name, so
  // every context is searched.
  for (auto& [name, timeout] : contexts_) {
    std::erase_if(timeout.listeners, [&](const std::shared_ptr<Listener>& listener) {
      if (listener->id != id) return false;
      listener->listening = false;
      return true;
    });
    // While the context calls its listeners they sit in the list being called.
    if (timeout.calling) {
      for (const auto& listener : *timeout.calling) {
        if (listener->id == id) listener->listening = false;
      }
    }
  }
}

bool TimeoutManager::IsListening(std::uint64_t id) const {
  for (const auto& [name, timeout] : contexts_) {
    for (const auto& listener : timeout.listeners) {
      if (listener->id == id) return listener->listening;
    }
  }
  return false;
}

void TimeoutManager::Stop(std::string_view context, const detail::CallbackKey& key) {
  auto found = contexts_.find(context);
  if (found == contexts_.end()) return;
  TimeoutContext& timeout = found->second;
  std::erase_if(timeout.listeners, [&](const std::shared_ptr<Listener>& listener) {
    // Unnamed listeners are passed over here; they can be removed only by id.
    if (!listener->key.named || !(listener->key == key)) return false;
    listener->listening = false;
    return true;
  });
  if (timeout.calling) {
    for (const auto& listener : *timeout.calling) {
      if (listener->key.named && listener->key == key) listener->listening = false;
    }
  }
}

bool TimeoutManager::HasTimedOut(std::string_view context) const {
  auto found = contexts_.find(context);
  return found != contexts_.end() && found->second.timedOut;
}

void TimeoutManager::ResetTimeout(std::string_view context) {
  // A listener that joins after this starts no wait, because the context is already known. It is
  // called when a wait still running ends or a later CreateContext wait does.
  if (auto found = contexts_.find(context); found != contexts_.end()) found->second.timedOut = false;
}

std::size_t TimeoutManager::ListenerCount(std::string_view context) const {
  auto found = contexts_.find(context);
  return found == contexts_.end() ? 0 : found->second.listeners.size();
}

engine::Routine TimeoutManager::Wait(std::string context, float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  if (auto found = contexts_.find(context); found != contexts_.end()) Raise(found->first, found->second);
}

void TimeoutManager::Raise(const std::string& name, TimeoutContext& context) {
  // Marked before the calls, so a listener joining this context from a callback is called at once
  // by Listen, unless the mark was cleared meanwhile.
  context.timedOut = true;
  // Only the listeners present now are called and dropped: one that joins meanwhile (after the
  // context was made anew by a listener) belongs to the new wait.
  ListenerList calling = std::exchange(context.listeners, {});
  // Points at a local list, so the previous value must be put back before returning. Saving it
  // also lets a raise of the same context nest inside a callback.
  ListenerList* outer = std::exchange(context.calling, &calling);
  for (const auto& listener : calling) {
    // If A and B are waiting and A stops B, B is still in this list but its flag is false, so it
    // is skipped.
    if (!listener->listening) continue;
    // Cleared before the call, so the listener cannot be called again from this list.
    listener->listening = false;
    // Catching here keeps the loop going and ensures the restore of the calling pointer below is
    // reached.
    try {
      listener->callback();
    } catch (const std::exception& error) {
      engine::Log::Exception("TimeoutManager", "A listener of " + name + " failed: " + error.what());
    } catch (...) {
      engine::Log::Exception("TimeoutManager", "A listener of " + name + " failed with an unknown exception");
    }
  }
  context.calling = outer;
}

}  // namespace QuillmoorGames::Toskel::Managers
