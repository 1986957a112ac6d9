/*
 * Checks the Firebase dependencies, reports the module's result and then sets up the crash
 * reporter. An exception ends the start before that set-up, while an unavailable status is
 * reported as a failure and still goes on to it. From then on the consent module drives
 * ApplyConsent, first when it is ready and again at each update.
 */
#include "sdk/startup/bridges/QVFirebaseBridge.h"

#include <exception>
#include <string>

#include "platform/standins/firebase/Crashlytics.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/startup/bridges/detail/BridgeSupport.h"

namespace QuillmoorGames::FirebaseBridge {


using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using vendor::firebase::Crashlytics;
using vendor::firebase::DependencyStatus;

QVFirebaseBridge::QVFirebaseBridge() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

void QVFirebaseBridge::Initialize(SetResult setResult) { InitializeFirebase(std::move(setResult)); }

engine::Task<void> QVFirebaseBridge::InitializeFirebase(SetResult setResult) {
  // A placeholder until the check answers; if the check throws, the failure branch returns before
  // the status is read.
  DependencyStatus status = DependencyStatus::UnavailableOther;
  std::exception_ptr failure;
  try {
    engine::Task<DependencyStatus> check = vendor::firebase::FirebaseApp::CheckAndFixDependenciesAsync();
    status = co_await check;
    // Fetched inside the try block, so an exception from getting the app also counts as a failed
    // start. The pointer is left as it was for other statuses.
    if (status == DependencyStatus::Available) firebaseApp_ = vendor::firebase::FirebaseApp::DefaultInstance();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    Bridges::detail::WithException(failure, [](const std::exception& error) {
      Utilities::Extensions::Log(error, "Failed to initialize Firebase SDK.");
    });
    SetFailureReason(FailureReason::ThirdParty);
    setResult(InitializationResult::FailedToInitialize);
    co_return;
  }
  // Reported outside the guard: a waiter's fault is not the SDK's.
  if (status == DependencyStatus::Available) {
    logger_->Info("Firebase app initialization completed.");
    setResult(InitializationResult::Initialized);
  } else {
    logger_->Error("Firebase app init result: " + std::string(vendor::firebase::ToString(status)));
    SetFailureReason(FailureReason::ThirdParty);
    setResult(InitializationResult::FailedToInitialize);
  }
  // Comes after the result, so code that runs from the result callback cannot count on the crash
  // reporter's set-up.
  InitializeCrashlytics();
}

void QVFirebaseBridge::InitializeCrashlytics() {
  DataUsageConsentManager::Instance().WhenReady([this](InitializationResult) {
    // The current answer is applied by hand before connecting, because the signal only tells of
    // later updates. The ready result is not looked at, so a failed consent module leads here too.
    ApplyConsent();
    consentUpdated_ = DataUsageConsentManager::ConsentUpdated().Connect([this] { ApplyConsent(); });
  });
  Bridges::detail::FetchAttributionId(logger_, [logger = logger_](const std::string& id) {
    Crashlytics::SetUserId(id);
    logger->Debug("Crashlytics user ID: " + id);
  });
  logger_->Info("Crashlytics initialization completed.");
}

// Anything but Yes switches collection off, an unanswered consent included. The log line shows the
// answer itself, not the switch, so any other word than Yes there means off.
void QVFirebaseBridge::ApplyConsent() {
  const UserResponse answer = DataUsageConsentManager::GetConsent(kCrashlyticsTemplateId);
  Crashlytics::SetIsCrashlyticsCollectionEnabled(answer == UserResponse::Yes);
  logger_->Debug("Crashlytics collection enabled: " + DataUsageConsent::ToString(answer));
}

}  // namespace QuillmoorGames::FirebaseBridge
