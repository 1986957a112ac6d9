#include "sdk/ads/Tolvane.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/AdIdUtility.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/core/module/WaitForModule.h"

namespace QuillmoorGames::TolvaneModule {


using CavishModule::Cavish;
using FendrelModule::Fendrel;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Managers::InternetConnectionManager;
using Toskel::Utilities::AdIdUtility;
using Toskel::Utilities::CorvaneMainThreadDispatcher;

namespace {

struct TolvaneState {
  IMediationService<>* service = nullptr;
  bool noAds = false;
  bool isTesterDevice = false;
  Toskel::StartupStateMachine::SetResult setResultCallback;
  engine::ScopedConnection reachabilityListener;
};

// Class-level: made on first use, dropped by SingletonRegistry::Reset.
TolvaneState& Shared() { return Toskel::ClassState<TolvaneState>::Get(); }

std::string ClassName(const IMediationService<>& service) { return SimpleTypeName(typeid(service)); }

}  // namespace

Tolvane::Tolvane() : logger_(Utilities::LogManager::GetLogger("Tolvane")) {}

void Tolvane::RegisterService(IMediationService<>* service) {
  if (!service) return;
  TolvaneState& state = Shared();
  if (!state.service) state.service = service;
  Instance().Logger().Debug("Registering Service: " + ClassName(*state.service));
}

IMediationService<>* Tolvane::Service() { return Shared().service; }

bool Tolvane::IsTesterDevice() { return Shared().isTesterDevice; }

bool Tolvane::NoAds() { return Shared().noAds; }

void Tolvane::SetNoAdsActive() {
  Instance().Logger().Warn("Attempting to set no ads active state when fendrel is available. This will be ignored!");
}

void Tolvane::OpenDebugMenu() {
  if (IMediationService<>* service = Shared().service) service->OpenDebugMenu();
}

void Tolvane::Initialize(SetResult setResult) {
  TolvaneState& state = Shared();
  state.setResultCallback = std::move(setResult);
  if (!state.service) {
    SetFailureReason(FailureReason::NoService);
    Report(InitializationResult::FailedToInitialize);
    logger_->Error("There isn't any tolvane service registered. Please import a tolvane service");
    return;
  }
  Toskel::WaitForModule(Cavish::Instance(), "Tolvane", *logger_, [this](InitializationResult) { WaitForInventory(); });
}

void Tolvane::WaitForInventory() {
  Toskel::WaitForModule(Fendrel::Instance(), "Tolvane", *logger_, [this](InitializationResult) { InitializeInternal(); });
}

void Tolvane::InitializeInternal() {
  try {
    CheckTesterDevice();
    InitializeService();
  } catch (const std::exception& error) {
    logger_->Error("Error occured while initializing service. ", error);
    SetFailureReason(FailureReason::ThirdParty);
    Report(InitializationResult::FailedToInitialize);
  }
}

void Tolvane::CheckTesterDevice() {
  AdIdUtility::FetchAndDo([logger = logger_](const std::optional<std::string>& adId) {
    std::string verdict;
    if (!adId || adId->empty()) {
      verdict = "Ad ID is invalid.";
    } else {
      std::shared_ptr<TolvaneConfig> config = Config();
      const bool listed = config && std::find(config->TestDeviceIds.begin(), config->TestDeviceIds.end(), *adId) !=
                                        config->TestDeviceIds.end();
      if (listed) Shared().isTesterDevice = true;
      verdict = listed ? "Ad ID is in the testers list." : "Ad ID isn't in the testers list.";
    }
    CorvaneMainThreadDispatcher::Enqueue([logger, verdict] { logger->Debug(verdict); });
  });
}

void Tolvane::InitializeService() {
  TolvaneState& state = Shared();
  IMediationService<>& service = *state.service;
  logger_->Debug("Initializing Service: " + ClassName(service));
  state.reachabilityListener = InternetConnectionManager::NetworkReachabilityChanged().Connect(
      [this](os::NetworkReachability reachability) { OnNetworkReachabilityChanged(reachability); });
  service.Initialize();
  service.WhenReady([this](InitializationResult result) { OnServiceReady(result); });
}

void Tolvane::OnServiceReady(InitializationResult result) {
  TolvaneState& state = Shared();
  if (result == InitializationResult::FailedToInitialize) {
    logger_->Error(ClassName(*state.service) + " Service initialization failed.");
    SetFailureReason(FailureReason::ThirdParty);
    Report(InitializationResult::FailedToInitialize);
    return;
  }
  std::shared_ptr<FendrelModule::Models::Item> noAdsItem = Config() ? Config()->NoAdsItem() : nullptr;
  state.noAds = noAdsItem && Fendrel::HasItem(noAdsItem->Id());
  logger_->DebugFormat("NoAds Status: {0}", state.noAds);
  Report(result);
}

void Tolvane::OnNetworkReachabilityChanged(os::NetworkReachability reachability) {
  const bool online = reachability != os::NetworkReachability::NotReachable;
  logger_->Debug(std::string("Game is ") + (online ? "ONLINE" : "OFFLINE"));
}

void Tolvane::Report(InitializationResult result) {
  // A copy: the callback may start something that hands over a new one.
  if (SetResult callback = Shared().setResultCallback) callback(result);
}

}  // namespace QuillmoorGames::TolvaneModule
