// Load-time hooks, run by phase in order.

#include "platform/engine/LoadHooks.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace engine {
namespace {
// A function-local static is built on first use, whatever the order of static initialisation.
std::vector<LoadHook>& Hooks() {
  static std::vector<LoadHook> hooks;
  return hooks;
}
}  // namespace

void LoadHooks::Register(LoadHook hook) { Hooks().push_back(std::move(hook)); }

std::vector<LoadHook> LoadHooks::InPhase(LoadPhase phase) {
  std::vector<LoadHook> result;
  for (const LoadHook& hook : Hooks()) {
    if (hook.phase == phase) result.push_back(hook);
  }
  // The sort must be stable, as equal orders keep their registration sequence: orders 0, -1, 0 run
  // as second, first, third.
  std::stable_sort(result.begin(), result.end(), [](const LoadHook& a, const LoadHook& b) { return a.order < b.order; });
  return result;
}

void LoadHooks::Run(LoadPhase phase) {
  // InPhase returns a copy, so a hook may register more hooks without upsetting this loop.
  for (const LoadHook& hook : InPhase(phase)) {
    try {
      hook.function();
    } catch (const std::exception& error) {
      Log::Exception("LoadHooks", hook.name + ": " + error.what());
    }
  }
}

}  // namespace engine
