#pragma once
// Tolvane: the SDK's ads module, the one place through which the game asks for ads and the one
// place a mediation service attaches itself to. A module on the SDK's module base
// (Module.h) with its settings TolvaneConfig ("Config/TolvaneConfig") and the logger "Tolvane".
//
//   Tolvane::RegisterService(&MaxService::Instance());   // the mediation service's load-time hook
//   Tolvane::Instance().Initialize();                    // the start-up chain, last
//   Tolvane::Instance().WhenReady([](InitializationResult) {
//     if (Tolvane::IsTesterDevice()) OpenDebugPanel();
//   });
//
// The start (after the module base's gates; the settings need the network, so an offline start
// fails with NoInternet and runs again once the network returns):
//   - no mediation service registered: FailedToInitialize with NoService, then Error "There isn't
//     any tolvane service registered. Please import a tolvane service";
//   - else it waits for the remote-settings module (Warn "Cavish is required for Tolvane. Will
//     continue after Cavish initialization" while that is not Ready) and then for the inventory
//     (Warn "Fendrel is required for Tolvane. Will continue after Fendrel initialization"); any
//     final result of either lets it go on;
//   - it checks the advertising id against the settings' TestDeviceIds (IsTesterDevice; the
//     verdict is logged at Debug at the dispatcher's next drain, and may come after the service
//     started), logs Debug "Initializing Service: <service class>" and starts the service;
//   - the service fails: Error "<service class> Service initialization failed.", FailedToInitialize
//     with ThirdParty; it succeeds: the no-ads state is read from the inventory (Debug "NoAds
//     Status: True"), and the module is Initialized;
//   - the tester check or the service's start throws: Error "Error occured while initializing
//     service. " with the exception, FailedToInitialize with ThirdParty.
// Once the service was started, each change of the network is logged (Debug "Game is ONLINE" /
// "Game is OFFLINE").
//
// Class-level state (the service, the flags) lives until SingletonRegistry::Reset. Main thread.

#include <memory>
#include <string>

#include "platform/os/Network.h"
#include "sdk/ads/IMediationService.h"
#include "sdk/ads/TolvaneConfig.h"
#include "sdk/ads/TolvaneDebugger.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/module/Module.h"

namespace QuillmoorGames::TolvaneModule {

class Tolvane : public Toskel::Module<Tolvane, TolvaneConfig, TolvaneDebugger> {
 public:
  using Module::Initialize;

  Tolvane();

  Utilities::ILog& Logger() override { return *logger_; }

  // Keeps `service` when none is registered yet; a later one is ignored. Either way Debug
  // "Registering Service: <class of the service kept>". None is ignored. Process-wide services
  // outlive the registration (both go at SingletonRegistry::Reset).
  static void RegisterService(IMediationService<>* service);
  // The registered mediation service, or none.
  static IMediationService<>* Service();

  // True once this device's advertising id was found among the settings' TestDeviceIds; never
  // set back.
  static bool IsTesterDevice();
  // The inventory owns the settings' no-ads item (read when the service becomes ready).
  static bool NoAds();
  // The no-ads state follows the inventory alone: this only logs Warn "Attempting to set no ads
  // active state when fendrel is available. This will be ignored!".
  static void SetNoAdsActive();
  // Opens the mediation SDK's debug screen; nothing without a service.
  static void OpenDebugMenu();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void WaitForInventory();
  void InitializeInternal();
  void CheckTesterDevice();
  void InitializeService();
  void OnServiceReady(Toskel::InitializationResult result);
  void OnNetworkReachabilityChanged(os::NetworkReachability reachability);
  // The module's result callback, when a start has handed one over.
  void Report(Toskel::InitializationResult result);

  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::TolvaneModule
