/*
 * Carries a start from its first gate to its final state and serves the callbacks waiting for it.
 * Every state change goes through SetState, which logs a final result, stores it and then walks a
 * snapshot of the waiter list. An offline failure leaves a reachability listener behind, and that
 * listener sets the state back and calls the derived Initialize() again. The bases call
 * RefuseSecondStart before BeginStart, because BeginStart itself doesn't check the current state.
 */
#include "sdk/core/module/StartupStateMachine.h"

#include <utility>

#include "platform/engine/Time.h"
#include "sdk/core/managers/InternetConnectionManager.h"

namespace QuillmoorGames::Toskel {

using Managers::InternetConnectionManager;

namespace {
bool IsInitialized(InitializationResult state) { return state == InitializationResult::Initialized; }
}  // namespace

StartupStateMachine::StartupStateMachine() = default;

StartupStateMachine::~StartupStateMachine() = default;

double StartupStateMachine::InitializationDuration() const {
  return std::chrono::duration<double>(_endTime - _startTime).count();
}

void StartupStateMachine::WhenReady(ReadyCallback callback) {
  if (IsFinal(_initResult.Value())) {
    if (callback) callback(_initResult.Value());
    return;
  }
  AddWaiter(&IsFinal, [callback = std::move(callback)](InitializationResult state) {
    if (callback) callback(state);
  });
}

void StartupStateMachine::WhenInitialized(InitializedCallback callback) {
  if (_initResult.Value() == InitializationResult::Initialized) {
    if (callback) callback();
    return;
  }
  AddWaiter(&IsInitialized, [callback = std::move(callback)](InitializationResult) {
    if (callback) callback();
  });
}

bool StartupStateMachine::RefuseSecondStart() {
  if (_initResult.Value() == InitializationResult::NotInitialized) return false;
  Logger().Error("Initialization already started or done!");
  return true;
}

void StartupStateMachine::BeginStart() {
  failureReason_ = ::QuillmoorGames::Toskel::FailureReason::Unknown;
  SetState(InitializationResult::Initializing);
  // Taken after State's subscribers have heard Initializing, so their work isn't counted. Equal
  // start and end times also clear the previous start's duration.
  _startTime = engine::DeviceTime::UtcNow();
  _endTime = _startTime;
}

void StartupStateMachine::Fail(::QuillmoorGames::Toskel::FailureReason reason) {
  failureReason_ = reason;
  SetState(InitializationResult::FailedToInitialize);
}

bool StartupStateMachine::FailWhileOffline(Utilities::LogLevel level) {
  if (InternetConnectionManager::NetworkReachability() != os::NetworkReachability::NotReachable) return false;
  constexpr std::string_view offline = "App is offline, will initialize again after being online.";
  if (level == Utilities::LogLevel::Error) {
    Logger().Error(offline);
  } else {
    Logger().Warn(offline);
  }
  Fail(::QuillmoorGames::Toskel::FailureReason::NoInternet);
  // Connected only after the failure is stored, so the restart finds a finished start to set back.
  // The guard keeps a change that arrives after this object's end from reaching it.
  reachabilityListener_ = InternetConnectionManager::NetworkReachabilityChanged().Connect(
      lifetime_.Guard([this](os::NetworkReachability reachability) { OnNetworkReachabilityChanged(reachability); }));
  return true;
}

void StartupStateMachine::OnNetworkReachabilityChanged(os::NetworkReachability reachability) {
  if (reachability == os::NetworkReachability::NotReachable) return;
  // One restart per offline failure: if the new start finds the network gone again,
  // FailWhileOffline connects anew.
  reachabilityListener_.Disconnect();
  failureReason_ = ::QuillmoorGames::Toskel::FailureReason::Unknown;
  // Without this step back, Initialize() would be turned away by RefuseSecondStart, as the state
  // is still FailedToInitialize.
  SetState(InitializationResult::NotInitialized);
  // Set before Initialize(), whose log lines read it.
  lateInitialized_ = true;
  Initialize();
}

void StartupStateMachine::LogStartLine() { Logger().Info(lateInitialized_ ? "LateInitializing..." : "Initializing..."); }

StartupStateMachine::SetResult StartupStateMachine::MakeSetResult() {
  // The callback may report more than once, and each report is applied. After a failure and then
  // Initialized, a WhenReady waiter has been served by the failure and a WhenInitialized waiter by
  // the success.
  return lifetime_.Guard([this](InitializationResult result) { SetState(result); });
}

void StartupStateMachine::SetState(InitializationResult result) {
  if (IsFinal(result)) {
    // The end time comes first because the log lines below print the duration: a start at 10.0 s
    // that ends at 11.5 s logs 1.5.
    _endTime = engine::DeviceTime::UtcNow();
    const std::string_view prefix = lateInitialized_ ? "Late " : "";
    if (result == InitializationResult::Initialized) {
      Logger().InfoFormat("{0}Initialization completed in {1} seconds.", prefix, InitializationDuration());
    } else {
      Logger().ErrorFormat("{0}Initialization failed with reason: {1}. It took {2} seconds.", prefix, failureReason_,
                           InitializationDuration());
    }
  }
  _initResult.SetValue(result);

  std::shared_ptr<const WaiterList> waiters;
  {
    std::lock_guard lock(waitersMutex_);
    waiters = _initStateEvent;
  }
  // Every waiter hears the state as stored now, even if an earlier one reported another.
  const InitializationResult state = _initResult.Value();
  // A copy held on the stack, like the waiter snapshot, so both can still be read if a callback
  // destroys this object.
  const engine::CancellationToken gone = lifetime_.token();
  for (const auto& waiter : *waiters) {
    if (gone.isCancellationRequested()) return;  // a waiter let go of this object
    if (!waiter->wants(state)) continue;
    // Taken before it runs, so a report made inside the callback can't serve it a second time.
    if (!TakeWaiter(waiter->id)) continue;
    waiter->callback(state);
  }
}

void StartupStateMachine::AddWaiter(bool (*wants)(InitializationResult),
                                    std::function<void(InitializationResult)> callback) {
  // A waiter added from inside a callback goes into a new list that the running walk doesn't see;
  // it waits for a later SetState.
  std::lock_guard lock(waitersMutex_);
  auto next = std::make_shared<WaiterList>(*_initStateEvent);
  next->push_back(std::make_shared<Waiter>(Waiter{++nextWaiterId_, wants, std::move(callback)}));
  _initStateEvent = std::move(next);
}

bool StartupStateMachine::TakeWaiter(std::uint64_t id) {
  std::lock_guard lock(waitersMutex_);
  auto next = std::make_shared<WaiterList>(*_initStateEvent);
  // The erase count settles who serves a waiter. If waiter 1's callback reports again, the nested
  // walk may take waiter 2; the outer walk then erases 0 entries for it, gets false and moves on.
  if (std::erase_if(*next, [id](const std::shared_ptr<Waiter>& waiter) { return waiter->id == id; }) == 0) return false;
  _initStateEvent = std::move(next);
  return true;
}

}  // namespace QuillmoorGames::Toskel
