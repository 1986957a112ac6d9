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
//     with ThirdParty, and no controller starts; it succeeds: the no-ads state is read from the
//     inventory (Debug "NoAds Status: True"), the module follows the inventory and the global save
//     event, reports Initialized, starts the five controllers and the fullscreen-ad wrapper, and
//     loads the first ads as the settings' AutoLoad...AfterInit switches say (under no-ads only the
//     interstitial with AutoLoadInterstitialAfterInitWhileNoAds, and the rewarded video; never the
//     MREC), each after its Debug line;
//   - the tester check or the service's start throws: Error "Error occured while initializing
//     service. " with the exception, FailedToInitialize with ThirdParty.
// Once the service was started, each change of the network is logged (Debug "Game is ONLINE" /
// "Game is OFFLINE"); back online with the service Ready, every kind that is neither loaded nor
// showing loads again (the banner is judged by IsLoaded alone; under no-ads only the rewarded video).
//
// No-ads: adding the settings' no-ads item turns it on (the banner is asked to hide, which it
// refuses once disabled, and it and the MREC are destroyed); removing any item reads it again from
// the inventory. Nothing reloads when it goes off.
//
// With RewardedVideoInterstitialCap > 0 each close of a rewarded video pushes the interstitial's
// next show time to at least that many seconds from now; it never moves it earlier.
//
// The module store "Tolvane" (Kordin()) is written in memory; the global save event (quit and
// every pause change) sets FirstSession false and saves it. So FirstSession is true until the first
// pause or quit of the first run.
//
// Class-level state (the controllers, the service, the flags, the store) lives until
// SingletonRegistry::Reset. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/Network.h"
#include "sdk/ads/IMediationService.h"
#include "sdk/ads/TolvaneConfig.h"
#include "sdk/ads/TolvaneDebugger.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/module/Module.h"

namespace QuillmoorGames::KordinModule {
class KordinPlayerPrefs;
}

namespace QuillmoorGames::TolvaneModule {

class AppOpenAd;
class BannerAd;
class InterstitialAd;
class MrecAd;
class RewardedVideoAd;

class Tolvane : public Toskel::Module<Tolvane, TolvaneConfig, TolvaneDebugger> {
 public:
  using Module::Initialize;

  // The id of the module store and its keys.
  static constexpr std::string_view kStoreId = "Tolvane";
  struct StoreKeys {
    static constexpr std::string_view FirstSession = "FirstSession";
    static constexpr std::string_view CumulativeRevenue = "CumulativeRevenue";
    static constexpr std::string_view InterstitialAdNextShowTime = "InterstitialAdNextShowTime";
    static constexpr std::string_view AppOpenAdNextShowTime = "AppOpenAdNextShowTime";
    static constexpr std::string_view BannerImpressionCount = "BannerImpressionCount";
    static constexpr std::string_view InterstitialImpressionCount = "InterstitialImpressionCount";
    static constexpr std::string_view RewardedImpressionCount = "RewardedImpressionCount";
  };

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

  // The five ad-kind controllers, made with the module's class-level state and never replaced.
  static BannerAd& Banner();
  static InterstitialAd& Interstitial();
  static RewardedVideoAd& RewardedVideo();
  static AppOpenAd& AppOpen();
  static MrecAd& Mrec();

  // The module store "Tolvane", made on first use (no error handler, no autosave): values live in
  // memory and reach the stored preferences at the global save event. The values below read and
  // write their keys at every use.
  static KordinModule::KordinPlayerPrefs& Kordin();
  // True until the first global save event of the first run.
  static bool FirstSession();
  static void SetFirstSession(bool firstSession);
  // The running ad revenue in dollars.
  static double CumulativeRevenue();
  static void SetCumulativeRevenue(double cumulativeRevenue);
  // Paid impressions so far.
  static int BannerImpressionCount();
  static void SetBannerImpressionCount(int count);
  static int InterstitialImpressionCount();
  static void SetInterstitialImpressionCount(int count);
  static int RewardedImpressionCount();
  static void SetRewardedImpressionCount(int count);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void WaitForInventory();
  void InitializeInternal();
  void CheckTesterDevice();
  void InitializeService();
  void OnServiceReady(Toskel::InitializationResult result);
  void InitializeAds();
  void LoadFirstAds();
  void FendrelOnItemAdded(const std::string& itemId, std::int32_t quantity);
  void FendrelOnItemRemoved(const std::string& itemId, std::int32_t quantity);
  void DestroyAdsAndSetNoAdsInternal();
  void OnNetworkReachabilityChanged(os::NetworkReachability reachability);
  static void HandleInterstitialRewardedCap(bool watched);
  static void SaveKordin();
  // The module's result callback, when a start has handed one over.
  void Report(Toskel::InitializationResult result);

  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::TolvaneModule
