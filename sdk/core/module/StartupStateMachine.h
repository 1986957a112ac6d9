#pragma once
// The start-up state machine that every module, vendor service and vendor-SDK bridge runs: its
// observable State, why the last start failed, how long it took, and the two kinds of waiters.
// Module<>, Service<> and SDKBridge<> derive from it and add their gates; nothing else does.
//
//   from                         event                              to
//   NotInitialized               Initialize()                       Initializing
//   Initializing                 settings missing / disabled        FailedToInitialize (module)
//   Initializing                 network unreachable                FailedToInitialize, NoInternet
//   FailedToInitialize+NoInternet  the network returns               NotInitialized, then Initializing
//   Initializing                 the derived start reports          that result
//   any                          service timeout (abort)            FailedToInitialize, Timeout
//   any but NotInitialized       Initialize()                       unchanged, Error line
//
// Waiters:
//   WhenReady(callback)       once, with the first final state (at once when the state is final);
//                             a waiter served by a failure is not called again by a later success.
//   WhenInitialized(callback) once, when the state is Initialized (at once when it is); failures
//                             pass it by, so a restart that succeeds serves it.
// A final state is logged ("Initialization completed in 0.25 seconds." or "Initialization failed
// with reason: NoInternet. It took 0 seconds.", "Late " in front after a network-return restart),
// stored in State (whose subscribers hear it only when it changes the value), and then handed to
// every waiter, so a State subscriber sees the final value before any waiter runs.
//
// Main thread: every call, the result callback included. Adding waiters is safe from any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/os/Network.h"
#include "sdk/core/Subject.h"
#include "sdk/core/contracts/IAsyncInitialize.h"
#include "sdk/core/contracts/IInitializeHandler.h"
#include "sdk/core/logging/ILog.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel {

template <class TModule, class TModuleConfig, class TModuleDebugger>
class Module;
template <class TService, class TModule, class TModuleConfig, class TModuleDebugger>
class Service;
template <class TSDKBridge>
class SDKBridge;

class StartupStateMachine : public IAsyncInitialize, public IInitializeHandler {
 public:
  // The result callback a derived start reports through; every report goes to SetState. Reports
  // made after the object is gone are dropped.
  using SetResult = std::function<void(InitializationResult)>;
  using InitializedCallback = std::function<void()>;

  StartupStateMachine(const StartupStateMachine&) = delete;
  StartupStateMachine& operator=(const StartupStateMachine&) = delete;

  // The only way to start; see the bases for their gates.
  virtual void Initialize() = 0;

  void WhenReady(ReadyCallback callback) override;
  void WhenInitialized(InitializedCallback callback);

  Subject<InitializationResult>& State() override { return _initResult; }
  const Subject<InitializationResult>& State() const { return _initResult; }
  // True exactly while State is Initialized.
  bool Ready() const { return _initResult.Value() == InitializationResult::Initialized; }
  ::QuillmoorGames::Toskel::FailureReason FailureReason() const override { return failureReason_; }
  // Seconds from the start of the last start to its final state: 0 before the first start, about
  // 0 while a start runs.
  double InitializationDuration() const override;

  // The object's named logger.
  virtual ::QuillmoorGames::Utilities::ILog& Logger() = 0;

 protected:
  StartupStateMachine();
  ~StartupStateMachine() override;

  // The process-wide object of the deriving class T (Instance() of the bases): made on the first
  // read, once, even when threads read at the same time; kept until SingletonRegistry::Reset.
  template <class T>
  static T& InstanceOf() {
    static_assert(requires(T& object) { object.Initialize(); },
                  "the class's own Initialize(setResult) hides Initialize(): add `using Module::Initialize;` "
                  "(or Service::, SDKBridge::)");
    return ClassState<T>::Get([] { return new T(); });
  }

  // Ends when the object goes: the result callback, the listeners and the deriving class's late
  // work (waits on other modules, answers queued for the main thread, routines) take
  // lifetime().Guard(...) or check lifetime().token(), so none of it reaches an object that is gone.
  const engine::Lifetime& lifetime() const { return lifetime_; }

  // Why the start failed; set it before reporting FailedToInitialize.
  void SetFailureReason(::QuillmoorGames::Toskel::FailureReason reason) { failureReason_ = reason; }

 private:
  template <class, class, class>
  friend class Module;
  template <class, class, class, class>
  friend class Service;
  template <class>
  friend class SDKBridge;

  // A one-shot waiter: it leaves the list at the first state it wants, before its callback runs.
  struct Waiter {
    std::uint64_t id;
    bool (*wants)(InitializationResult);
    std::function<void(InitializationResult)> callback;
  };
  using WaiterList = std::vector<std::shared_ptr<Waiter>>;

  // ---- the steps the bases' Initialize() are made of ----

  // Logs Error "Initialization already started or done!" and answers true unless NotInitialized.
  bool RefuseSecondStart();
  // FailureReason Unknown, Initializing, start and end time now.
  void BeginStart();
  // FailureReason `reason` and FailedToInitialize.
  void Fail(::QuillmoorGames::Toskel::FailureReason reason);
  // While InternetConnectionManager says the network is unreachable: the offline line at `level`,
  // NoInternet, and a restart at its first change to a reachable state. True when it failed.
  bool FailWhileOffline(::QuillmoorGames::Utilities::LogLevel level);
  // "Initializing...", or "LateInitializing..." after a network-return restart.
  void LogStartLine();
  SetResult MakeSetResult();

  void SetState(InitializationResult result);
  void AddWaiter(bool (*wants)(InitializationResult), std::function<void(InitializationResult)> callback);
  // Removes the waiter; false when it was gone already.
  bool TakeWaiter(std::uint64_t id);
  void OnNetworkReachabilityChanged(os::NetworkReachability reachability);

  bool LateInitialized() const { return lateInitialized_; }
  void SetLateInitialized(bool late) { lateInitialized_ = late; }

  Subject<InitializationResult> _initResult{InitializationResult::NotInitialized};
  ::QuillmoorGames::Toskel::FailureReason failureReason_ = ::QuillmoorGames::Toskel::FailureReason::Unknown;
  bool lateInitialized_ = false;
  std::chrono::system_clock::time_point _startTime{};
  std::chrono::system_clock::time_point _endTime{};

  // Replaced whole on every change, so a notification walks a list nobody edits underneath it.
  mutable std::mutex waitersMutex_;
  std::shared_ptr<const WaiterList> _initStateEvent = std::make_shared<const WaiterList>();
  std::uint64_t nextWaiterId_ = 0;

  engine::ScopedConnection reachabilityListener_;
  engine::Lifetime lifetime_;  // the last member
};

}  // namespace QuillmoorGames::Toskel
