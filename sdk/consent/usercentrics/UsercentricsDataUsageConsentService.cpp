/*
 * Runs the Usercentrics SDK behind the consent service: it starts the SDK, copies its ready
 * status, and keeps the consent strings and the per-template map that the getters hand out.
 * Initialize stores the result callback, checks the preconditions and starts the SDK; the SDK's
 * ready callback leads to OnReady, which reports success only after the TCF wait and the
 * subscriptions. From then on OnConsentUpdated replaces the stored values and ApplyConsents raises
 * the signal. SDK callbacks pass through OnMainThread before they change this state, so the fields
 * need no lock.
 */
#include "sdk/consent/usercentrics/UsercentricsDataUsageConsentService.h"

#include <chrono>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/os/Phone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::DataUsageConsent {

namespace {


using Toskel::InitializationResult;
using Toskel::Utilities::CorvaneMainThreadDispatcher;
using vendor::usercentrics::ServiceConsent;
using vendor::usercentrics::Usercentrics;

// For log lines only: a missing string prints as null, while an empty one prints as nothing, so
// the two can be told apart.
std::string OrNull(const std::optional<std::string>& text) { return text ? *text : "null"; }

nlohmann::json ToJson(const ServiceConsent& consent) {
  // nlohmann reads a list of two-element lists, each led by a string, as an object, so this gives
  // one object with two keys and not an array of arrays.
  return {{"templateId", consent.templateId}, {"status", consent.status}};
}

engine::CancellationToken HostToken() {
  if (auto* host = Toskel::Managers::CoroutineManager::Instance()) return host->destroyCancellationToken();
  return {};
}

}  // namespace

UsercentricsDataUsageConsentService::~UsercentricsDataUsageConsentService() = default;

// Asks for the settings at each call and can give null. Initialize fails on null, while OnReady
// and ShowAdvancedConsentForm go on with default values.
std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> UsercentricsDataUsageConsentService::ServiceConfig() const {
  return Toskel::QVUtility::LoadConfig<UsercentricsDataUsageConsentServiceConfig>();
}

void UsercentricsDataUsageConsentService::OnMainThread(std::function<void()> action) {
  // The guard ties the queued action to this object's lifetime, because the queue may be drained
  // after the service is gone and the actions capture `this`.
  CorvaneMainThreadDispatcher::Enqueue(std::function<void()>(lifetime().Guard(std::move(action))));
}

// The reason is set before the result is reported, so whoever receives the failed result can
// already read why. Needs setResult_, which Initialize stores before its first check.
void UsercentricsDataUsageConsentService::Fail(Toskel::FailureReason reason) {
  SetFailureReason(reason);
  setResult_(InitializationResult::FailedToInitialize);
}

void UsercentricsDataUsageConsentService::Initialize(SetResult setResult) {
  setResult_ = std::move(setResult);
  if (Toskel::Managers::InternetConnectionManager::NetworkReachability() == ::os::NetworkReachability::NotReachable) {
    return Fail(Toskel::FailureReason::NoInternet);
  }
  std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> config = ServiceConfig();
  if (!config) return Fail(Toskel::FailureReason::InvalidConfig);
  if (engine::Application::isEditor()) return Fail(Toskel::FailureReason::InEditor);
  // From here on a failure can arrive in two ways: thrown by these calls and caught below, or
  // later through the SDK's error callback. Both end in Fail with ThirdParty.
  try {
    // The SDK's scene object, by the name the SDK gives it.
    engine::SceneObject host = engine::SceneObject::Create("Usercentrics");
    engine::Engine::Get().KeepAcrossLoads(host);
    Usercentrics& sdk = Usercentrics::Current();
    // The ids are optional: on a platform that is neither Android, iPhone nor TV there is none,
    // and the SDK is given an empty string instead.
    sdk.SetRulesetId(config->RulesetID().value_or(""));
    sdk.SetSettingsId(config->SettingsID().value_or(""));
    sdk.SetOptions({config->Options.AndroidStatusBarColor, config->Options.AndroidDisableSystemBackButton});
    sdk.Initialize(
        [this](const vendor::usercentrics::ReadyStatus& status) {
          // The status is captured by copy, since the action runs after the SDK's callback has
          // returned and its reference may no longer be valid.
          OnMainThread([this, status] { OnReady(status); });
        },
        [this](const std::string& error) {
          OnMainThread([this, error] {
            logger_->Error(error);
            Fail(Toskel::FailureReason::ThirdParty);
          });
        });
  } catch (const std::exception& error) {
    Utilities::Extensions::Log(error, "Error occurred while initializing Usercentrics");
    Fail(Toskel::FailureReason::ThirdParty);
  }
}

// A coroutine that takes the status by value: it is suspended during the TCF wait and still reads
// the consents afterwards, when the caller's copy may be gone.
engine::Task<void> UsercentricsDataUsageConsentService::OnReady(vendor::usercentrics::ReadyStatus status) {
  // Taken before the first suspension and kept in the coroutine frame, so that after a wait the
  // coroutine can learn that the service is gone without touching `this`.
  const engine::CancellationToken gone = lifetime().token();
  shouldCollectConsent_ = status.shouldCollectConsent;
  countryCode_ = status.countryCode;
  regionCode_ = status.regionCode;
  isConsentRequiredInThisLocation_ = status.bannerRequiredAtLocation;
  logger_->DebugFormat("Consent required: {0}", shouldCollectConsent_);
  logger_->DebugFormat("Consent required in this location: {0}", isConsentRequiredInThisLocation_);
  logger_->Debug("Country code: " + status.countryCode);
  logger_->Debug("Region code: " + status.regionCode);

  Usercentrics& sdk = Usercentrics::Current();
  if (std::optional<vendor::usercentrics::CmpData> cmp = sdk.GetCmpData()) {
    switch (cmp->activeVariant) {
      case vendor::usercentrics::ActiveVariant::Ccpa: currentArea_ = Area::California; break;
      case vendor::usercentrics::ActiveVariant::Tcf: currentArea_ = Area::EuropeEconomicArea; break;
      default: currentArea_ = Area::Safe; break;
    }
  } else {
    logger_->Warn("CMP Data is null");
  }
  logger_->Debug("Current area: " + (currentArea_ ? ToString(*currentArea_) : std::string("Unknown")));

  // The SDK answers from its own thread; the answer is taken on the main thread.
  auto obtained = std::make_shared<bool>(false);
  // Asked once, before the loop that polls the flag. The flag is shared because an answer may come
  // after the timeout, when this coroutine has finished; it then still stores the string.
  sdk.GetTcfData([this, obtained](const vendor::usercentrics::TcfData& data) {
    OnMainThread([this, obtained, tcString = data.tcString] {
      tcString_ = tcString;
      *obtained = true;
    });
  });
  std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> config = ServiceConfig();
  const double limit = config ? config->TcfDataTimeoutSeconds : 10;
  const auto started = engine::Time::realSecondsSinceStart();
  const engine::CancellationToken host = HostToken();
  // The flag is tested before the clock, so an answer that arrives during the last delay still
  // counts. With a limit of 10 and a poll of 0.167 seconds that is about 60 looks, and the wait
  // can overrun the limit by one delay.
  while (!*obtained) {
    if (engine::Time::realSecondsSinceStart() - started >= limit) {
      logger_->WarnFormat("No TCF data from Usercentrics after {0} seconds. Going on without a TC string.", limit);
      break;
    }
    engine::Task<void> wait = engine::Delay(TcfDataPollSeconds, host);
    co_await wait;
    // Must come straight after the wait, before any member is used. Leaving here reports neither
    // success nor failure.
    if (gone.isCancellationRequested() || host.isCancellationRequested()) co_return;
  }

  // At the start a missing string leaves the stored value alone, unlike in OnConsentUpdated, where
  // a missing one clears it.
  if (std::optional<std::string> ac = sdk.GetAdditionalConsentString()) acString_ = std::move(ac);
  if (std::optional<std::string> usp = sdk.GetUspString()) uspString_ = std::move(usp);
  // The earlier choice is applied only when consent is required here and need not be asked for
  // again. If both flags are true, the map stays as it is until an update arrives.
  if (!shouldCollectConsent_ && isConsentRequiredInThisLocation_) ApplyConsents(status.consents);
  // Subscribed after the AC and USP strings are read, so those reads cannot overwrite what an
  // update brings.
  sdk.SubscribeOnConsentUpdated([this](const vendor::usercentrics::ConsentUpdate& update) {
    OnMainThread([this, update] { OnConsentUpdated(update); });
  });
  sdk.SubscribeOnConsentMediation([this](const std::optional<std::vector<ServiceConsent>>& consents) {
    OnMainThread([this, consents] { OnConsentMediation(consents); });
  });
  // Comes last, so that whoever waits for the result finds the status, the strings and the
  // subscriptions in place.
  setResult_(InitializationResult::Initialized);
}

void UsercentricsDataUsageConsentService::OnConsentUpdated(const vendor::usercentrics::ConsentUpdate& update) {
  logger_->Debug("Controller ID: " + update.controllerId);
  logger_->Debug("TC String: " + OrNull(update.tcString));
  logger_->Debug("AC String: " + OrNull(update.acString));
  logger_->Debug("USP String: " + OrNull(update.uspString));
  // All three strings are replaced before ApplyConsents, because it raises ConsentUpdated and the
  // handlers may read them.
  tcString_ = update.tcString;
  acString_ = update.acString;
  uspString_ = update.uspString;
  ApplyConsents(update.consents);
}

void UsercentricsDataUsageConsentService::ApplyConsents(const std::optional<std::vector<ServiceConsent>>& consents) {
  // Filled from nothing rather than merged: if the map held A and B and the new list has only A, B
  // is gone. A null or empty list therefore clears the map.
  ConsentMapType map;
  if (consents) {
    for (const ServiceConsent& consent : *consents) map[consent.templateId] = consent.status;  // the last one wins
  }
  consentMap_ = std::move(map);
  // Raised after the new map is in place, and also for a null or empty list.
  consentUpdated_.Emit();
  if (!consents) {
    logger_->Debug("Consents are null");
  } else if (consents->empty()) {
    logger_->Debug("Consents are empty");
  } else if (logger_->IsDebugEnabled()) {
    logger_->DebugFormat("Consents ({0}):", consents->size());
    for (const ServiceConsent& consent : *consents) logger_->Debug(ToJson(consent).dump(2));
  }
}

// Only logs what the SDK passed on; the consent map is not changed here.
void UsercentricsDataUsageConsentService::OnConsentMediation(const std::optional<std::vector<ServiceConsent>>& consents) {
  if (!consents || !logger_->IsDebugEnabled()) return;
  // Made an array explicitly, so that an empty list is written as [] and not as null.
  nlohmann::json applied = nlohmann::json::array();
  for (const ServiceConsent& consent : *consents) applied.push_back(ToJson(consent));
  logger_->Debug("Consent mediation event: " + nlohmann::json{{"applied", applied}}.dump(2));
}

void UsercentricsDataUsageConsentService::ShowBasicConsentForm() {
  logger_->Debug("Showing first layer...");
  // The callback only tells that the form was closed. The choice itself is stored by
  // OnConsentUpdated.
  Usercentrics::Current().ShowFirstLayer([this] {
    OnMainThread([this] {
      logger_->Debug("First layer closed.");
      basicConsentFormClosed_.Emit();
    });
  });
}

void UsercentricsDataUsageConsentService::ShowAdvancedConsentForm() {
  logger_->Debug("Showing second layer...");
  std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> config = ServiceConfig();
  vendor::usercentrics::BannerSettings settings;
  settings.fullScreen = true;
  settings.showCloseButton = true;
  // Without settings the two Android options keep the values BannerSettings starts with, and the
  // form is shown all the same.
  if (config) {
    settings.androidStatusBarColor = config->Options.AndroidStatusBarColor;
    settings.androidDisableSystemBackButton = config->Options.AndroidDisableSystemBackButton;
  }
  Usercentrics::Current().ShowSecondLayer(settings, [this] {
    OnMainThread([this] {
      logger_->Debug("Second layer closed.");
      advancedConsentFormClosed_.Emit();
    });
  });
}

void UsercentricsDataUsageConsentService::LogTCFData() {
  // Asks the SDK afresh for the log and leaves tcString_ untouched. The lines appear later, once
  // the answer has reached the main thread.
  Usercentrics::Current().GetTcfData([this](const vendor::usercentrics::TcfData& data) {
    OnMainThread([this, data] {
      logger_->Debug("TCF Data:");
      logger_->Debug(nlohmann::json{{"tcString", data.tcString}}.dump(2));
    });
  });
}

void UsercentricsDataUsageConsentService::LogACData() {
  std::optional<std::string> ac = Usercentrics::Current().GetAdditionalConsentString();
  if (!ac) return;
  logger_->Debug("AC Data:");
  logger_->Debug(nlohmann::json{{"acString", *ac}}.dump(2));
}

}  // namespace QuillmoorGames::DataUsageConsent
