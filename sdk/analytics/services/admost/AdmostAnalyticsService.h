#pragma once
// AdmostAnalyticsService: the analytics hub's backend for the Admost SDK's analytics (logger
// "Ondrel-Admost"): it reports the revenue of ads that AdMob mediation served to Admost. Custom
// events are not available.
//
//   if (auto* admost = Ondrel::Service<IAdmostAnalyticsService>()) admost->TrackAdmobRevenue("BANNER", 0.002, "home", unit);
//
// Start: listens on the shared 10 s "InitializationContext" timeout until the Admost bridge has
// started the SDK. The timeout first: Info "Initialized with failure. Reason: Timeout",
// FailedToInitialize with Timeout; the bridge's later start still makes it Initialized. The
// bridge first: the timeout listener goes and the service is Initialized. Either way the queued
// sends then run, on the main thread.
//
// SendCustom runs through WhenInitialized ("SendCustom"): Warn "Sending custom events is not
// available", nothing sent. TrackAdmobRevenue is not queued: it converts the format (TryConvertFormat)
// and reports to the SDK whatever the service's state; an unknown format is an Error line on the
// logger "AdmostAnalyticsService" ("<format> is not recognized. Failed to send admob mediation
// revenue.") and nothing is sent. Main thread.

#include <memory>
#include <string_view>

#include "platform/base/Signal.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/services/admost/IAdmostAnalyticsService.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::OndrelModule::Services::Admost {

class AdmostAnalyticsService final : public AnalyticsService<AdmostAnalyticsService>, public IAdmostAnalyticsService {
 public:
  static constexpr std::string_view kLoggerName = "Ondrel-Admost";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};

  using AnalyticsService::Initialize;

  AdmostAnalyticsService();

  Utilities::ILog& Logger() override { return *logger_; }

  void TrackAdmobRevenue(std::string_view adFormat, double revenue, std::string_view placementId,
                         std::string_view adUnitId) override;
  void SendCustom(std::string_view eventName, const EventParameters* parameters) override;

  // The SDK's number of a format name, exact and case-sensitive: "BANNER" 4, "INTER" 0,
  // "REWARDED" 1, "MREC" 4 (reported as a banner), "APPOPEN" 3, "LEADER" 6; false otherwise.
  static bool TryConvertFormat(std::string_view adFormat, int& format);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void OnTimeout();
  void OnBridgeInitialized();

  SetResult _resultCallback;
  engine::ScopedConnection timeout_;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Admost
