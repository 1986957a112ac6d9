#pragma once
// Module<TModule, TModuleConfig, TModuleDebugger>: the base of every SDK module (ads, analytics,
// remote settings, consent, notifications, ...). A module has a settings asset
// ("Config/<TModuleConfig>"), a page on the debug options panel and one process-wide instance, and
// runs the start-up state machine of StartupStateMachine.h.
//
//   class Vibrator : public Toskel::Module<Vibrator, VibratorConfig, VibratorDebugger> {
//    public:
//     using Module::Initialize;                   // Initialize() beside the start below
//     Utilities::ILog& Logger() override { return *logger_; }
//    protected:
//     void Initialize(SetResult setResult) override { setResult(InitializationResult::Initialized); }
//    private:
//     std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Vibrator");
//   };
//   // debug page, remote settings, auto start:
//   types.LoadHook(engine::LoadPhase::AfterSceneLoad, "Vibrator::Inject", &Vibrator::Inject);
//
// Initialize(), the only way to start, from NotInitialized only (else Error "Initialization
// already started or done!"): FailureReason Unknown, Initializing, then
//   - no settings asset: FailedToInitialize with InvalidConfig; settings disabled: with Disabled;
//   - InternetRequired and no network: Warn "App is offline, will initialize again after being
//     online.", FailedToInitialize with NoInternet, and once the network returns NotInitialized,
//     LateInitialized and a new Initialize() through every gate again;
//   - else Info "Initializing..." ("LateInitializing..." after such a restart) and the module's own
//     Initialize(setResult), which sets FailureReason before it reports a failure and may report
//     at any later time, more than once; every report goes through the state machine.
//
// TModule derives from this, has a public parameterless constructor and names its logger.
// The instance and the settings asset live until SingletonRegistry::Reset.

#include <memory>
#include <mutex>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/module/RemoteConfigRegistration.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/core/module/StartupStateMachine.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::Toskel {

template <class TModule, class TModuleConfig, class TModuleDebugger>
class Module : public StartupStateMachine {
  static_assert(std::is_base_of_v<ModuleConfig, TModuleConfig>, "a module's settings derive from ModuleConfig");

 public:
  // The module object, made on the first read (once, even when threads read at the same time).
  static TModule& Instance() {
    static_assert(std::is_base_of_v<Module, TModule>, "TModule is the module class deriving from Module");
    return InstanceOf<TModule>();
  }

  // The settings asset, or none. Loaded on the first read and kept once found; while none is found
  // every read looks again. Main thread.
  static std::shared_ptr<TModuleConfig> Config() {
    ConfigSlot& slot = ClassState<ConfigSlot>::Get();
    std::lock_guard lock(slot.mutex);
    if (!slot.config) slot.config = QVUtility::LoadConfig<TModuleConfig>();
    return slot.config;
  }

  // The standard load-time hook: starts the debug page; hands settings with remote fields to the
  // remote-settings module; and when the settings say AutoInitialize, Info "Auto Initializing" and
  // Initialize(). A missing settings asset starts nothing.
  static void Inject() {
    TModule& module = Instance();
    module.InitializeDebugger();
    std::shared_ptr<TModuleConfig> config = Config();
    if (CavishModule::HasRemoteSettings(engine::FieldsOf<TModuleConfig>())) RemoteConfigRegistration::Register(config);
    if (config && config->AutoInitialize) {
      module.Logger().Info("Auto Initializing");
      module.Initialize();
    }
  }

  void Initialize() override {
    if (RefuseSecondStart()) return;
    BeginStart();
    std::shared_ptr<TModuleConfig> config = Config();
    if (!config) return Fail(::QuillmoorGames::Toskel::FailureReason::InvalidConfig);
    if (!config->Enabled) return Fail(::QuillmoorGames::Toskel::FailureReason::Disabled);
    if (config->InternetRequired && FailWhileOffline(::QuillmoorGames::Utilities::LogLevel::Warn)) return;
    LogStartLine();
    Initialize(MakeSetResult());
  }

  // True once a start that failed for lack of network was restarted; never reset.
  bool LateInitialized() const { return StartupStateMachine::LateInitialized(); }

 protected:
  Module() = default;

  // The module's own start; see the header's opening.
  virtual void Initialize(SetResult setResult) = 0;

  // Starts the module's debug page (ModuleDebugger.h).
  void InitializeDebugger() { TModuleDebugger::Instance().Initialize(); }

  void SetLateInitialized(bool late) { StartupStateMachine::SetLateInitialized(late); }

 private:
  struct ConfigSlot {
    std::mutex mutex;
    std::shared_ptr<TModuleConfig> config;
  };
};

}  // namespace QuillmoorGames::Toskel
