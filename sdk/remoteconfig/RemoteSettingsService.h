#pragma once
// RemoteSettingsService<TService>: the base of a remote-configuration provider that runs the SDK's
// start-up state machine (Toskel::Service over Cavish) and is an IRemoteSettingsService. It
// answers the contract's Initialize(), WhenReady and Ready from the service base and registers
// Instance() with Cavish under the provider's simple class name; the provider adds its start and
// GetValue.
//
//   class AdmostRemoteConfigService final : public RemoteSettingsService<AdmostRemoteConfigService> {
//    public:
//     using RemoteSettingsService::Initialize;   // beside its own Initialize(setResult)
//     KordinModule::StoredValue GetValue(const RemoteValueType& type, std::string_view key) override;
//     ...
//   };
//   // "AdmostRemoteConfigService":
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "AdmostRemoteConfigService::Inject", &AdmostRemoteConfigService::Inject);

#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/module/Service.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/remoteconfig/IRemoteSettingsService.h"

namespace QuillmoorGames::CavishModule {

template <class TService>
class RemoteSettingsService : public Toskel::Service<TService, Cavish, CavishConfig, CavishDebugger>,
                              public IRemoteSettingsService {
  using Base = Toskel::Service<TService, Cavish, CavishConfig, CavishDebugger>;

 public:
  // The name the provider registers under, which settingProviderMap names.
  static std::string ProviderName() { return SimpleTypeName(typeid(TService)); }

  void Initialize() override { Base::Initialize(); }
  void WhenReady(ReadyCallback callback) override { Base::WhenReady(std::move(callback)); }
  bool Ready() const override { return Base::Ready(); }

 protected:
  void RegisterToModule() override { Cavish::RegisterService(ProviderName(), &Base::Instance()); }
};

}  // namespace QuillmoorGames::CavishModule
