#include "sdk/analytics/Ondrel.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/Singleton.h"

namespace QuillmoorGames::OndrelModule {

using Toskel::InitializationResult;

namespace {

// The hub's class-level state: one per process, forgotten by SingletonRegistry::Reset.
struct OndrelState : Toskel::Singleton<OndrelState> {
  std::vector<std::shared_ptr<IAnalyticsService>> services;
  Toskel::StartupStateMachine::SetResult setResultCallback;
};

std::string ClassName(const IAnalyticsService& service) { return SimpleTypeName(typeid(service)); }

}  // namespace

Ondrel::Ondrel() : logger_(Utilities::LogManager::GetLogger("Ondrel")) {}

void Ondrel::RegisterService(IAnalyticsService* service) {
  // Not owned: the aliasing pointer shares no ownership with anything.
  RegisterService(std::shared_ptr<IAnalyticsService>(std::shared_ptr<void>(), service));
}

void Ondrel::RegisterService(std::shared_ptr<IAnalyticsService> service) {
  if (!service) return;
  std::vector<std::shared_ptr<IAnalyticsService>>& services = OndrelState::Instance().services;
  Utilities::ILog& log = Instance().Logger();
  const bool present = std::any_of(services.begin(), services.end(),
                                   [&](const std::shared_ptr<IAnalyticsService>& held) { return held.get() == service.get(); });
  if (present) {
    log.Warn(ClassName(*service) + " is already added to Ondrel");
    return;
  }
  log.Debug(ClassName(*service) + " is registered to Ondrel");
  services.push_back(std::move(service));
}

std::vector<IAnalyticsService*> Ondrel::Services() {
  std::vector<IAnalyticsService*> services;
  for (const auto& service : OndrelState::Instance().services) services.push_back(service.get());
  return services;
}

void Ondrel::LogNotRegistered(Utilities::ILog& log, const std::type_info& type, std::string_view what) {
  if (log.IsDebugEnabled()) log.Debug(SimpleTypeName(type) + " is not registered; " + std::string(what) + " is not sent");
}

void Ondrel::Initialize(SetResult setResult) {
  OndrelState::Instance().setResultCallback = std::move(setResult);
  DataUsageConsent::DataUsageConsentManager& consent = DataUsageConsent::DataUsageConsentManager::Instance();
  if (!consent.Ready()) {
    Logger().Warn(
        "DataUsageConsentManager is required for Ondrel. Will continue after DataUsageConsentManager initialization");
  }
  // Any final consent result will do: the services ask consent themselves.
  consent.WhenReady([this](InitializationResult) { InitializeServices(); });
}

void Ondrel::InitializeServices() {
  OndrelState& state = OndrelState::Instance();
  if (state.services.empty()) {
    Logger().Error("There is no service registered!");
    SetFailureReason(Toskel::FailureReason::NoService);
    state.setResultCallback(InitializationResult::FailedToInitialize);
    return;
  }
  // A copy: a service registered while the others start is neither started nor waited for by this
  // start, so the reports are counted against the copy; counted against the live list, the hub would
  // wait for a report that never comes.
  const std::vector<std::shared_ptr<IAnalyticsService>> services = state.services;
  auto progress = std::make_shared<StartProgress>(StartProgress{0, static_cast<int>(services.size())});
  for (const std::shared_ptr<IAnalyticsService>& service : services) {
    Logger().Info("Initializing " + ClassName(*service));
    if (!StartService(*service)) {
      OnServiceReported(*progress, *service, InitializationResult::FailedToInitialize);
      continue;
    }
    service->WhenReady([this, progress, held = service.get()](InitializationResult result) {
      OnServiceReported(*progress, *held, result);
    });
  }
}

bool Ondrel::StartService(IAnalyticsService& service) {
  // One vendor that throws must not keep the others from starting nor the hub from reporting.
  try {
    service.Initialize();
    return true;
  } catch (const std::exception& exception) {
    Logger().Error(ClassName(service) + " failed to initialize", exception);
  } catch (...) {
    Logger().Error(ClassName(service) + " failed to initialize");
  }
  return false;
}

void Ondrel::OnServiceReported(StartProgress& progress, IAnalyticsService& service, InitializationResult result) {
  ++progress.reported;
  Logger().InfoFormat("Service {0} / {1}: \"{2}\" initialization result: {3}", progress.reported, progress.total,
                      ClassName(service), result);
  if (progress.reported == progress.total) OndrelState::Instance().setResultCallback(InitializationResult::Initialized);
}

// Before the first scene: the debug page, and the start when the settings say AutoInitialize.
}  // namespace QuillmoorGames::OndrelModule
