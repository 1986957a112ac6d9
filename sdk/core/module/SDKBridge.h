#pragma once
// SDKBridge<TSDKBridge>: the base of a starter of an outside vendor SDK (Admost, Firebase, the
// engine vendor's services). It has no settings asset of its own in the base, always needs the
// network, and runs the start-up state machine of StartupStateMachine.h.
//
//   class QVFirebaseBridge : public Toskel::SDKBridge<QVFirebaseBridge> {
//    public:
//     using SDKBridge::Initialize;
//     Utilities::ILog& Logger() override { return *logger_; }
//    protected:
//     void Initialize(SetResult setResult) override { ... setResult(InitializationResult::Initialized); }
//    private:
//     std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("QVFirebaseBridge");
//   };
//   // starts it:
//   types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVFirebaseBridge::Inject", &QVFirebaseBridge::Inject);
//
// Initialize() is the module's without the settings gates: from NotInitialized only, and while the
// network is unreachable Error "App is offline, will initialize again after being online.",
// FailedToInitialize with NoInternet, and a Late restart once the network returns.

#include "sdk/core/module/StartupStateMachine.h"

namespace QuillmoorGames::Toskel {

template <class TSDKBridge>
class SDKBridge : public StartupStateMachine {
 public:
  // The bridge object, made on the first read (once, even when threads read at the same time).
  static TSDKBridge& Instance() {
    static_assert(std::is_base_of_v<SDKBridge, TSDKBridge>, "TSDKBridge is the bridge class deriving from SDKBridge");
    return InstanceOf<TSDKBridge>();
  }

  // The standard load-time hook (after the first scene): starts the bridge.
  static void Inject() { Instance().Initialize(); }

  void Initialize() override {
    if (RefuseSecondStart()) return;
    BeginStart();
    if (FailWhileOffline(::QuillmoorGames::Utilities::LogLevel::Error)) return;
    LogStartLine();
    Initialize(MakeSetResult());
  }

  // True once a start that failed for lack of network was restarted; never reset.
  bool LateInitialized() const { return StartupStateMachine::LateInitialized(); }

 protected:
  SDKBridge() = default;

  // The bridge's own start.
  virtual void Initialize(SetResult setResult) = 0;
};

}  // namespace QuillmoorGames::Toskel
