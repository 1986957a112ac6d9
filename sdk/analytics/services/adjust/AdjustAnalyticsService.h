#pragma once
// AdjustAnalyticsService: the analytics hub's backend for the attribution SDK. It starts the SDK
// from its settings (AdjustAnalyticsServiceConfig), keeps measurement consent, Google's DMA flags
// and each partner's data sharing in step with the consent module, hands deep links to the SDK,
// sends custom, ad-revenue, eCPM and purchase events under the catalogue's attribution tokens,
// fetches the install attribution once per run for the callers waiting on it, and copies the
// attribution's tracker name and token into stored preferences and Firebase user properties.
//
//   Ondrel::Service<IAdjustAnalyticsService>()->SendCustom("level12_complete");
//   attribution->GetAttributionWhenReady([](const IAttributionInfo& info) { Use(info.trackerName()); });
//
// Start: no app token is Error "App Token is invalid.", FailedToInitialize with InvalidConfig (the
// deferred sends then wait for the rest of the run). Otherwise the SDK starts and the service
// reports Initialized at once, before consent answers or the attribution arrive; then the consent
// mapping (again at each consent update), the Firebase user properties from the stored tracker,
// and the attribution fetch. The fetch polls every 100 ms until the SDK answers, and stops when the
// app quits; a fetch that fails hands NullAttribution to every waiting caller, so none waits for
// ever. Sends go out once the service is Initialized, in the order they were made. Main thread;
// the SDK's callbacks arrive there.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Cancellation.h"
#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/async/Task.h"
#include "platform/standins/adjust/Adjust.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/services/adjust/AdjustAnalyticsServiceConfig.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::OndrelModule::Services::Adjust {

// The attribution the SDK delivered.
class AttributionInfo final : public IAttributionInfo {
 public:
  explicit AttributionInfo(vendor::adjust::AdjustAttribution attribution) : _attribution(std::move(attribution)) {}
  std::string network() const override { return _attribution.network.value_or(""); }
  std::string adgroup() const override { return _attribution.adgroup.value_or(""); }
  std::string campaign() const override { return _attribution.campaign.value_or(""); }
  std::string creative() const override { return _attribution.creative.value_or(""); }
  std::string clickLabel() const override { return _attribution.clickLabel.value_or(""); }
  std::string trackerName() const override { return _attribution.trackerName.value_or(""); }
  std::string trackerToken() const override { return _attribution.trackerToken.value_or(""); }
  std::string costType() const override { return _attribution.costType.value_or(""); }
  std::optional<double> costAmount() const override { return _attribution.costAmount; }
  std::string costCurrency() const override { return _attribution.costCurrency.value_or(""); }
  std::string fbInstallReferrer() const override { return _attribution.fbInstallReferrer.value_or(""); }

 private:
  vendor::adjust::AdjustAttribution _attribution;
};

class AdjustAnalyticsService final : public AnalyticsService<AdjustAnalyticsService>, public IAdjustAnalyticsService {
 public:
  static constexpr std::string_view kLoggerName = "Ondrel-Adjust";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  static constexpr std::string_view ADJUST_TEMPLATE_ID = "Jy6PlrM3";
  static constexpr int GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID = 755;
  // The stored preferences the attribution's tracker is copied to.
  static constexpr std::string_view kTrackerNameKey = "__trackerName__";
  static constexpr std::string_view kTrackerTokenKey = "__trackerToken__";

  using AnalyticsService::Initialize;

  AdjustAnalyticsService();

  Utilities::ILog& Logger() override { return *logger_; }
  // The settings, loaded on first use; none when the asset is missing.
  static std::shared_ptr<AdjustAnalyticsServiceConfig> ServiceConfig();

  void SendAdRevenue(double revenue, std::string_view networkName, std::string_view adUnitId, std::string_view placement,
                     std::string_view sdkSource, std::string_view currency) override;
  void SendECPMEvent(std::string_view eventName, double ecpm, std::string_view currency) override;
  void SendInAppPurchaseRevenueEvent(std::string_view eventName, double price, std::string_view currency) override;
  // Runs at once, whatever the state; an empty name is an Error on the engine log.
  void SendInAppPurchaseRevenueEvent(std::string_view eventName, std::string_view productId,
                                     std::string_view transactionId, std::string_view purchaseToken, double price,
                                     std::string_view currency) override;
  void SendInAppPurchaseRevenueEvent(std::string_view eventName, std::string_view transactionId, double price,
                                     std::string_view currency);
  // Nothing to do on this platform (deferred like the sends).
  void UpdateConversion(const Models::ConversionValue& conversionValue) override;
  void GetAttributionWhenReady(std::function<void(const IAttributionInfo&)> callback) override;
  void SetAttributionChangeCallback(AttributionChangedDelegate callback) override;
  void SendCustom(std::string_view eventName, const EventParameters* parameters) override;

  // Asks the SDK and waits, 100 ms at a time, until an attribution replaced the null record.
  engine::Task<std::shared_ptr<const IAttributionInfo>> GetAttribution();
  // The deep-link event "onDeeplink" (deferred).
  void OnDeeplink(std::string_view deeplink);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void ApplyConsent();
  void ApplyPushToken();
  void CopyStoredTrackerToFirebase();
  void OnAttributionChanged(const vendor::adjust::AdjustAttribution& attribution);
  void OnDeferredDeeplink(const std::string& deeplink);
  void PrepareAttribution();
  engine::Task<void> FetchAttribution(engine::CancellationToken stop);
  // Hands `record` to every waiting caller, in the order they asked.
  void AnswerWaiting(const IAttributionInfo& record);
  // WhenInitialized(work, operation), with what the SDK throws caught and logged at Error.
  void Defer(std::function<void()> work, std::string_view operation);
  void SendRevenueEvent(std::string_view eventName, double price, std::string_view currency,
                        std::string_view transactionId);

  std::shared_ptr<Utilities::Logger> logger_;
  // The latest attribution from the SDK; none stands for NullAttribution.
  std::shared_ptr<const IAttributionInfo> _attributionInfo;
  // The record the fetch kept for this run (the service never saves it); none while not fetched.
  std::shared_ptr<const IAttributionInfo> fetchedAttribution_;
  AttributionChangedDelegate _attributionChangedDelegate;
  std::vector<std::function<void(const IAttributionInfo&)>> _attributionCallbacks;
  bool _isAttributionInfoReady = false;
  engine::Task<void> fetch_;
  engine::CancellationTokenSource fetchStop_;
  engine::ScopedConnection deeplinks_;
  engine::ScopedConnection paused_;
  engine::ScopedConnection reachability_;
  engine::ScopedConnection consentUpdated_;
  engine::ScopedConnection quitting_;
  engine::Lifetime lifetime_;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Adjust
