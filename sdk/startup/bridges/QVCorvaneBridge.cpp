/*
 * Starts the online services in a coroutine on the main thread and reports one result for each run
 * of it. A run ends in one of three ways: an exception, a final state other than Initialized, or
 * success. Only success goes on to ask for the attribution id, and the result is reported before
 * that, so it does not depend on the id.
 */
#include "sdk/startup/bridges/QVCorvaneBridge.h"

#include <exception>
#include <string>

#include "platform/standins/corvane/CorvaneServices.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/bridges/detail/BridgeSupport.h"

namespace QuillmoorGames::CorvaneBridge {


using Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Utilities::CorvaneMainThreadDispatcher;
using vendor::corvane::CorvaneServices;
using vendor::corvane::ServicesInitializationState;

QVCorvaneBridge::QVCorvaneBridge() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

void QVCorvaneBridge::Initialize(SetResult setResult) {
  // The dispatcher runs the action on the main thread; the routine it starts goes on by itself.
  CorvaneMainThreadDispatcher::EnqueueAsync([this, setResult] { InitializeServices(setResult); });
}

// The callback is a by-value parameter, so the coroutine keeps its own copy while it is suspended.
engine::Task<void> QVCorvaneBridge::InitializeServices(SetResult setResult) {
  // The failure is carried out of the try block, which covers only the services' own start. An
  // exception thrown by the result callback further down is therefore not taken for a failed
  // start.
  std::exception_ptr failure;
  try {
    vendor::corvane::InitializationOptions options;
    options.SetEnvironmentName(std::string(kEnvironmentName));
    engine::Task<void> initialization = CorvaneServices::InitializeAsync(std::move(options));
    co_await initialization;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    Bridges::detail::WithException(failure, [this](const std::exception& error) {
      logger_->Error("Exception during Corvane Gaming Services initialization.", error);
    });
    SetFailureReason(FailureReason::ThirdParty);
    setResult(InitializationResult::FailedToInitialize);
    co_return;
  }

  // An await that ends without an exception is not yet success; the state decides.
  const ServicesInitializationState state = CorvaneServices::State();
  if (state != ServicesInitializationState::Initialized) {
    logger_->Error("CGS init result: " + std::string(vendor::corvane::ToString(state)));
    SetFailureReason(FailureReason::ThirdParty);
    setResult(InitializationResult::FailedToInitialize);
    co_return;
  }
  logger_->Info("Corvane Gaming Services initialization is completed.");
  setResult(InitializationResult::Initialized);
  Bridges::detail::FetchAttributionId(logger_, [logger = logger_](const std::string& id) {
    CorvaneServices::SetExternalUserId(id);
    logger->Debug("CorvaneServices External User ID: " + id);
  });
}

}  // namespace QuillmoorGames::CorvaneBridge
