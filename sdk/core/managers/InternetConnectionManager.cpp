/*
 * Polls the device in an endless routine and funnels each reading through the setter, which drops
 * repeats. The kept value and its event are class state, so reads and writes work on them
 * directly; the instance hosts the routine and names the log line.
 */
#include "sdk/core/managers/InternetConnectionManager.h"

#include <optional>
#include <string>

#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel::Managers {
namespace {

struct Reachability {
  std::optional<os::NetworkReachability> kept;
  InternetConnectionManager::ReachabilityEvent changed;
};

Reachability& State() { return ClassState<Reachability>::Get(); }

}  // namespace

os::NetworkReachability InternetConnectionManager::NetworkReachability() {
  Reachability& state = State();
  if (!state.kept) state.kept = os::Network::reachability();
  return *state.kept;
}

void InternetConnectionManager::SetNetworkReachability(os::NetworkReachability reachability) {
  Reachability& state = State();
  // An empty optional equals no value, so the first write passes even for NotReachable; writing
  // the same value again then stops here.
  if (state.kept == reachability) return;
  // Stored before the event goes out, so a listener that calls NetworkReachability() gets the new
  // value.
  state.kept = reachability;
  state.changed.Emit(reachability);
  if (InternetConnectionManager* manager = Instance()) {
    QuillmoorGames::Utilities::Extensions::DebugFormat(*manager, "Internet Reachability changed to: {0}",
                                                       std::string(os::ToString(reachability)));
  }
}

engine::Sink<void(os::NetworkReachability)> InternetConnectionManager::NetworkReachabilityChanged() {
  return State().changed;
}

void InternetConnectionManager::Inject() { Instance(); }

void InternetConnectionManager::OnCreate() {
  // The handle guards against a second poll loop on the same instance.
  if (!internetRoutine_) internetRoutine_ = StartRoutine(Poll());
}

engine::Routine InternetConnectionManager::Poll() {
  for (;;) {
    SetNetworkReachability(os::Network::reachability());
    co_await engine::WaitRealSeconds(kPollSeconds);
  }
}

}  // namespace QuillmoorGames::Toskel::Managers
