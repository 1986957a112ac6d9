#pragma once
// Adjust stand-in: the attribution SDK. Behaviour file "Vendor/adjust.json"
// (platform/standins/core/Behaviour.h):
//   { "adid": "0f8fad5bd9cb469fa16570867728950e",          // null or missing: the SDK has none
//     "getAdid": { "delaySeconds": 0.2, "thread": "vendor" },
//     "attribution": { "trackerName": "Organic", "trackerToken": "abc123", "network": "Organic" },
//     "getAttribution": { "delaySeconds": 0.5 },            // "fail": no answer ever; "throw": the call throws
//     "session": { "result": "succeed" },                   // the session callback after InitSdk
//     "trackEvent": { "result": "succeed" } }               // the event callback after each TrackEvent
// "fail" answers GetAdid with no id; "throw" makes a call throw VendorError.
//
//   adjust::Adjust::GetAdid([](std::optional<std::string> adid) { if (adid) Use(*adid); });
//   adjust::Adjust::InitSdk(config);
//   adjust::Adjust::TrackEvent(adjust::AdjustEvent("abc123"));
//
// GetAdid calls back from the Adjust thread (or the main thread, as scripted), also when asked
// from another vendor's thread. The callbacks of a started SDK (session, event, deferred deep link,
// attribution changed) and GetAttribution's answer come on the main thread, in the main thread's
// task drain, as the real SDK queues them. Everything tracked is kept for the engine's lifetime
// (for tests) and logged, with its fields, under the tag "Adjust". One Adjust per engine.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vendor::adjust {

enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };
enum class AdjustEnvironment { Sandbox = 0, Production = 1 };

struct AdjustAttribution {
  std::optional<std::string> trackerToken;
  std::optional<std::string> trackerName;
  std::optional<std::string> network;
  std::optional<std::string> campaign;
  std::optional<std::string> adgroup;
  std::optional<std::string> creative;
  std::optional<std::string> clickLabel;
  std::optional<std::string> costType;
  std::optional<double> costAmount;
  std::optional<std::string> costCurrency;
  std::optional<std::string> fbInstallReferrer;
  friend bool operator==(const AdjustAttribution&, const AdjustAttribution&) = default;
};

struct AdjustSessionSuccess {
  std::optional<std::string> Message, Timestamp, Adid;
  std::optional<std::string> JsonResponse;
};
struct AdjustSessionFailure {
  std::optional<std::string> Message, Timestamp, Adid;
  bool WillRetry = false;
  std::optional<std::string> JsonResponse;
};
struct AdjustEventSuccess {
  std::optional<std::string> Message, Timestamp, Adid, EventToken, CallbackId;
  std::optional<std::string> JsonResponse;
};
struct AdjustEventFailure {
  std::optional<std::string> Message, Timestamp, Adid, EventToken, CallbackId;
  bool WillRetry = false;
  std::optional<std::string> JsonResponse;
};

class AdjustConfig {
 public:
  AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel)
      : AppToken(std::move(appToken)), Environment(environment), AllowSuppressLogLevel(allowSuppressLogLevel) {}

  std::string AppToken;
  AdjustEnvironment Environment;
  bool AllowSuppressLogLevel;
  AdjustLogLevel LogLevel = AdjustLogLevel::Info;
  bool IsSendingInBackgroundEnabled = false;
  bool IsDeferredDeeplinkOpeningEnabled = true;
  std::string DefaultTracker;
  bool IsCostDataInAttributionEnabled = false;
  bool IsPreinstallTrackingEnabled = false;
  std::string PreinstallFilePath;
  bool IsAdServicesEnabled = true;
  bool IsIdfaReadingEnabled = true;
  bool IsCoppaComplianceEnabled = false;
  bool IsPlayStoreKidsComplianceEnabled = false;
  bool IsLinkMeEnabled = false;
  bool IsSkanAttributionEnabled = true;
  std::string FbAppId;

  std::function<void(const AdjustEventSuccess&)> EventSuccessDelegate;
  std::function<void(const AdjustEventFailure&)> EventFailureDelegate;
  std::function<void(const AdjustSessionSuccess&)> SessionSuccessDelegate;
  std::function<void(const AdjustSessionFailure&)> SessionFailureDelegate;
  std::function<void(const std::string& deeplink)> DeferredDeeplinkDelegate;
  std::function<void(const AdjustAttribution&)> AttributionChangedDelegate;
};

class AdjustEvent {
 public:
  explicit AdjustEvent(std::string eventToken) : EventToken(std::move(eventToken)) {}
  void AddCallbackParameter(std::string key, std::string value) {
    CallbackParameters.emplace_back(std::move(key), std::move(value));
  }
  void SetRevenue(double amount, std::string currency) {
    Revenue = amount;
    Currency = std::move(currency);
  }

  std::string EventToken;
  std::vector<std::pair<std::string, std::string>> CallbackParameters;
  std::optional<double> Revenue;
  std::string Currency;
  std::string ProductId;
  std::string TransactionId;
  std::string PurchaseToken;
};

class AdjustAdRevenue {
 public:
  explicit AdjustAdRevenue(std::string source) : Source(std::move(source)) {}
  void SetRevenue(double amount, std::string currency) {
    Revenue = amount;
    Currency = std::move(currency);
  }

  std::string Source;
  std::optional<double> Revenue;
  std::string Currency;
  std::string AdRevenueNetwork;
  std::string AdRevenueUnit;
  std::string AdRevenuePlacement;
};

class AdjustThirdPartySharing {
 public:
  explicit AdjustThirdPartySharing(std::optional<bool> isEnabled) : IsEnabled(isEnabled) {}
  void AddGranularOption(std::string partnerName, std::string key, std::string value) {
    GranularOptions[partnerName].emplace_back(std::move(key), std::move(value));
  }
  void AddPartnerSharingSetting(std::string partnerName, std::string key, bool value) {
    PartnerSharingSettings[partnerName].emplace_back(std::move(key), value);
  }

  std::optional<bool> IsEnabled;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> GranularOptions;
  std::map<std::string, std::vector<std::pair<std::string, bool>>> PartnerSharingSettings;
};

class AdjustDeeplink {
 public:
  explicit AdjustDeeplink(std::string deeplink) : Deeplink(std::move(deeplink)) {}
  std::string Deeplink;
};

class Adjust {
 public:
  using AdidCallback = std::function<void(std::optional<std::string> adid)>;
  static void GetAdid(AdidCallback callback);

  static void InitSdk(AdjustConfig config);
  static void ProcessDeeplink(const AdjustDeeplink& deeplink);
  static void TrackMeasurementConsent(bool measurementConsent);
  static void TrackThirdPartySharing(const AdjustThirdPartySharing& thirdPartySharing);
  static void TrackEvent(const AdjustEvent& adjustEvent);
  static void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
  // The attribution, once the SDK has one (on the main thread).
  static void GetAttribution(std::function<void(const AdjustAttribution&)> callback);
  static void SetPushToken(const std::string& pushToken);
  static void SwitchToOfflineMode();
  static void SwitchBackToOnlineMode();

  // What the SDK was told, for tests.
  static std::optional<AdjustConfig> startedConfig();
  static std::vector<std::string> processedDeeplinks();
  static std::vector<bool> measurementConsents();
  static std::vector<AdjustThirdPartySharing> thirdPartySharings();
  static std::vector<AdjustEvent> trackedEvents();
  static std::vector<AdjustAdRevenue> trackedAdRevenues();
  static std::optional<std::string> pushToken();
  static bool offline();
  // The SDK's side of a change: a new attribution, handed to the started SDK's change callback on
  // the main thread (tests, tools).
  static void ChangeAttribution(const AdjustAttribution& attribution);
  // A deferred deep link arriving at the started SDK (tests, tools).
  static void ReceiveDeferredDeeplink(const std::string& deeplink);
};

// The activity callbacks the SDK needs on Android.
class AdjustAndroid {
 public:
  static void OnPause();
  static void OnResume();
  static int pauses();
  static int resumes();
};

}  // namespace vendor::adjust
