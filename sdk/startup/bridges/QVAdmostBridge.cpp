/*
 * Gathers the consent answer, the area, the child flag and the settings asset into one start call
 * to the Admost SDK, then turns its answer into the module's result. Control runs from Initialize
 * through the consent wait to StartSdk, and from there through the dispatcher's queue to
 * OnInitialized. The failures found on the way end in Fail. The result callback waits in a member
 * between these steps, so it has to be stored before anything that can lead to StartSdk.
 */
#include "sdk/startup/bridges/QVAdmostBridge.h"

#include <exception>
#include <string>

#include "platform/standins/admost/Admost.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/bridges/detail/BridgeSupport.h"

namespace QuillmoorGames::AdmostBridge {


using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Utilities::CorvaneMainThreadDispatcher;
using vendor::admost::AMRSDK;

namespace {

// Held outside the bridge object so that the static accessors can reach it. A registry reset drops
// both values: the child flag is false again and Config() gives null until the next start.
struct AdmostBridgeState {
  std::shared_ptr<AdmostConfig> admostConfig;
  bool isChildApp = false;
};

// Class-level: made on first use, dropped by SingletonRegistry::Reset.
AdmostBridgeState& Shared() { return Toskel::ClassState<AdmostBridgeState>::Get(); }

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

QVAdmostBridge::QVAdmostBridge() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

bool QVAdmostBridge::IsChildApp() { return Shared().isChildApp; }
void QVAdmostBridge::SetIsChildApp(bool isChildApp) { Shared().isChildApp = isChildApp; }
std::shared_ptr<AdmostConfig> QVAdmostBridge::Config() { return Shared().admostConfig; }

void QVAdmostBridge::Initialize(SetResult setResult) {
  _initEvent = std::move(setResult);
  DataUsageConsentManager& consent = DataUsageConsentManager::Instance();
  if (!consent.Ready()) {
    logger_->Warn(
        "DataUsageConsentManager is required for QVAdmostBridge. Will continue after DataUsageConsentManager "
        "initialization");
  }
  // The result is ignored on purpose of the wait: a consent module that ended in failure still
  // lets the SDK start.
  consent.WhenReady([this](InitializationResult) { StartSdk(); });
}

void QVAdmostBridge::StartSdk() {
  AdmostBridgeState& state = Shared();
  // Stored before the checks, so after a start refused for an empty id Config() still gives the
  // loaded asset, and after one without an asset it gives null.
  state.admostConfig = Toskel::QVUtility::LoadConfig<AdmostConfig>();
  if (!state.admostConfig) return Fail(FailureReason::InvalidConfig);
  if (state.admostConfig->AndroidAppId.empty()) {
    logger_->Error("Application ID is invalid!");
    return Fail(FailureReason::InvalidConfig);
  }

  vendor::admost::AMRSdkConfig config;
  config.ApplicationIdAndroid = state.admostConfig->AndroidAppId;
  // Read once per start; a later SetIsChildApp does not change the configuration already handed
  // over.
  config.IsUserChild = Flag(state.isChildApp);
  config.IsHuaweiApp = state.admostConfig->IsHuaweiApp;
  config.IsApiHttps = state.admostConfig->IsApiHttps;
  const UserResponse consent = DataUsageConsentManager::GetConsent(ADMOST_TEMPLATE_ID);
  // Leaving the field unset keeps "not answered" distinct from the "0" of a refusal.
  if (consent != UserResponse::Unknown) config.UserConsent = Flag(consent == UserResponse::Yes);
  logger_->Info("Admost consent: " + DataUsageConsent::ToString(consent));
  const Area area = DataUsageConsentManager::CurrentArea();
  // Both flags come from the same area value, so at most one is "1": California gives "0" here and
  // "1" below, and an area that is neither gives "0" twice.
  config.SubjectToGDPR = Flag(area == Area::EuropeEconomicArea);
  config.SubjectToCCPA = Flag(area == Area::California);

  auto onMainThread = lifetime().Guard(
      [this](bool isInitialized, const std::string& errorMessage) { OnInitialized(isInitialized, errorMessage); });
  // The message is taken by value and moved into the queued action, because that action runs after
  // this callback has returned.
  auto onAnswer = [onMainThread](bool isInitialized, std::string errorMessage) {
    // Admost answers on its own thread; the bridge's state belongs to the main thread.
    CorvaneMainThreadDispatcher::Enqueue(
        [onMainThread, isInitialized, errorMessage = std::move(errorMessage)]() mutable {
          onMainThread(isInitialized, errorMessage);
        });
  };
  try {
    AMRSDK::startWithConfig(config, onAnswer);
  } catch (const std::exception& error) {
    // The call itself failed: no answer will come, so this is not the answer's failure line.
    logger_->Error("AMRSDK.startWithConfig failed: " + std::string(error.what()));
    Fail(FailureReason::ThirdParty);
  }
}

void QVAdmostBridge::OnInitialized(bool isInitialized, const std::string& errorMessage) {
  if (!isInitialized) {
    logger_->Error("OnInitialized: " + errorMessage);
    return Fail(FailureReason::ThirdParty);
  }
  logger_->Info("OnInitialized");
  _initEvent(InitializationResult::Initialized);
  // Asked for after the result is reported, so a slow or missing id does not hold up the modules
  // waiting for the bridge. The callback holds its own reference to the logger and does not use
  // the bridge.
  Bridges::detail::FetchAttributionId(logger_, [logger = logger_](const std::string& id) {
    AMRSDK::setAdjustUserId(id);
    logger->Debug("Admost SDK adjust user id: " + id);
  });
}

// The reason is set first, so that it is already in place when the failed result is handled.
void QVAdmostBridge::Fail(Toskel::FailureReason reason) {
  SetFailureReason(reason);
  _initEvent(InitializationResult::FailedToInitialize);
}

}  // namespace QuillmoorGames::AdmostBridge
