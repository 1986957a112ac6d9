#pragma once
// MediationService<TService, TMediationConfig>: the base of an ad-mediation service that runs the
// SDK's start-up state machine (Toskel::Service over the ads module) and is an
// IMediationService<TMediationConfig>. It answers the contract's Initialize(), WhenReady and
// Ready from the service base and registers Instance() with the ads module; the service adds its
// start, its SDK version, its settings and its debug screen.
//
//   class MaxService : public MediationService<MaxService, MaxConfig> {
//    public:
//     using MediationService::Initialize;   // beside its own Initialize(setResult)
//     std::string SDKVersion() const override { return "12.1"; }
//     MaxConfig* ServiceConfig() const override { return config_.get(); }
//     void OpenDebugMenu() override { ... }
//     Utilities::ILog& Logger() override { return *logger_; }
//    protected:
//     void Initialize(SetResult setResult) override { ... }
//   };
//   // registers it with Tolvane:
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "MaxService::Inject", &MaxService::Inject);

#include "sdk/ads/IMediationService.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/module/Service.h"

namespace QuillmoorGames::TolvaneModule {

template <class TService, class TMediationConfig>
class MediationService : public Toskel::Service<TService, Tolvane, TolvaneConfig, TolvaneDebugger>,
                         public IMediationService<TMediationConfig> {
  using Base = Toskel::Service<TService, Tolvane, TolvaneConfig, TolvaneDebugger>;

 public:
  void Initialize() override { Base::Initialize(); }
  void WhenReady(Toskel::IAsyncInitialize::ReadyCallback callback) override { Base::WhenReady(std::move(callback)); }
  bool Ready() const override { return Base::Ready(); }

 protected:
  void RegisterToModule() override { Tolvane::RegisterService(&Base::Instance()); }
};

}  // namespace QuillmoorGames::TolvaneModule
