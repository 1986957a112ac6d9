/*
 * Lets two signals settle the service's start, the shared initialization timeout and the bridge's
 * own start, and reports both through one stored result callback. Custom events pass through the
 * base class's queue and end in a warning. Revenue reports skip that queue: the format name is
 * looked up in a small table and the SDK is called directly.
 */
#include "sdk/analytics/services/admost/AdmostAnalyticsService.h"

#include <array>
#include <string>
#include <utility>

#include "platform/async/Task.h"
#include "platform/standins/admost/Admost.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/bridges/QVAdmostBridge.h"

namespace QuillmoorGames::OndrelModule::Services::Admost {

using Reason = Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Managers::TimeoutManager;
using vendor::admost::AMRSDKAdFormat;

AdmostAnalyticsService::AdmostAnalyticsService() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

void AdmostAnalyticsService::Initialize(SetResult setResult) {
  // Stored before either listener is registered, as both handlers report through it. It must hold
  // a callable, because OnBridgeInitialized calls it without a test.
  _resultCallback = std::move(setResult);
  // With no manager there is no timeout, and only the bridge can settle the start.
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    timeout_ = manager->StartListeningForTimeout(TimeoutManager::InitializationContext,
                                                 lifetime().Guard([this] { OnTimeout(); }));
  }
  AdmostBridge::QVAdmostBridge::Instance().WhenInitialized(lifetime().Guard([this] {
    // The queued sends run where the state changes: always on the main thread.
    if (engine::Tasks::IsMainThread()) return OnBridgeInitialized();
    Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue(lifetime().Guard([this] { OnBridgeInitialized(); }));
  }));
}

void AdmostAnalyticsService::OnTimeout() {
  Logger().Info("Initialized with failure. Reason: Timeout");
  // Set before the callback runs, so whoever reads the reason on the result finds Timeout.
  SetFailureReason(Reason::Timeout);
  if (_resultCallback) _resultCallback(InitializationResult::FailedToInitialize);
}

void AdmostAnalyticsService::OnBridgeInitialized() {
  // Dropped first, so a later timeout can't turn Initialized back into a failure. If the timeout
  // came first, the callback now gets a second result: FailedToInitialize, then Initialized.
  timeout_.Disconnect();
  _resultCallback(InitializationResult::Initialized);
}

void AdmostAnalyticsService::SendCustom(std::string_view, const EventParameters*) {
  WhenInitialized([this] { Logger().Warn("Sending custom events is not available"); }, "SendCustom");
}

bool AdmostAnalyticsService::TryConvertFormat(std::string_view adFormat, int& format) {
  static constexpr std::array<std::pair<std::string_view, AMRSDKAdFormat>, 6> kFormats = {{
      {"BANNER", AMRSDKAdFormat::BANNER},
      {"INTER", AMRSDKAdFormat::INTER},
      {"REWARDED", AMRSDKAdFormat::REWARDED},
      {"MREC", AMRSDKAdFormat::BANNER},
      {"APPOPEN", AMRSDKAdFormat::APPOPEN},
      {"LEADER", AMRSDKAdFormat::LEADER},
  }};
  for (const auto& [name, value] : kFormats) {
    if (name == adFormat) {
      // Written only on a match; on false the caller's value stays as it was.
      format = static_cast<int>(value);
      return true;
    }
  }
  return false;
}

void AdmostAnalyticsService::TrackAdmobRevenue(std::string_view adFormat, double revenue, std::string_view placementId,
                                               std::string_view adUnitId) {
  // This starting 0 is also INTER's number, so only the return value tells a match from a miss.
  int format = 0;
  if (!TryConvertFormat(adFormat, format)) {
    Utilities::Extensions::Error(*this, std::invalid_argument(std::string(adFormat) +
                                                              " is not recognized. Failed to send admob mediation revenue."));
    return;
  }
  vendor::admost::AMRSDK::trackAdmobMediationRevenue(static_cast<AMRSDKAdFormat>(format), revenue,
                                                     std::string(placementId), std::string(adUnitId));
}

}  // namespace QuillmoorGames::OndrelModule::Services::Admost
