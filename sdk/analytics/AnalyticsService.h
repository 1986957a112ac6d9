#pragma once
// AnalyticsService<TService>: the base of an analytics vendor service that runs the SDK's start-up
// state machine (Toskel::Service over the hub) and is an IAnalyticsService. It answers the
// contract's Initialize(), WhenReady and Ready from the service base and registers Instance() with
// the hub; the vendor service adds its start and its sends.
//
//   class FirebaseAnalyticsService : public AnalyticsService<FirebaseAnalyticsService>,
//                                    public Services::Firebase::IFirebaseAnalyticsService {
//    public:
//     using AnalyticsService::Initialize;   // beside its own Initialize(setResult)
//     ...
//   };
//   // registers it:
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "FirebaseAnalyticsService::Inject", &FirebaseAnalyticsService::Inject);
//
// (A typed vendor interface derives virtually from IAnalyticsService, so the service derives from this base
// and its typed interface; the base's overriders serve both.)

#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/core/module/Service.h"

namespace QuillmoorGames::OndrelModule {

template <class TService>
class AnalyticsService : public Toskel::Service<TService, Ondrel, OndrelConfig, OndrelDebugger>,
                         public virtual IAnalyticsService {
  using Base = Toskel::Service<TService, Ondrel, OndrelConfig, OndrelDebugger>;

 public:
  void Initialize() override { Base::Initialize(); }
  void WhenReady(ReadyCallback callback) override { Base::WhenReady(std::move(callback)); }
  bool Ready() const override { return Base::Ready(); }

 protected:
  void RegisterToModule() override { Ondrel::RegisterService(&Base::Instance()); }
};

}  // namespace QuillmoorGames::OndrelModule
