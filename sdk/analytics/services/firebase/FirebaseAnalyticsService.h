#pragma once
// FirebaseAnalyticsService: the analytics hub's backend for Firebase analytics. It starts once the
// Firebase bridge has, sets the Firebase user id to the attribution id, records where the app was
// installed from as two user properties, keeps Firebase's collection switch and consent types in
// step with the consent module, and sends custom events and the standard events.
//
//   Ondrel::Service<IFirebaseAnalyticsService>()->SendLevelStart("level12");
//
// Start (Initialize(setResult)): Debug "Firebase ready: False"; while the bridge is not ready the
// shared 10 s "InitializationContext" timeout runs (FailedToInitialize with Timeout; a later bridge
// start still ends Initialized). A bridge that fails: ThirdParty. Then the attribution id (set at a
// later frame), the install source (a failed lookup is an Error line, the start goes on), the
// consent mapping, Initialized, and the mapping again at every consent update. Anything else that
// throws there: Fatal "Error occurred while initializing firebase", ThirdParty.
//
// Sends are tried at once. One that throws is Warned ("SendLevelStartInternal produced an
// exception, sending WhenInitialized") and tried once more when the service is Initialized (at
// once when it already is); a second failure is an Error line, never the caller's exception.
// Event names, user ids and user properties over Firebase's limits are refused with an Error line
// and a crash report; parameters pass detail/EventParameterCheck.h. The typed events add their
// fixed parameters to a copy of the caller's. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::OndrelModule::Services::Firebase {

class FirebaseAnalyticsService final : public AnalyticsService<FirebaseAnalyticsService>,
                                       public IFirebaseAnalyticsService {
 public:
  static constexpr std::string_view kLoggerName = "Ondrel-Firebase";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  // The consent-platform template id of Firebase analytics, and Google's IAB TCF vendor id.
  static constexpr std::string_view kTemplateId = "diWdt4yLB";
  static constexpr int kGoogleVendorId = 755;

  using AnalyticsService::Initialize;

  FirebaseAnalyticsService();

  Utilities::ILog& Logger() override { return *logger_; }

  void SetUserId(std::string_view userId) override;
  void SetUserProperty(std::string_view property, std::string_view value) override;
  void SendAppOpen(const EventParameters* extraParameters) override;
  void SendAdImpression(double revenue, std::string_view networkName, std::string_view adUnitId,
                        std::string_view adFormat, std::string_view sdkSource, std::string_view currency,
                        const EventParameters* extraParameters) override;
  void SendCustomInAppPurchase(std::string_view eventName, std::string_view productId, std::string_view currencyCode,
                               float price, const EventParameters* extraParameters) override;
  void SendEarnVirtualCurrency(std::string_view currency, std::int64_t amount,
                               const EventParameters* extraParameters) override;
  void SendEarnVirtualCurrency(std::string_view currency, double amount, const EventParameters* extraParameters) override;
  void SendLevelStart(std::string_view levelName, const EventParameters* extraParameters) override;
  void SendLevelEnd(std::string_view levelName, bool success, const EventParameters* extraParameters) override;
  void SendLevelUp(std::int64_t level, const EventParameters* extraParameters) override;
  void SendLevelUp(std::int64_t level, std::string_view character, const EventParameters* extraParameters) override;
  void SendScreenView(std::string_view screenClass, std::string_view screenName,
                      const EventParameters* extraParameters) override;
  void SendSpendVirtualCurrency(std::string_view currency, std::string_view itemName, std::int64_t amount,
                                const EventParameters* extraParameters) override;
  void SendSpendVirtualCurrency(std::string_view currency, std::string_view itemName, double amount,
                                const EventParameters* extraParameters) override;
  void SendTutorialBegin(const EventParameters* extraParameters) override;
  void SendTutorialEnd(const EventParameters* extraParameters) override;
  engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override;
  void SendCustom(std::string_view eventName, const EventParameters* parameters) override;

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void InitializeInternal();
  void ApplyInstallSource();
  void ApplyConsent();

  // Tries `work` now; when it throws, Warn `warning` and once more when Initialized (deferred
  // under `operation`), where a second failure is an Error line.
  void Send(const std::string& operation, std::string warning, std::function<void()> work);
  // A standard event: the caller's parameters copied, `fixed` added (replacing same names),
  // checked and logged. `bareWithoutExtra`: no parameters given means an event without any.
  void SendStandard(const std::string& operation, std::string eventName, const EventParameters* extraParameters,
                    EventParameters fixed, bool bareWithoutExtra = false);
  // Checks, logs the event, writes the Debug summary and the Warn line of the problems.
  void LogEvent(const std::string& sender, const std::string& reportedName, const std::string& firebaseName,
                const EventParameters& parameters);

  std::shared_ptr<Utilities::Logger> logger_;
  SetResult _resultCallback;
  engine::ScopedConnection consentUpdated_;
  engine::Lifetime lifetime_;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Firebase
