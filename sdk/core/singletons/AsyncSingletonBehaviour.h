#pragma once
// AsyncSingletonBehaviour<T>: a process-wide scene component (found or made as
// SingletonBehaviour<T>'s is) with an asynchronous start.
//
//   class GameInitializeManager : public Toskel::AsyncSingletonBehaviour<GameInitializeManager> {
//    public:
//     using AsyncSingletonBehaviour::Initialize;
//    protected:
//     void Initialize(SetResult setResult) override;
//   };
//
// The first reported result serves the waiters; every result, the first included, is stored in
// the observable State, whose subscribers hear it when it changes the value (State reads
// FailedToInitialize until then, so a first FailedToInitialize calls no State subscriber).
// WhenInitialized / WhenFailedToInitialize call back once when the first result is that state (at
// once when it already was); a waiter whose state did not come first is never called. A setResult
// called after the component was destroyed does nothing.

#include <functional>

#include "platform/engine/Component.h"
#include "sdk/core/Subject.h"
#include "sdk/core/contracts/IAsyncInitialize.h"
#include "sdk/core/singletons/SingletonBehaviour.h"
#include "sdk/core/singletons/detail/FirstResult.h"

namespace QuillmoorGames::Toskel {

template <class T>
class AsyncSingletonBehaviour : public SingletonBehaviour<T>, public IAsyncInitialize {
 public:
  using SetResult = std::function<void(InitializationResult)>;

  bool IsReady() const { return firstResult_.ready(); }
  Subject<InitializationResult>& State() { return _initResult; }
  const Subject<InitializationResult>& State() const { return _initResult; }

  void Initialize() {
    engine::Ref<AsyncSingletonBehaviour> self(this);
    Initialize(SetResult([self](InitializationResult result) {
      if (AsyncSingletonBehaviour* alive = self.get()) alive->SetState(result);
    }));
  }
  void WhenReady(ReadyCallback callback) override { firstResult_.WhenReady(_initResult, std::move(callback)); }
  void WhenInitialized(std::function<void()> callback) {
    WhenFirstResultIs(InitializationResult::Initialized, std::move(callback));
  }
  void WhenFailedToInitialize(std::function<void()> callback) {
    WhenFirstResultIs(InitializationResult::FailedToInitialize, std::move(callback));
  }

 protected:
  virtual void Initialize(SetResult setResult) = 0;

 private:
  void SetState(InitializationResult result) { firstResult_.Report(_initResult, result, true); }

  void WhenFirstResultIs(InitializationResult wanted, std::function<void()> callback) {
    if (!callback) return;
    firstResult_.WhenReady(_initResult, [wanted, callback = std::move(callback)](InitializationResult result) {
      if (result == wanted) callback();
    });
  }

  Subject<InitializationResult> _initResult{InitializationResult::FailedToInitialize};
  detail::FirstResult firstResult_;
};

}  // namespace QuillmoorGames::Toskel
