/*
 * Connects the analytics hub to the Adjust SDK. Initialize checks the settings, configures and
 * starts the SDK, passes on the push token and consent, and follows pause, network and consent
 * changes. It then reports success and begins polling for the attribution record. Most sends copy
 * their arguments and go through Defer, which runs them once the service is initialized and logs
 * what they throw. Attribution reaches callers by two routes: a one-time fetch that answers the
 * queued callbacks, and a change delegate that also stores the tracker and copies it to Firebase.
 */
#include "sdk/analytics/services/adjust/AdjustAnalyticsService.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/os/AppLinks.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/PushTokenSource.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/bridges/detail/BridgeSupport.h"

namespace QuillmoorGames::OndrelModule::Services::Adjust {

using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using vendor::adjust::AdjustAdRevenue;
using vendor::adjust::AdjustConfig;
using vendor::adjust::AdjustEvent;
using vendor::adjust::AdjustThirdPartySharing;
using VendorAdjust = vendor::adjust::Adjust;

namespace {

// ApplyConsent asks for one answer covering this whole list and sends it as "ad_personalization";
// the next list does the same for "ad_user_data".
const std::vector<int> GOOGLE_AD_PERSONALIZATION_PURPOSE_IDS{3, 4};
const std::vector<int> GOOGLE_AD_USER_DATA_PURPOSE_IDS{1, 7};
// How often GetAttribution looks for the record: ten times a second.
constexpr double kAttributionPollSeconds = 0.1;

// An event without a catalogue token is sent under its own name, so Token("onDeeplink") is
// "onDeeplink" until a token is configured for it.
std::string Token(std::string_view eventName) {
  return OndrelUtility::GetToken<IAdjustAnalyticsService>(eventName).value_or(std::string(eventName));
}

std::string Flag(bool value) { return value ? "True" : "False"; }

// The share of a purchase price reported as revenue; the 32-bit setting widened as it is.
double RevenueFactor() {
  // Without settings the factor is 0.85f. Widened to double it is slightly above 0.85, so a price
  // of 10 is reported as about 8.5000002.
  std::shared_ptr<AdjustAnalyticsServiceConfig> settings = AdjustAnalyticsService::ServiceConfig();
  return static_cast<double>(settings ? settings->iapPriceRevenueFactor : 0.85f);
}

// The SDK source of an ad network's name: the first family the lower-case name mentions.
std::optional<std::string> SdkSourceOf(std::string_view sdkSource) {
  std::string lower(sdkSource);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The order decides when a name mentions two families: "AdMob via AppLovin" gives
  // "applovin_max_sdk". A name that matches none gives nullopt, and SendAdRevenue then refuses the
  // event.
  if (lower.find("applovin") != std::string::npos) return "applovin_max_sdk";
  if (lower.find("admost") != std::string::npos) return "admost_sdk";
  if (lower.find("admob") != std::string::npos) return "admob_sdk";
  if (lower.find("ironsource") != std::string::npos) return "ironsource_sdk";
  return std::nullopt;
}

// A push token identifies the device: only its first characters reach the log.
std::string Masked(const std::string& token) {
  constexpr std::size_t kShown = 4;
  // Up to eight characters are starred out entirely, as showing four would reveal half or more.
  // The nine characters "abcdefghi" become "abcd... (9 characters)".
  if (token.size() <= kShown * 2) return std::string(token.size(), '*');
  return token.substr(0, kShown) + "..." + Utilities::Format(" ({0} characters)", token.size());
}

// An absent value leaves no line at all, so the log shows only what the SDK filled in.
void AppendItem(Utilities::ILog& log, std::string_view label, const std::optional<std::string>& value) {
  if (value) log.Debug(std::string(label) + *value);
}

// The fields an event's success and failure answers share, in the order they are logged.
template <class EventAnswer>
void AppendEventAnswer(Utilities::ILog& log, const EventAnswer& answer) {
  // Works for both answer types as long as each has these six members under the same names, all
  // optional strings.
  AppendItem(log, "Message: ", answer.Message);
  AppendItem(log, "Timestamp: ", answer.Timestamp);
  AppendItem(log, "Adid: ", answer.Adid);
  AppendItem(log, "EventToken: ", answer.EventToken);
  AppendItem(log, "CallbackId: ", answer.CallbackId);
  AppendItem(log, "JsonResponse: ", answer.JsonResponse);
}

}  // namespace

AdjustAnalyticsService::AdjustAnalyticsService() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

std::shared_ptr<AdjustAnalyticsServiceConfig> AdjustAnalyticsService::ServiceConfig() {
  // The result can be null, and callers have to allow for that.
  return Toskel::QVUtility::LoadConfig<AdjustAnalyticsServiceConfig>();
}

// The order of the steps matters: the SDK starts before the push token and consent are handed to
// it, and both calls are made before success is reported to whoever waits to send.
void AdjustAnalyticsService::Initialize(SetResult setResult) {
  std::shared_ptr<AdjustAnalyticsServiceConfig> settings = ServiceConfig();
  // Returning here leaves nothing subscribed and the SDK not started.
  if (!settings || settings->androidAppToken.empty()) {
    Logger().Error("App Token is invalid.");
    // The reason is set before the result goes out, so it is already in place when the result is
    // handled.
    SetFailureReason(FailureReason::InvalidConfig);
    setResult(InitializationResult::FailedToInitialize);
    return;
  }

  // Covers links opened while the app runs; the launch link is handled separately below, since it
  // may have arrived before this connection existed.
  deeplinks_ = os::AppLinks::Activated().Connect(
      [](const std::string& url) { VendorAdjust::ProcessDeeplink(vendor::adjust::AdjustDeeplink(url)); });
  if (!os::AppLinks::launchUrl().empty()) {
    VendorAdjust::ProcessDeeplink(vendor::adjust::AdjustDeeplink(os::AppLinks::launchUrl()));
  }

  // The last argument is true only for the Suppress level, which the SDK has to be allowed to use
  // on construction as well as being given as LogLevel.
  AdjustConfig config(settings->androidAppToken, settings->Environment,
                      settings->AdjustLogLevel == vendor::adjust::AdjustLogLevel::Suppress);
  config.LogLevel = settings->AdjustLogLevel;
  config.IsSendingInBackgroundEnabled = settings->sendInBackground;
  config.IsDeferredDeeplinkOpeningEnabled = settings->launchDeferredDeeplink;
  config.DefaultTracker = settings->defaultTracker;
  config.IsCostDataInAttributionEnabled = settings->needsCost;
  config.IsPreinstallTrackingEnabled = settings->preinstallTracking;
  config.PreinstallFilePath = settings->preinstallFilePath;
  config.IsAdServicesEnabled = settings->adServicesInfoReading;
  config.IsIdfaReadingEnabled = settings->idfaInfoReading;
  config.IsCoppaComplianceEnabled = settings->coppaCompliant;
  config.IsPlayStoreKidsComplianceEnabled = settings->playStoreKidsApp;
  config.IsLinkMeEnabled = settings->linkMe;
  config.IsSkanAttributionEnabled = settings->skAdNetworkHandling;
  // This build carries no Facebook SDK, so there is no Facebook app id to hand over.

  std::shared_ptr<Utilities::Logger> log = logger_;
  // The four answer delegates capture the shared logger and not the service, so an answer that
  // arrives after the service is gone still has a valid logger to write to.
  config.SessionSuccessDelegate = [log](const vendor::adjust::AdjustSessionSuccess& success) {
    log->Debug("Session tracked successfully!");
    AppendItem(*log, "Message: ", success.Message);
    AppendItem(*log, "Timestamp: ", success.Timestamp);
    AppendItem(*log, "Adid: ", success.Adid);
    if (success.JsonResponse) log->DebugFormat("JsonResponse: {0}", *success.JsonResponse);
  };
  config.SessionFailureDelegate = [log](const vendor::adjust::AdjustSessionFailure& failure) {
    log->Debug("Session tracking failed!");
    AppendItem(*log, "Message: ", failure.Message);
    AppendItem(*log, "Timestamp: ", failure.Timestamp);
    AppendItem(*log, "Adid: ", failure.Adid);
    log->Debug("WillRetry: " + Flag(failure.WillRetry));
    if (failure.JsonResponse) log->DebugFormat("JsonResponse: {0}", *failure.JsonResponse);
  };
  config.EventSuccessDelegate = [log](const vendor::adjust::AdjustEventSuccess& success) {
    log->Debug("Event tracked successfully!");
    AppendEventAnswer(*log, success);
  };
  config.EventFailureDelegate = [log](const vendor::adjust::AdjustEventFailure& failure) {
    log->Debug("Event tracking failed!");
    AppendEventAnswer(*log, failure);
    log->Debug("WillRetry: " + Flag(failure.WillRetry));
  };
  // These two call back into the service, so they are guarded by its lifetime instead of holding a
  // bare `this`.
  config.DeferredDeeplinkDelegate = lifetime_.Guard([this](const std::string& url) { OnDeferredDeeplink(url); });
  config.AttributionChangedDelegate = lifetime_.Guard(
      [this](const vendor::adjust::AdjustAttribution& attribution) { OnAttributionChanged(attribution); });
  // The configuration is moved away here, so every option and delegate has to be set above this
  // line.
  VendorAdjust::InitSdk(std::move(config));

  ApplyPushToken();
  ApplyConsent();

  paused_ = Toskel::Managers::PauseStateManager::Paused().Subscribe([](bool init, const bool& paused) {
    // The call that carries the initial state is ignored; only later changes are passed to the
    // SDK.
    if (init) return;
    if (paused) vendor::adjust::AdjustAndroid::OnPause();
    else vendor::adjust::AdjustAndroid::OnResume();
  });
  reachability_ = Toskel::Managers::InternetConnectionManager::NetworkReachabilityChanged().Connect(
      [](os::NetworkReachability reachability) {
        if (reachability == os::NetworkReachability::NotReachable) VendorAdjust::SwitchToOfflineMode();
        else VendorAdjust::SwitchBackToOnlineMode();
      });
  // The connection above reports changes only, so an app that starts without a network has to be
  // switched offline here.
  if (Toskel::Managers::InternetConnectionManager::NetworkReachability() == os::NetworkReachability::NotReachable) {
    VendorAdjust::SwitchToOfflineMode();
  }

  setResult(InitializationResult::Initialized);

  // Connected after the first ApplyConsent above. Each later update repeats the whole of it, not
  // just the answer that changed.
  consentUpdated_ = DataUsageConsentManager::ConsentUpdated().Connect([this] { ApplyConsent(); });
  CopyStoredTrackerToFirebase();
  PrepareAttribution();
}

// Sends three things: the measurement consent, Google's sharing options and one sharing setting
// per configured partner. An Unknown answer is left out and not sent as a refusal, so the SDK can
// tell "not asked yet" from "no".
void AdjustAnalyticsService::ApplyConsent() {
  const UserResponse measurement = DataUsageConsentManager::GetConsent(ADJUST_TEMPLATE_ID);
  if (measurement != UserResponse::Unknown) {
    VendorAdjust::TrackMeasurementConsent(measurement == UserResponse::Yes);
    Logger().DebugFormat("Track Measurement Consent: {0}", measurement);
  }

  const UserResponse personalization =
      DataUsageConsentManager::GetConsent(GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID, GOOGLE_AD_PERSONALIZATION_PURPOSE_IDS);
  const UserResponse userData =
      DataUsageConsentManager::GetConsent(GOOGLE_ADVERSTING_PLATFORM_VENDOR_ID, GOOGLE_AD_USER_DATA_PURPOSE_IDS);
  const bool eea = DataUsageConsentManager::CurrentArea() == Area::EuropeEconomicArea;
  // The nullopt leaves sharing as a whole neither enabled nor disabled, so only the options added
  // below are stated.
  AdjustThirdPartySharing google(std::nullopt);
  // The region is sent every time, the two consents only once answered. A user in the area who
  // allowed personalization but has not answered on user data gives eea "1", ad_personalization
  // "1" and no ad_user_data.
  google.AddGranularOption("google_dma", "eea", eea ? "1" : "0");
  if (personalization != UserResponse::Unknown) {
    google.AddGranularOption("google_dma", "ad_personalization", personalization == UserResponse::Yes ? "1" : "0");
  }
  if (userData != UserResponse::Unknown) {
    google.AddGranularOption("google_dma", "ad_user_data", userData == UserResponse::Yes ? "1" : "0");
  }
  VendorAdjust::TrackThirdPartySharing(google);
  Logger().DebugFormat(
      "Third Party Sharing Settings has set for Google. Ad Personalization Consent = {0}; Ad User Data Consent = {1}; "
      "Is EEA User = {2}",
      personalization, userData, Flag(eea));

  std::shared_ptr<AdjustAnalyticsServiceConfig> settings = ServiceConfig();
  // By now the measurement and Google parts have been sent; without settings only the partner list
  // is missing.
  if (!settings) return;
  for (const auto& [partner, templateId] : settings->partnerSharingDictonary) {
    const UserResponse answer = DataUsageConsentManager::GetConsent(templateId);
    if (answer == UserResponse::Unknown) continue;
    const bool shared = answer == UserResponse::Yes;
    AdjustThirdPartySharing sharing(std::nullopt);
    // One answer governs all three kinds of data, so a partner gets everything or nothing.
    sharing.AddPartnerSharingSetting(partner, "install", shared);
    sharing.AddPartnerSharingSetting(partner, "events", shared);
    sharing.AddPartnerSharingSetting(partner, "sessions", shared);
    VendorAdjust::TrackThirdPartySharing(sharing);
    Logger().DebugFormat("Third Party Sharing Settings has set for {0} ({1}). Consent = {2}", partner, templateId,
                         answer);
  }
}

void AdjustAnalyticsService::ApplyPushToken() {
  // Two waits are nested because the source may be offered late and its token may be known later
  // still. The inner callback holds the source by reference, so the source must live until then.
  PushTokenSource::WhenOffered(lifetime_.Guard([this](IPushTokenSource& source) {
    source.WhenTokenKnown(lifetime_.Guard([this, &source] {
      const std::string& token = source.PushToken();
      if (token.empty()) return;
      VendorAdjust::SetPushToken(token);
      Logger().Debug("SendTokenForUninstallTrack: " + Masked(token));
    }));
  }));
}

// Copies the tracker saved by OnAttributionChanged, possibly in an earlier run, so Firebase has it
// without waiting for a new attribution change.
void AdjustAnalyticsService::CopyStoredTrackerToFirebase() {
  auto* firebase = Ondrel::ServiceToSend<Firebase::IFirebaseAnalyticsService>(Logger(), "trackerName");
  if (!firebase) return;
  firebase->WhenReady([firebase](InitializationResult result) {
    if (result != InitializationResult::Initialized) return;
    // The stored preferences are read on the main thread, whichever thread reports Firebase as
    // ready.
    Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue([firebase] {
      engine::StoredPreferences& preferences = engine::StoredPreferences::Current();
      // Each key is checked separately, so a value that was never stored does not overwrite the
      // user property with an empty text.
      if (preferences.HasKey(kTrackerNameKey)) firebase->SetUserProperty("trackerName", preferences.GetString(kTrackerNameKey));
      if (preferences.HasKey(kTrackerTokenKey)) {
        firebase->SetUserProperty("trackerToken", preferences.GetString(kTrackerTokenKey));
      }
    });
  });
}

// ---- the attribution ----

void AdjustAnalyticsService::PrepareAttribution() {
  // With a record already fetched there is nothing to poll for, and later callers are answered
  // from it directly.
  if (fetchedAttribution_) {
    _isAttributionInfoReady = true;
    Utilities::Extensions::Info(*this, "Attribution info is ready");
    return;
  }
  // The poll ends when the service goes or the app quits: it has no end of its own otherwise.
  engine::CancellationTokenSource stop = engine::CancellationTokenSource::CreateLinked({lifetime_.token()});
  // Has to be stored before FetchAttribution starts, because GetAttribution takes its token from
  // this member.
  fetchStop_ = stop;
  if (engine::Engine* current = engine::Engine::Current()) {
    // Without a running engine there is no quit signal, and only the service's lifetime ends the
    // poll.
    quitting_ = current->quitting().Connect([stop]() mutable { stop.Cancel(); });
  }
  fetch_ = FetchAttribution(stop.token());
}

engine::Task<std::shared_ptr<const IAttributionInfo>> AdjustAnalyticsService::GetAttribution() {
  // The service and the token are parameters and not captures: a coroutine copies its parameters
  // into its frame, while captures would vanish with this temporary lambda at the first
  // suspension.
  return [](AdjustAnalyticsService* self, engine::CancellationToken stop)
             -> engine::Task<std::shared_ptr<const IAttributionInfo>> {
    // The SDK is asked once, then the member is polled. OnAttributionChanged fills the same
    // member, so whichever arrives first ends the wait, and a record that is already there ends it
    // without any delay.
    VendorAdjust::GetAttribution(self->lifetime_.Guard([self](const vendor::adjust::AdjustAttribution& attribution) {
      self->_attributionInfo = std::make_shared<AttributionInfo>(attribution);
    }));
    while (!self->_attributionInfo) co_await engine::Delay(kAttributionPollSeconds, stop);
    co_return self->_attributionInfo;
  }(this, fetchStop_.token());
}

// Ends in one of three ways: cancelled, where nobody is answered; failed, where the queue gets the
// null record; or finished, where the record is kept and handed to the queue.
engine::Task<void> AdjustAnalyticsService::FetchAttribution(engine::CancellationToken stop) {
  std::shared_ptr<const IAttributionInfo> record;
  try {
    record = co_await GetAttribution();
  } catch (const engine::OperationCanceled&) {
    co_return;  // the app quits or the service goes: nobody is left to answer
  } catch (const std::exception& exception) {
    // Waiting callers must not wait for ever: they get the null record, as when the SDK has none.
    Utilities::Extensions::Error(*this, "Error while acquiring attribution info:\n" + std::string(exception.what()));
    // Set before the queue is answered. A callback that asks again would otherwise be added to the
    // list after it was copied, and this walk would not reach it.
    _isAttributionInfoReady = true;
    AnswerWaiting(NullAttribution::Instance());
    co_return;
  }
  // The stop may have been requested after the record arrived but before this coroutine resumed.
  if (stop.isCancellationRequested()) co_return;
  if (record) {
    fetchedAttribution_ = record;
    Utilities::Extensions::Warn(*this, "Attribution Info is set.");
  } else {
    Utilities::Extensions::Warn(*this, "Attribution Info is set to null.");
  }
  _isAttributionInfoReady = true;
  // The cast gives both arms the same reference type, so the expression refers to the existing
  // record and does not copy it.
  AnswerWaiting(record ? *record : static_cast<const IAttributionInfo&>(NullAttribution::Instance()));
}

void AdjustAnalyticsService::AnswerWaiting(const IAttributionInfo& record) {
  // A copy: a caller that asks again while being answered is answered at once, not in this walk.
  const std::vector<std::function<void(const IAttributionInfo&)>> waiting = _attributionCallbacks;
  for (const auto& callback : waiting) {
    // GetAttributionWhenReady queues callbacks without looking at them, so empty ones are skipped
    // here.
    if (callback) callback(record);
  }
}

// Queues the callback until the fetch has ended, then answers within the call. Late callers get
// the record of that first fetch: a later change updates `_attributionInfo`, not
// `fetchedAttribution_`.
void AdjustAnalyticsService::GetAttributionWhenReady(std::function<void(const IAttributionInfo&)> callback) {
  if (!_isAttributionInfoReady) {
    _attributionCallbacks.push_back(std::move(callback));
    return;
  }
  if (!callback) return;
  if (fetchedAttribution_) callback(*fetchedAttribution_);
  else callback(NullAttribution::Instance());
}

void AdjustAnalyticsService::SetAttributionChangeCallback(AttributionChangedDelegate callback) {
  // One callback is held at a time; a new one replaces it and an empty one turns the notice off.
  _attributionChangedDelegate = std::move(callback);
}

void AdjustAnalyticsService::OnAttributionChanged(const vendor::adjust::AdjustAttribution& attribution) {
  auto record = std::make_shared<AttributionInfo>(attribution);
  // Also ends the poll in GetAttribution if that is still waiting.
  _attributionInfo = record;
  // Runs directly within the SDK's callback, before the tracker is stored.
  if (_attributionChangedDelegate) _attributionChangedDelegate(*record);
  // Storing moves to the main thread. The work owns the record and the logger, not the service, so
  // it can still finish if the service goes first.
  Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue([record, log = logger_] {
    engine::StoredPreferences& preferences = engine::StoredPreferences::Current();
    // Saved before Firebase is looked up, so when Firebase is absent or not ready the values
    // remain for CopyStoredTrackerToFirebase in a later run.
    preferences.SetString(kTrackerNameKey, record->trackerName());
    preferences.SetString(kTrackerTokenKey, record->trackerToken());
    auto* firebase = Ondrel::ServiceToSend<Firebase::IFirebaseAnalyticsService>(*log, "trackerToken");
    if (!firebase) return;
    firebase->WhenReady([firebase, record](InitializationResult result) {
      if (result != InitializationResult::Initialized) return;
      firebase->SetUserProperty("trackerToken", record->trackerToken());
      firebase->SetUserProperty("trackerName", record->trackerName());
    });
  });
}

// ---- deep links ----

void AdjustAnalyticsService::OnDeferredDeeplink(const std::string& deeplink) {
  if (deeplink.empty()) return;
  std::shared_ptr<AdjustAnalyticsServiceConfig> settings = ServiceConfig();
  // The setting decides only whether an event is sent; the link is logged in either case.
  if (settings && settings->deeplink) OnDeeplink(deeplink);
  Logger().Debug("Deeplink URL: " + deeplink);
}

void AdjustAnalyticsService::OnDeeplink(std::string_view deeplink) {
  // The link is copied into the work, since the caller's text may be gone by the time it runs. The
  // sends below copy their arguments for the same reason.
  Defer(
      [url = std::string(deeplink)] {
        AdjustEvent event(Token("onDeeplink"));
        event.AddCallbackParameter("deeplink", url);
        VendorAdjust::TrackEvent(event);
      },
      "OnDeeplink");
}

// ---- sends ----

void AdjustAnalyticsService::SendCustom(std::string_view eventName, const EventParameters* parameters) {
  // A null `parameters` becomes nullopt and not an empty map: an empty map still logs its heading,
  // null logs none.
  Defer(
      [this, name = std::string(eventName), values = parameters ? std::optional(*parameters) : std::nullopt] {
        if (name.empty()) {
          Logger().Error("eventName is invalid!");
          return;
        }
        const std::string token = Token(name);
        AdjustEvent event(token);
        std::string text = "Parameters:\n";
        if (values) {
          for (const auto& [key, value] : *values) {
            // Callback parameters are text, so whichever type the value holds is formatted first:
            // a parameter `level` holding 3 is sent as "3" and logged as "level: 3".
            const std::string valueText = std::visit([](const auto& held) { return Utilities::Format("{0}", held); }, value);
            event.AddCallbackParameter(key, valueText);
            text += key + ": " + valueText + "\n";
          }
        }
        Logger().DebugFormat("Send custom event: {0} ({1})", name, token);
        if (values) Logger().Debug(text);
        VendorAdjust::TrackEvent(event);
      },
      "SendCustom");
}

void AdjustAnalyticsService::SendAdRevenue(double revenue, std::string_view networkName, std::string_view adUnitId,
                                           std::string_view placement, std::string_view sdkSource,
                                           std::string_view currency) {
  Defer(
      [this, revenue, network = std::string(networkName), unit = std::string(adUnitId),
       place = std::string(placement), sdk = std::string(sdkSource), money = std::string(currency)] {
        const std::optional<std::string> source = SdkSourceOf(sdk);
        // Zero is refused as well as negative amounts. This check comes before the source check,
        // so an event wrong in both ways logs only the revenue error.
        if (revenue <= 0) {
          Logger().Error("Revenue value is invalid.");
          return;
        }
        if (!source) {
          Logger().Error("source is invalid!");
          return;
        }
        AdjustAdRevenue adRevenue(*source);
        adRevenue.SetRevenue(revenue, money);
        adRevenue.AdRevenueNetwork = network;
        adRevenue.AdRevenueUnit = unit;
        adRevenue.AdRevenuePlacement = place;
        VendorAdjust::TrackAdRevenue(adRevenue);
        // Logged after the SDK call, so if that throws, the log has Defer's error and no line
        // claiming a send.
        Logger().DebugFormat("Send ad revenue event: {0} ({1}): {2} {3}; {4}; {5}", *source, network, revenue, money,
                             unit, place);
      },
      "SendAdRevenue");
}

void AdjustAnalyticsService::SendECPMEvent(std::string_view eventName, double ecpm, std::string_view currency) {
  Defer(
      [this, name = std::string(eventName), ecpm, money = std::string(currency)] {
        if (name.empty()) {
          Logger().Error("eventName is invalid!");
          return;
        }
        const std::string token = Token(name);
        AdjustEvent event(token);
        // The amount is passed on whole; the purchase revenue factor does not apply here.
        event.SetRevenue(ecpm, money);
        VendorAdjust::TrackEvent(event);
        Logger().DebugFormat("Send ECPM event: {0} ({1})", name, token);
      },
      "SendECPMEvent");
}

void AdjustAnalyticsService::SendRevenueEvent(std::string_view eventName, double price, std::string_view currency,
                                              std::string_view transactionId) {
  // Both shorter purchase overloads end here, and so they share the check for an empty name, the
  // factor and the error label.
  Defer(
      [this, name = std::string(eventName), price, money = std::string(currency), transaction = std::string(transactionId)] {
        if (name.empty()) {
          Logger().Error("eventName is invalid!");
          return;
        }
        const std::string token = Token(name);
        AdjustEvent event(token);
        event.SetRevenue(price * RevenueFactor(), money);
        // Assigned even when empty, as it is for the overload without a transaction.
        event.TransactionId = transaction;
        VendorAdjust::TrackEvent(event);
        Logger().DebugFormat("Send revenue event: {0} ({1}); transaction {2}", name, token, transaction);
      },
      "SendInAppPurchaseRevenueEvent");
}

void AdjustAnalyticsService::SendInAppPurchaseRevenueEvent(std::string_view eventName, double price,
                                                           std::string_view currency) {
  SendRevenueEvent(eventName, price, currency, "");
}

void AdjustAnalyticsService::SendInAppPurchaseRevenueEvent(std::string_view eventName, std::string_view transactionId,
                                                           double price, std::string_view currency) {
  SendRevenueEvent(eventName, price, currency, transactionId);
}

// Unlike the other overloads this one sends within the call, without waiting for initialization.
// The texts therefore need no copies for later, but the call needs its own catch because Defer's
// does not cover it.
void AdjustAnalyticsService::SendInAppPurchaseRevenueEvent(std::string_view eventName, std::string_view productId,
                                                           std::string_view transactionId,
                                                           std::string_view purchaseToken, double price,
                                                           std::string_view currency) {
  if (eventName.empty()) {
    engine::Log::Error("", "eventName is invalid!");
    return;
  }
  const std::string token = Token(eventName);
  AdjustEvent event(token);
  event.SetRevenue(price * RevenueFactor(), std::string(currency));
  event.ProductId = std::string(productId);
  // An empty transaction or purchase token is left unset, while the product id is always assigned.
  if (!transactionId.empty()) event.TransactionId = std::string(transactionId);
  if (!purchaseToken.empty()) event.PurchaseToken = std::string(purchaseToken);
  try {
    VendorAdjust::TrackEvent(event);
  } catch (const std::exception& exception) {
    Logger().Error("SendInAppPurchaseRevenueEvent failed; the event is not sent", exception);
    return;
  }
  Logger().DebugFormat("Send revenue event: {0} ({1}); product {2}; transaction {3}", eventName, token, productId,
                       transactionId);
}

void AdjustAnalyticsService::UpdateConversion(const Models::ConversionValue&) {
  // The value is not used: the work is empty, and only the operation's name is passed on.
  Defer([] {}, "UpdateConversion");
}

// The work may run long after this call, so it must own everything it uses. The name is copied for
// the error line for the same reason. Only exceptions derived from std::exception are caught;
// others pass through.
void AdjustAnalyticsService::Defer(std::function<void()> work, std::string_view operation) {
  WhenInitialized(
      [this, name = std::string(operation), work = std::move(work)] {
        // What the SDK throws ends here, not in the game or ads code that sent the event.
        try {
          work();
        } catch (const std::exception& exception) {
          Logger().Error(name + " failed; the event is not sent", exception);
        }
      },
      operation);
}


}  // namespace QuillmoorGames::OndrelModule::Services::Adjust
