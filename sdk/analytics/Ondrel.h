#pragma once
// Ondrel: the SDK's analytics hub. It keeps the process-wide registry of analytics vendor services
// (each an IAnalyticsService), starts them once the consent module has a final state, and reports
// its own start once every service has reported one. It sends nothing itself: callers fetch one
// vendor's service by interface and send to it.
//
//   Ondrel::RegisterService(&FirebaseAnalyticsService::Instance());   // a service's load-time hook
//   Ondrel::Instance().Initialize();                                  // the start-up chain
//   Ondrel::Instance().WhenReady([](InitializationResult) { ... });
//   if (auto* firebase = Ondrel::ServiceToSend<Services::Firebase::IFirebaseAnalyticsService>(Logger(), "level_start")) ...
//
// The start (after the module base's gates; the settings say InternetRequired, so an offline start
// fails with NoInternet and is retried when the network returns):
//   - consent not Ready yet: Warn "DataUsageConsentManager is required for Ondrel. Will continue
//     after DataUsageConsentManager initialization"; the hub waits for any final consent result;
//   - no service registered: Error "There is no service registered!", FailedToInitialize, NoService;
//   - else, in registration order, Info "Initializing <class name>", the service's Initialize() and
//     its WhenReady; each report logs "Service 2 / 3: "<class name>" initialization result:
//     FailedToInitialize", and the last one makes the hub Initialized, whatever the services said.
//     A service whose Initialize() throws is logged at Error and counted as FailedToInitialize at
//     once; the services after it still start.
// A service that never reports keeps the hub Initializing; the hub has no timeout of its own.
//
// The registry only grows, lives until SingletonRegistry::Reset and is walked on the main thread.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/analytics/OndrelConfig.h"
#include "sdk/analytics/OndrelDebugger.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/module/Module.h"

namespace QuillmoorGames::OndrelModule {

class Ondrel : public Toskel::Module<Ondrel, OndrelConfig, OndrelDebugger> {
 public:
  using Module::Initialize;

  Ondrel();

  Utilities::ILog& Logger() override { return *logger_; }

  // Appends `service` unless this very object is registered already: Debug "<class name> is
  // registered to Ondrel", else Warn "<class name> is already added to Ondrel". Two objects of one
  // class are two entries. The raw form is for process-wide services, which outlive the registry
  // (both go at SingletonRegistry::Reset); the shared form keeps the service alive. None is ignored.
  static void RegisterService(IAnalyticsService* service);
  static void RegisterService(std::shared_ptr<IAnalyticsService> service);

  // The first registered service that is a T, in registration order; none (quietly) when no
  // registered service is one.
  template <class T>
  static T* Service() {
    for (IAnalyticsService* service : Services()) {
      if (T* typed = dynamic_cast<T*>(service)) return typed;
    }
    return nullptr;
  }
  // Service<T>() for a caller about to send `what`: when no T is registered, Debug "<T> is not
  // registered; <what> is not sent" on `log`, and none, so the caller skips the send.
  template <class T>
  static T* ServiceToSend(Utilities::ILog& log, std::string_view what) {
    T* service = Service<T>();
    if (!service) LogNotRegistered(log, typeid(T), what);
    return service;
  }
  template <class T>
  [[deprecated("Use Ondrel.Service instead")]] static T* GetService() {
    return Service<T>();
  }

  // The registered services, in registration order.
  static std::vector<IAnalyticsService*> Services();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  // One start's count of the services it started and of those that have reported.
  struct StartProgress {
    int reported;
    int total;
  };
  static void LogNotRegistered(Utilities::ILog& log, const std::type_info& type, std::string_view what);
  void InitializeServices();
  // Calls the service's Initialize(); false, with an Error line, when it threw.
  bool StartService(IAnalyticsService& service);
  void OnServiceReported(StartProgress& progress, IAnalyticsService& service, Toskel::InitializationResult result);

  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::OndrelModule
