#pragma once
// The load retry with back-off that every ad-kind controller runs on each failed load of its
// service's ad, after raising its own FailedToLoad:
//   - offline: nothing (the ads module reloads when the network returns), RetryAttempt unchanged;
//   - else RetryAttempt + 1, Debug "Retrying to load <name> in <seconds> seconds", a wait of
//     2^min(RetryAttempt, 6) seconds (2, 4, 8, 16, 32, then 64) of real time, and `load`.
// The wait ends, and nothing loads, when CoroutineManager is destroyed (or there is none) or when
// `owner` ends. Each failure starts a retry of its own; none merges with or cancels another. The
// controller sets RetryAttempt back to 0 on a successful load.
//
//   detail::StartLoadRetry(*this, "InterstitialAd", lifetime_, [this] { Load(); });

#include <functional>
#include <string>

#include "platform/async/Lifetime.h"
#include "sdk/ads/IAdLoadRetryHandler.h"

namespace QuillmoorGames::TolvaneModule::detail {

// The wait before retry number `retryAttempt`, in seconds.
double RetryDelaySeconds(int retryAttempt);

void StartLoadRetry(IAdLoadRetryHandler& controller, std::string name, const engine::Lifetime& owner,
                    std::function<void()> load);

}  // namespace QuillmoorGames::TolvaneModule::detail
