/*
 * Brings AppLovin MAX up once the consent module is ready and reports the outcome through the
 * stored initEvent_. Initialize checks the key, hooks MAX's answer and waits for consent; StartSdk
 * arms the timeout and starts MAX; OnSdkInitializedEvent stops the timeout, makes the remaining
 * ads, initializes all five and reports. The answers these steps wait for pass through a lifetime
 * guard and are queued to the main thread before they touch the service. The settings sit in one
 * slot shared by the static accessors.
 */
#include "sdk/ads-applovin/ApplovinMediationService.h"

#include <optional>
#include <utility>

#include "platform/standins/adjust/Adjust.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkCallbacks;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;

// The flag is apart from the pointer so that a missing asset counts as loaded too: config stays
// null and isn't looked up again.
struct ConfigSlot {
  bool loaded = false;
  std::shared_ptr<ApplovinMediationServiceConfig> config;
};

}  // namespace

void ApplovinMediationService::Inject() {
  // Without settings nothing goes to remote settings, but the service still registers; Initialize
  // then reports the invalid config.
  if (std::shared_ptr<ApplovinMediationServiceConfig> config = LoadedConfig()) CavishModule::Cavish::RegisterConfig(config);
  Instance().RegisterToModule();
}

std::shared_ptr<ApplovinMediationServiceConfig> ApplovinMediationService::LoadedConfig() {
  ConfigSlot& slot = Toskel::ClassState<ConfigSlot>::Get();
  if (!slot.loaded) {
    slot.config = Toskel::QVUtility::LoadConfig<ApplovinMediationServiceConfig>();
    slot.loaded = true;
  }
  return slot.config;
}

const ApplovinMediationServiceConfig& ApplovinMediationService::ConfigOrDefaults() {
  static const ApplovinMediationServiceConfig defaults;
  // This must stay a reference: on a first call the slot is still empty here, and LoadedConfig()
  // below fills it before *config is read. A copied pointer would still be null.
  const std::shared_ptr<ApplovinMediationServiceConfig>& config = Toskel::ClassState<ConfigSlot>::Get().config;
  return LoadedConfig() ? *config : defaults;
}

std::string ApplovinMediationService::SDKVersion() const { return MaxSdk::Version(); }

void ApplovinMediationService::OpenDebugMenu() { MaxSdk::ShowMediationDebugger(); }

void ApplovinMediationService::Initialize(SetResult setResult) {
  initEvent_ = std::move(setResult);
  std::shared_ptr<ApplovinMediationServiceConfig> config = LoadedConfig();
  if (!config || config->_maxSdkKey.empty()) {
    logger_->Error("Application ID is invalid!");
    // The reason is set before the callback, so whoever hears the failure can already read it.
    SetFailureReason(Toskel::FailureReason::InvalidConfig);
    initEvent_(Toskel::InitializationResult::FailedToInitialize);
    return;
  }
  // A repeated Initialize must not add a second handler, or one MAX answer would reach the service
  // twice.
  if (!listening_) {
    // MAX answers on its own thread; the answer is handled on the main thread.
    // The handler stays in MAX's list, which goes with the engine; the guard keeps it quiet once
    // the service is gone.
    MaxSdkCallbacks::OnSdkInitializedEvent().Add(
        [guard = lifetime_.Guard([this](const vendor::applovin::SdkConfiguration& answer) {
           OnSdkInitializedEvent(answer);
         })](const vendor::applovin::SdkConfiguration& answer) mutable {
          OnMainThread([guard, answer]() mutable { guard(answer); });
        });
    listening_ = true;
  }
  MaxSdk::SetVerboseLogging(config->VerboseLogging);
  MaxSdk::SetSdkKey(config->_maxSdkKey);
  vendor::adjust::Adjust::GetAdid(
      [guard = lifetime_.Guard([this](const std::string& id) {
         logger_->Debug("MaxSdk user id set to: " + id);
         MaxSdk::SetUserId(id);
       })](std::optional<std::string> adid) mutable {
        // No id leaves MAX's user id as it is. The guard is called inside the queued action, not
        // on the answering thread.
        if (adid) OnMainThread([guard, id = *adid]() mutable { guard(id); });
      });
  DataUsageConsentManager& consent = DataUsageConsentManager::Instance();
  if (!consent.Ready()) {
    logger_->Warn(
        "DataUsageConsentManager is required for ApplovinMediationService. Will continue after "
        "DataUsageConsentManager initialization");
  }
  // The result is ignored: a consent module that failed to initialize also lets MAX start.
  consent.WhenReady([guard = lifetime_.Guard([this] { StartSdk(); })](Toskel::InitializationResult) mutable {
    OnMainThread([guard]() mutable { guard(); });
  });
}

void ApplovinMediationService::StartSdk() {
  std::shared_ptr<ApplovinMediationServiceConfig> config = LoadedConfig();
  // With no timeout manager MAX starts unbounded. Otherwise the timeout is armed before
  // InitializeSdk, so the whole start counts against it.
  if (Toskel::Managers::TimeoutManager* timeouts = Toskel::Managers::TimeoutManager::Instance()) {
    timeouts->CreateContext(kSdkStartContext, config ? config->SdkStartTimeout : 30.0f);
    StartTimeout(kSdkStartContext, /*abortInitializationOnTimeout*/ true);
  }
  MaxSdk::InitializeSdk();
}

void ApplovinMediationService::OnSdkInitializedEvent(const vendor::applovin::SdkConfiguration& configuration) {
  // Two cases end here: a second answer, and one that comes after a timeout made the state final.
  // Going on would replace ads whose raw pointers the getters may have handed out, and report an
  // outcome twice.
  if (answered_ || IsFinal(State().Value())) {
    logger_->WarnFormat("MAX answered its start ({0}) after the service's start had ended; nothing changes",
                        configuration.IsSuccessfullyInitialized);
    return;
  }
  answered_ = true;
  StopTimeout(kSdkStartContext);
  logger_->DebugFormat("Initialized: {0}", configuration.IsSuccessfullyInitialized);
  logger_->DebugFormat("Consent Status: {0}", vendor::applovin::ToString(configuration.ConsentDialogState));
  logger_->Debug("Country Code: " + configuration.CountryCode);
  std::shared_ptr<ApplovinMediationServiceConfig> config = LoadedConfig();
  MaxSdk::SetMuted(config && config->MuteAudio);
  MaxSdk::SetCreativeDebuggerEnabled(Tolvane::IsTesterDevice());
  if (Tolvane::IsTesterDevice() && Tolvane::Config() && Tolvane::Config()->OpenMediationDebuggerOnTestDevices) {
    OpenDebugMenu();
  }
  SetConsent();
  // The ads exist and are initialized before the ads module hears the outcome, whichever it is.
  banner_ = std::make_unique<BusinessBannerAd>();
  interstitial_ = std::make_unique<BusinessInterstitialAd>();
  rewardedVideo_ = std::make_unique<BusinessRewardedVideoAd>();
  banner_->Initialize();
  interstitial_->Initialize();
  rewardedVideo_->Initialize();
  appOpen_->Initialize();
  mrec_->Initialize();
  if (!configuration.IsSuccessfullyInitialized) {
    initEvent_(Toskel::InitializationResult::FailedToInitialize);
    return;
  }
  initEvent_(Toskel::InitializationResult::Initialized);
  // Connected only after a success; the consent known so far was already passed by the SetConsent
  // call above.
  consentUpdated_ = DataUsageConsentManager::ConsentUpdated().Connect(lifetime_.Guard([this] { SetConsent(); }));
}

void ApplovinMediationService::SetConsent() {
  const UserResponse applovin = DataUsageConsentManager::GetConsent(APPLOVIN_TEMPLATE_ID);
  // Unknown leaves MAX's flag as it was; an answer other than Yes or Unknown is passed as false.
  if (applovin != UserResponse::Unknown) MaxSdk::SetHasUserConsent(applovin == UserResponse::Yes);
  logger_->DebugFormat("Applovin consent: {0}", DataUsageConsent::ToString(applovin));
  // This answer is only logged here; it isn't passed to MAX.
  if (DataUsageConsentManager::GetConsent(FACEBOOK_AUDIENCE_NETWORK_TEMPLATE_ID) != UserResponse::Unknown) {
    logger_->DebugFormat("Facebook consent: {0}",
                         DataUsageConsentManager::GetConsent(FACEBOOK_AUDIENCE_NETWORK_TEMPLATE_ID) == UserResponse::Yes);
  }
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
