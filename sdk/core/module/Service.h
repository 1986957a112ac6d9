#pragma once
// Service<TService, TModule, TModuleConfig, TModuleDebugger>: the base of a vendor backend of one
// module (the ads module's mediation service, the analytics services, the remote-configuration
// providers, the consent platform). It reads its module's settings, registers itself with its
// module, runs the start-up state machine of StartupStateMachine.h and may give up its start after
// a named timeout.
//
//   class FirebaseAnalyticsService
//       : public Toskel::Service<FirebaseAnalyticsService, Ondrel, OndrelConfig, OndrelDebugger> {
//    public:
//     using Service::Initialize;
//     Utilities::ILog& Logger() override { return *logger_; }
//    protected:
//     void RegisterToModule() override { Ondrel::RegisterService(&Instance()); }
//     void Initialize(SetResult setResult) override {
//       StartTimeout(Managers::TimeoutManager::InitializationContext);
//       vendor.Start([this, setResult] { StopTimeout(Managers::TimeoutManager::InitializationContext);
//                                        setResult(InitializationResult::Initialized); });
//     }
//    private:
//     std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("FirebaseAnalyticsService");
//   };
//   // RegisterToModule():
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "FirebaseAnalyticsService::Inject", &FirebaseAnalyticsService::Inject);
//
// Initialize() has no settings, enabled or network gates: from NotInitialized only (else Error
// "Initialization already started or done!"), FailureReason Unknown, Initializing, Info
// "Initializing..." and the service's own Initialize(setResult). A service with remote settings of
// its own registers them (RemoteConfigRegistration) in its hook before calling Inject().
//
// Timeouts (TimeoutManager, real time): StartTimeout(context, abort) listens on the named context
// (an unknown one is made with the 10 s default; one that has run out calls back at once, inside
// the call). When it runs out: FailureReason Timeout, whatever the state, and with abort set
// FailedToInitialize - also for a service that succeeded and never called StopTimeout.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/StartupStateMachine.h"

namespace QuillmoorGames::Toskel {

template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
class Service : public StartupStateMachine {
 public:
  // The service object, made on the first read (once, even when threads read at the same time).
  static TService& Instance() {
    static_assert(std::is_base_of_v<Service, TService>, "TService is the service class deriving from Service");
    return InstanceOf<TService>();
  }
  // The owning module's instance and settings.
  static TModule& Module() { return TModule::Instance(); }
  static auto ModuleConfig() { return TModule::Config(); }

  // The standard load-time hook (before the first scene): RegisterToModule().
  static void Inject() { static_cast<Service&>(Instance()).RegisterToModule(); }

  void Initialize() override {
    if (RefuseSecondStart()) return;
    BeginStart();
    LogStartLine();
    Initialize(MakeSetResult());
  }

  using StartupStateMachine::WhenInitialized;
  // As WhenInitialized(callback); when it has to wait and `methodName` is not empty, also Warn
  // "<methodName> will be invoked after successful initialization" now and Info "<methodName>
  // invoked after successful initialization" right after the callback ran.
  void WhenInitialized(InitializedCallback callback, std::string_view methodName) {
    if (Ready() || methodName.empty()) return StartupStateMachine::WhenInitialized(std::move(callback));
    const std::string name(methodName);
    Logger().Warn(name + " will be invoked after successful initialization");
    StartupStateMachine::WhenInitialized([this, name, callback = std::move(callback)] {
      if (!callback) return;
      callback();
      Logger().Info(name + " invoked after successful initialization");
    });
  }

 protected:
  Service() = default;

  // Hands Instance() to the module's registry of services.
  virtual void RegisterToModule() = 0;
  // The service's own start.
  virtual void Initialize(SetResult setResult) = 0;

  // The line of a start that runs past its time-out without failing.
  static constexpr std::string_view kStillWaiting = "No answer before the time-out; still waiting for it.";

  // Whether a timeout fails the start; set by StartTimeout.
  bool AbortInitializationOnTimeout() const { return abortInitializationOnTimeout_; }

  // Listens once per context: a second start on a context this service still listens on adds nothing.
  void StartTimeout(std::string_view context, bool abortInitializationOnTimeout = true) {
    abortInitializationOnTimeout_ = abortInitializationOnTimeout;
    Managers::TimeoutManager* manager = Managers::TimeoutManager::Instance();
    if (!manager) return;
    auto found = timeouts_.find(context);
    if (found != timeouts_.end() && found->second.connected()) return;
    engine::ScopedConnection connection = manager->StartListeningForTimeout(context, [this] { OnTimeout(); });
    timeouts_.insert_or_assign(std::string(context), std::move(connection));
  }
  // Stops listening on the context; nothing when the context is unknown or this service is not
  // listening on it.
  void StopTimeout(std::string_view context) {
    if (auto found = timeouts_.find(context); found != timeouts_.end()) timeouts_.erase(found);
  }

 private:
  void OnTimeout() {
    SetFailureReason(::QuillmoorGames::Toskel::FailureReason::Timeout);
    if (abortInitializationOnTimeout_) {
      SetState(InitializationResult::FailedToInitialize);
      return;
    }
    // A start that goes on past its time-out writes no failure line; this one says that its vendor
    // has not answered yet.
    if (State().Value() == InitializationResult::Initializing) Logger().Warn(kStillWaiting);
  }

  bool abortInitializationOnTimeout_ = true;
  // Where this service listens, by context; the connections stop listening when the service goes.
  std::map<std::string, engine::ScopedConnection, std::less<>> timeouts_;
};

}  // namespace QuillmoorGames::Toskel
