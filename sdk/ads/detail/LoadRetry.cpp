/*
 * Turns a failed ad load into one delayed reload: the controller's attempt count is raised, the
 * wait is worked out from it, and a coroutine calls the load back unless the owner has ended.
 */
#include "sdk/ads/detail/LoadRetry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/async/Task.h"
#include "sdk/ads/detail/ServiceAds.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"

namespace QuillmoorGames::TolvaneModule::detail {

namespace {

using Toskel::Managers::CoroutineManager;
using Toskel::Managers::InternetConnectionManager;

// The parameters are taken by value because the coroutine outlives the call that starts it. `load`
// may capture the owner, so `gone` must be checked after the wait and before the call.
engine::Task<void> RetryAfterBackOff(double seconds, engine::CancellationToken host, engine::CancellationToken gone,
                                     std::function<void()> load) {
  engine::Task<void> wait = engine::Delay(seconds, host);
  co_await wait;
  if (gone.isCancellationRequested()) co_return;
  load();
}

}  // namespace

double RetryDelaySeconds(int retryAttempt) {
  // Single precision, as the back-off was always worked out.
  return static_cast<double>(std::pow(2.0f, static_cast<float>(std::min(retryAttempt, 6))));
}

void StartLoadRetry(IAdLoadRetryHandler& controller, std::string name, const engine::Lifetime& owner,
                    std::function<void()> load) {
  if (InternetConnectionManager::NetworkReachability() == os::NetworkReachability::NotReachable) return;
  controller.SetRetryAttempt(controller.RetryAttempt() + 1);
  // Read after the increment, so the first failure after a reset to 0 waits 2 seconds, not 1.
  const double seconds = RetryDelaySeconds(controller.RetryAttempt());
  AdsLog().DebugFormat("Retrying to load {0} in {1} seconds", name, static_cast<int>(seconds));
  CoroutineManager* host = CoroutineManager::Instance();
  if (!host) return;
  RetryAfterBackOff(seconds, host->destroyCancellationToken(), owner.token(), std::move(load));
}

}  // namespace QuillmoorGames::TolvaneModule::detail
