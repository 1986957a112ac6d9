/*
 * Connects the analytics hub to Firebase: it starts the service, applies the user's consent and
 * turns the hub's calls into Firebase events. Start-up waits for the shared Firebase bridge, then
 * records the install source, applies consent and reports the result through the stored callback.
 * Standard events gather their parameters in SendStandard and custom ones in SendCustom; both hand
 * a repeatable piece of work to Send, which tries it at once and queues it for after
 * initialization if it throws. User id and properties bypass that path and go to Firebase directly
 * after their checks.
 */
#include "sdk/analytics/services/firebase/FirebaseAnalyticsService.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/standins/firebase/Analytics.h"
#include "platform/standins/firebase/Crashlytics.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/services/firebase/AndroidUtility.h"
#include "sdk/analytics/services/firebase/detail/EventParameterCheck.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"
#include "sdk/startup/bridges/detail/BridgeSupport.h"

namespace QuillmoorGames::OndrelModule::Services::Firebase {

using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using vendor::firebase::ConsentStatus;
using vendor::firebase::ConsentType;
using vendor::firebase::Crashlytics;
using vendor::firebase::FirebaseAnalytics;

namespace {

// These limits are inclusive: a user id of 256 passes and 257 is refused, which is why the
// messages print the limit plus one after "less than". Lengths come from size(), so they count
// bytes, and a UTF-8 character outside ASCII uses up more than one.
constexpr std::size_t kMaxUserIdLength = 256;
constexpr std::size_t kMaxPropertyNameLength = 24;
constexpr std::size_t kMaxPropertyValueLength = 36;

// Google's purposes for the four consent types.
const std::vector<int> kAdStoragePurposes{1};
const std::vector<int> kAdUserDataPurposes{1, 7};
const std::vector<int> kAdPersonalizationPurposes{3, 4};
const std::vector<int> kAnalyticsStoragePurposes{9, 10};

// An argument that is missing, as the crash reporter is told.
class ArgumentNullException : public std::invalid_argument {
 public:
  // Used for blank arguments too, not just missing ones. For "userId" the text reads: Value cannot
  // be null. (Parameter 'userId').
  explicit ArgumentNullException(const std::string& parameter)
      : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')") {}
};

// The exception is built just to be recorded and is not thrown, so the calling method carries on
// to its own return.
void ReportArgument(const std::string& message) { Crashlytics::LogException(std::invalid_argument(message)); }

// Consent has to be an explicit Yes; whatever else UserResponse holds counts as Denied.
ConsentStatus StatusOf(UserResponse answer) {
  return answer == UserResponse::Yes ? ConsentStatus::Granted : ConsentStatus::Denied;
}

}  // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

// The callback is stored first because the steps below report through it. The timeout starts
// before the bridge callback is registered, so a callback that runs straight away still finds it
// running and can stop it.
void FirebaseAnalyticsService::Initialize(SetResult setResult) {
  _resultCallback = std::move(setResult);
  FirebaseBridge::QVFirebaseBridge& bridge = FirebaseBridge::QVFirebaseBridge::Instance();
  const bool ready = bridge.Ready();
  Logger().DebugFormat("Firebase ready: {0}", ready);
  if (!ready) StartTimeout(Toskel::Managers::TimeoutManager::InitializationContext, true);
  // The lambda uses a raw this, hence the wrapping in lifetime_.Guard. It also remembers whether a
  // timeout was started, so that it stops one just in that case, even though the bridge's state
  // has changed by then.
  bridge.WhenReady(lifetime_.Guard([this, timeoutStarted = !ready](InitializationResult result) {
    if (timeoutStarted) StopTimeout(Toskel::Managers::TimeoutManager::InitializationContext);
    if (result == InitializationResult::FailedToInitialize) {
      // Set before the callback runs, so the reason is already in place when the receiver handles
      // the failure.
      SetFailureReason(FailureReason::ThirdParty);
      _resultCallback(InitializationResult::FailedToInitialize);
      return;
    }
    InitializeInternal();
  }));
}

// Consent is applied before Initialized is reported, so the collection flag and the consent types
// are already set when the hub learns that the service is up. An exception from these steps
// becomes a ThirdParty failure instead of leaving the bridge callback.
void FirebaseAnalyticsService::InitializeInternal() {
  try {
    // The attribution SDK answers on its own thread; the id is set on the main thread later.
    Bridges::detail::FetchAttributionId(logger_, [logger = logger_](const std::string& id) {
      FirebaseAnalytics::SetUserId(id);
      logger->Debug("Firebase user id set to: " + id);
    });
    ApplyInstallSource();
    ApplyConsent();
    _resultCallback(InitializationResult::Initialized);
    // Later consent changes rerun the whole of ApplyConsent, which asks for the answers afresh and
    // sets the flag and all four types again.
    consentUpdated_ = DataUsageConsentManager::ConsentUpdated().Connect([this] { ApplyConsent(); });
  } catch (const std::exception& exception) {
    Utilities::Extensions::Log(exception, "Error occurred while initializing firebase");
    SetFailureReason(FailureReason::ThirdParty);
    _resultCallback(InitializationResult::FailedToInitialize);
  }
}

// Has its own try block because install details are optional: a failed lookup is logged here and
// initialization goes on to the consent step.
void FirebaseAnalyticsService::ApplyInstallSource() {
  try {
    const InstallSourceInfo info = AndroidUtility::GetInstallSourceInformation();
    const std::string installing = info.InstallingPackageName.value_or("");
    Logger().Info("Install Source Information:\n"
                  "Initiating Package Name: " + info.InitiatingPackageName.value_or("") + "\n"
                  "Installing Package Name: " + installing + "\n"
                  "Originating Package Name: " + info.OriginatingPackageName.value_or("") + "\n" +
                  Utilities::Format("Package Source: {0}", ToString(info.PackageSource)) + "\n");
    // Calls Firebase directly and not this class's SetUserProperty, which refuses blank values. An
    // unknown installer, turned into empty text above, is therefore still handed over.
    FirebaseAnalytics::SetUserProperty("InstallingPackageName", installing);
    // Below API level 33 the lookup leaves the field at its default, so the property reads
    // "PackageSourceUnspecified".
    FirebaseAnalytics::SetUserProperty("PackageSource", ToString(info.PackageSource));
  } catch (const std::exception& exception) {
    Logger().Error(exception.what());
  }
}

// Two separate questions are answered here: the consent template decides whether analytics are
// collected at all, while Google's vendor id with a purpose list decides each consent type. A user
// can thus have collection enabled and AdStorage denied at the same time.
void FirebaseAnalyticsService::ApplyConsent() {
  const UserResponse analytics = DataUsageConsentManager::GetConsent(kTemplateId);
  FirebaseAnalytics::SetAnalyticsCollectionEnabled(analytics == UserResponse::Yes);
  Logger().Debug("Firebase analytics collection enabled: " + DataUsageConsent::ToString(analytics));

  const UserResponse analyticsStorage = DataUsageConsentManager::GetConsent(kGoogleVendorId, kAnalyticsStoragePurposes);
  const UserResponse adStorage = DataUsageConsentManager::GetConsent(kGoogleVendorId, kAdStoragePurposes);
  const UserResponse adUserData = DataUsageConsentManager::GetConsent(kGoogleVendorId, kAdUserDataPurposes);
  const UserResponse adPersonalization =
      DataUsageConsentManager::GetConsent(kGoogleVendorId, kAdPersonalizationPurposes);
  // All four answers are read first and passed in one call, so Firebase is not given a mix of old
  // and new answers across several calls.
  FirebaseAnalytics::SetConsent({{ConsentType::AnalyticsStorage, StatusOf(analyticsStorage)},
                                 {ConsentType::AdStorage, StatusOf(adStorage)},
                                 {ConsentType::AdUserData, StatusOf(adUserData)},
                                 {ConsentType::AdPersonalization, StatusOf(adPersonalization)}});
  // Logs the user's own answer and not the status sent, because StatusOf folds different answers
  // into Denied.
  Logger().Debug("Firebase consent for analytics storage: " + DataUsageConsent::ToString(analyticsStorage));
  Logger().Debug("Firebase consent for ad storage: " + DataUsageConsent::ToString(adStorage));
  Logger().Debug("Firebase consent for ad user data: " + DataUsageConsent::ToString(adUserData));
  Logger().Debug("Firebase consent for ad personalization: " + DataUsageConsent::ToString(adPersonalization));
}

// ---- user id and properties: checked, then set at once ----

void FirebaseAnalyticsService::SetUserId(std::string_view userId) {
  // Refused input is logged and recorded with Crashlytics but not thrown, so callers get no sign
  // of it. An exception from Firebase itself, by contrast, does reach the caller, as there is no
  // catch or retry here.
  if (detail::IsBlank(userId)) {
    Logger().Error("UserId is invalid: Empty");
    Crashlytics::LogException(ArgumentNullException("userId"));
    return;
  }
  if (userId.size() > kMaxUserIdLength) {
    const std::string message =
        Utilities::Format("UserId is too long. It must be less than {0} characters", kMaxUserIdLength + 1);
    Logger().Error(message);
    ReportArgument(message);
    return;
  }
  FirebaseAnalytics::SetUserId(std::string(userId));
}

void FirebaseAnalyticsService::SetUserProperty(std::string_view property, std::string_view value) {
  // The checks run in a fixed order and stop at the first failure: blank name, blank value, name
  // length, value length. A call with two problems reports just the earlier one.
  if (detail::IsBlank(property)) {
    Logger().Error("Property name is invalid: Empty");
    Crashlytics::LogException(ArgumentNullException("property"));
    return;
  }
  if (detail::IsBlank(value)) {
    Logger().Error("Property value is invalid: Empty");
    Crashlytics::LogException(ArgumentNullException("value"));
    return;
  }
  // A 24-byte name passes; a 25-byte one is refused with "It must be less than 25 characters".
  if (property.size() > kMaxPropertyNameLength) {
    const std::string message = Utilities::Format("Property name {0} is too long. It must be less than {1} characters",
                                                  property, kMaxPropertyNameLength + 1);
    Logger().Error(message);
    ReportArgument(message);
    return;
  }
  if (value.size() > kMaxPropertyValueLength) {
    const std::string message = Utilities::Format("Property value {0} is too long. It must be less than {1} characters",
                                                  value, kMaxPropertyValueLength + 1);
    Logger().Error(message);
    ReportArgument(message);
    return;
  }
  FirebaseAnalytics::SetUserProperty(std::string(property), std::string(value));
}

// ---- sends ----

void FirebaseAnalyticsService::Send(const std::string& operation, std::string warning, std::function<void()> work) {
  // The work may run twice, now and again after initialization, so it must own its data and leave
  // its captures unchanged. It must also put the step that can throw before its side effects, or
  // these would happen twice.
  try {
    work();
    return;
  } catch (const std::exception& exception) {
    Logger().Warn(warning, exception);
  }
  // The work is moved only after the first attempt has failed. The operation name is copied into
  // the lambda because the reference may be gone by the time the queue runs, and it is also the
  // name the queued call goes under.
  WhenInitialized(
      [this, operation, work = std::move(work)] {
        // The retry is the last try: what Firebase throws now ends here, not in the caller.
        try {
          work();
        } catch (const std::exception& exception) {
          Logger().Error(operation + " failed again after initialization; the event is not sent", exception);
        }
      },
      operation);
}

// Firebase is called before the log lines are written: if it throws, neither line appears, and
// Send's retry writes them once. The two names differ for custom events, where the logs show the
// caller's name and Firebase receives the token.
void FirebaseAnalyticsService::LogEvent(const std::string& sender, const std::string& reportedName,
                                        const std::string& firebaseName, const EventParameters& parameters) {
  const detail::CheckedParameters checked = detail::CheckParameters(parameters);
  FirebaseAnalytics::LogEvent(firebaseName, checked.parameters);
  // Checked first so that the text is not put together when Debug is off.
  if (Logger().IsDebugEnabled()) {
    Logger().Debug(sender + " (" + reportedName + "\nParameters:\n" + checked.text + ")");
  }
  // Parameter errors do not hold the event back; it has already gone out with the checked
  // parameters, and the warning tells what was wrong.
  if (!detail::IsBlank(checked.errors)) Logger().Warn(sender + " - " + reportedName + " - " + checked.errors);
}

void FirebaseAnalyticsService::SendCustom(std::string_view eventName, const EventParameters* parameters) {
  if (detail::IsBlank(eventName)) {
    Logger().Error("EventName is invalid: Empty");
    Crashlytics::LogException(ArgumentNullException("eventName"));
    return;
  }
  // The view may point to characters that are gone by the time a queued retry runs, so the work
  // keeps its own string.
  const std::string name(eventName);
  if (name.size() > detail::kMaxEventNameLength) {
    const std::string message = Utilities::Format("EventName {0} is too long. It must be less than {1} characters",
                                                  name, detail::kMaxEventNameLength + 1);
    Logger().Error(message);
    ReportArgument(message);
    return;
  }
  // The parameters are copied for the same reason, with null becoming an empty map. The token
  // lookup sits inside the work, so a lookup that throws is retried too, and a name without a
  // token is sent as it stands.
  Send("SendCustom", "SendCustom (" + name + ") produced an exception, sending WhenInitialized",
       [this, name, values = parameters ? *parameters : EventParameters()] {
         const std::string token = OndrelUtility::GetToken<IFirebaseAnalyticsService>(name).value_or(name);
         LogEvent("SendCustom", name, token, values);
       });
}

void FirebaseAnalyticsService::SendStandard(const std::string& operation, std::string eventName,
                                            const EventParameters* extraParameters, EventParameters fixed,
                                            bool bareWithoutExtra) {
  // Bare means that the event goes out without a parameter map. It takes both the flag and a null
  // pointer: an empty but non-null map still goes through LogEvent and its "Parameters:" text.
  const bool bare = bareWithoutExtra && !extraParameters;
  // The caller's parameters are copied: the fixed ones never change the caller's map.
  EventParameters parameters = extraParameters ? *extraParameters : EventParameters();
  // Fixed parameters win over the caller's on a name clash: SendLevelUp(5) with an extra "level"
  // of 3 sends 5.
  for (auto& [name, value] : fixed) parameters.insert_or_assign(name, std::move(value));
  // For SendLevelStart the warning begins "SendLevelStartInternal produced an exception";
  // SendAppOpen alone keeps its plain name.
  const std::string warning = (operation == "SendAppOpen" ? operation : operation + "Internal") +
                              " produced an exception, sending WhenInitialized";
  Send(operation, warning, [this, operation, eventName = std::move(eventName), parameters = std::move(parameters), bare] {
    if (!bare) return LogEvent(operation, eventName, eventName, parameters);
    FirebaseAnalytics::LogEvent(eventName);
    Logger().Debug(operation + " (" + eventName + ")");
  });
}

void FirebaseAnalyticsService::SendAppOpen(const EventParameters* extraParameters) {
  SendStandard("SendAppOpen", "app_open", extraParameters, {}, true);
}

void FirebaseAnalyticsService::SendAdImpression(double revenue, std::string_view networkName, std::string_view adUnitId,
                                                std::string_view adFormat, std::string_view sdkSource,
                                                std::string_view currency, const EventParameters* extraParameters) {
  // The argument order differs from the keys: sdkSource, the fourth argument, becomes ad_platform,
  // and networkName, the second, becomes ad_source.
  SendStandard("SendAdImpression", "ad_impression", extraParameters,
               {{"ad_platform", std::string(sdkSource)},
                {"ad_source", std::string(networkName)},
                {"ad_unit_name", std::string(adUnitId)},
                {"ad_format", std::string(adFormat)},
                {"value", revenue},
                {"currency", std::string(currency)}});
}

void FirebaseAnalyticsService::SendCustomInAppPurchase(std::string_view eventName, std::string_view productId,
                                                       std::string_view currencyCode, float price,
                                                       const EventParameters* extraParameters) {
  if (eventName.empty()) {
    Logger().Error("eventName is invalid!");
    return;
  }
  // The token is looked up here, outside the work, so a retry reuses it, whereas SendCustom looks
  // it up again.
  const std::string token = OndrelUtility::GetToken<IFirebaseAnalyticsService>(eventName).value_or("");
  SendStandard("SendCustomInAppPurchase", token, extraParameters,
               {{"item_id", std::string(productId)}, {"currency", std::string(currencyCode)}, {"price", price}});
}

// The integer and floating overloads keep the amount's type in "value". Between just these two a
// plain int is ambiguous, since both conversions rank equally; pass std::int64_t{5} or 5.0.
void FirebaseAnalyticsService::SendEarnVirtualCurrency(std::string_view currency, std::int64_t amount,
                                                       const EventParameters* extraParameters) {
  SendStandard("SendEarnVirtualCurrency", "earn_virtual_currency", extraParameters,
               {{"virtual_currency_name", std::string(currency)}, {"value", amount}});
}

void FirebaseAnalyticsService::SendEarnVirtualCurrency(std::string_view currency, double amount,
                                                       const EventParameters* extraParameters) {
  SendStandard("SendEarnVirtualCurrency", "earn_virtual_currency", extraParameters,
               {{"virtual_currency_name", std::string(currency)}, {"value", amount}});
}

void FirebaseAnalyticsService::SendLevelStart(std::string_view levelName, const EventParameters* extraParameters) {
  SendStandard("SendLevelStart", "level_start", extraParameters, {{"level_name", std::string(levelName)}});
}

void FirebaseAnalyticsService::SendLevelEnd(std::string_view levelName, bool success,
                                            const EventParameters* extraParameters) {
  // Success is sent as the text "True" or "False", not as a boolean, so reports have to compare
  // strings.
  SendStandard("SendLevelEnd", "level_end", extraParameters,
               {{"level_name", std::string(levelName)}, {"success", std::string(success ? "True" : "False")}});
}

void FirebaseAnalyticsService::SendLevelUp(std::int64_t level, const EventParameters* extraParameters) {
  SendStandard("SendLevelUp", "level_up", extraParameters, {{"level", level}});
}

void FirebaseAnalyticsService::SendLevelUp(std::int64_t level, std::string_view character,
                                           const EventParameters* extraParameters) {
  SendStandard("SendLevelUp", "level_up", extraParameters, {{"level", level}, {"character", std::string(character)}});
}

// The class comes before the name here; both are string views, so a swap compiles and fills the
// wrong keys.
void FirebaseAnalyticsService::SendScreenView(std::string_view screenClass, std::string_view screenName,
                                              const EventParameters* extraParameters) {
  SendStandard("SendScreenView", "screen_view", extraParameters,
               {{"screen_name", std::string(screenName)}, {"screen_class", std::string(screenClass)}});
}

// The currency comes first, then the item. The amount follows the same overload rule as
// SendEarnVirtualCurrency.
void FirebaseAnalyticsService::SendSpendVirtualCurrency(std::string_view currency, std::string_view itemName,
                                                        std::int64_t amount, const EventParameters* extraParameters) {
  SendStandard("SendSpendVirtualCurrency", "spend_virtual_currency", extraParameters,
               {{"item_name", std::string(itemName)}, {"virtual_currency_name", std::string(currency)}, {"value", amount}});
}

void FirebaseAnalyticsService::SendSpendVirtualCurrency(std::string_view currency, std::string_view itemName,
                                                        double amount, const EventParameters* extraParameters) {
  SendStandard("SendSpendVirtualCurrency", "spend_virtual_currency", extraParameters,
               {{"item_name", std::string(itemName)}, {"virtual_currency_name", std::string(currency)}, {"value", amount}});
}

void FirebaseAnalyticsService::SendTutorialBegin(const EventParameters* extraParameters) {
  SendStandard("SendTutorialBegin", "tutorial_begin", extraParameters, {}, true);
}

void FirebaseAnalyticsService::SendTutorialEnd(const EventParameters* extraParameters) {
  // Firebase's event is called tutorial_complete, so the name in its reports differs from the
  // method name in the log.
  SendStandard("SendTutorialEnd", "tutorial_complete", extraParameters, {}, true);
}

engine::Task<std::string> FirebaseAnalyticsService::GetFirebaseAnalyticsInstanceIdAsync() {
  // Passes on Firebase's own task without waiting for initialization or catching anything, so the
  // caller has to handle a failure.
  return FirebaseAnalytics::GetAnalyticsInstanceIdAsync();
}


}  // namespace QuillmoorGames::OndrelModule::Services::Firebase
