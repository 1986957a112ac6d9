#pragma once
// AsyncSingleton<T>: a plain process-wide object with an asynchronous start whose first result
// counts.
//
//   class PlayerDataManager : public Toskel::AsyncSingleton<PlayerDataManager> {
//    public:
//     using AsyncSingleton::Initialize;   // keeps Initialize() callable beside the override
//    protected:
//     void Initialize(SetResult setResult) override { ...; setResult(InitializationResult::Initialized); }
//   };
//   PlayerDataManager::Instance().Initialize();
//   PlayerDataManager::Instance().WhenReady([](InitializationResult result) { ... });
//
// Instance is made on first read as Singleton<T>'s is. Initialize() has no guard: every call
// starts the deriving class's start again, and only the first result any start reports is taken;
// later ones are ignored entirely. WhenReady before that result waits for it (whatever its value);
// after it, answers at once with it. A setResult called after the instance was let go of by
// SingletonRegistry::Reset does nothing.

#include <functional>

#include "platform/async/Lifetime.h"
#include "sdk/core/Subject.h"
#include "sdk/core/contracts/IAsyncInitialize.h"
#include "sdk/core/singletons/detail/FirstResult.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel {

template <class T>
class AsyncSingleton : public IAsyncInitialize {
 public:
  using SetResult = std::function<void(InitializationResult)>;

  static T& Instance() {
    return ClassState<T>::Get([] { return new T(); });
  }

  bool IsReady() const { return firstResult_.ready(); }
  void Initialize() {
    Initialize(SetResult(lifetime_.Guard([this](InitializationResult result) { SetState(result); })));
  }
  void WhenReady(ReadyCallback callback) override { firstResult_.WhenReady(_initResult, std::move(callback)); }

 protected:
  AsyncSingleton() = default;
  AsyncSingleton(const AsyncSingleton&) = delete;
  AsyncSingleton& operator=(const AsyncSingleton&) = delete;

  // The deriving class's start; reports its result through `setResult`, from the main thread.
  virtual void Initialize(SetResult setResult) = 0;

 private:
  void SetState(InitializationResult result) { firstResult_.Report(_initResult, result, false); }

  Subject<InitializationResult> _initResult{InitializationResult::FailedToInitialize};
  detail::FirstResult firstResult_;
  engine::Lifetime lifetime_;  // the last member: a result reported after the instance went is dropped
};

}  // namespace QuillmoorGames::Toskel
