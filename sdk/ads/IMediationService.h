#pragma once
// IMediationService<TMediationConfig>: the contract of an ad-mediation service, the vendor
// backend the ads module (Tolvane) starts and asks for its ad objects. A service registers itself
// with Tolvane::RegisterService from its load-time hook; the first one registered is the one used.
// The settings type appears only in results, so every service is held as the plain
// IMediationService<> (that is IMediationService<IMediationServiceConfig>):
//
//   class MaxConfig : public engine::SettingsAsset, public IMediationServiceConfig { ... };
//   class MaxService : public MediationService<MaxService, MaxConfig> { ... };   // MediationService.h
//   IMediationService<>* held = Tolvane::Service();
//   held->ServiceConfig()->InterstitialID();
//
// The service hands over its banner, interstitial and rewarded video through the three handler
// getters; one that also serves app-open ads or MRECs derives from IAppOpenAdHandler or
// IMrecAdHandler as well (IAdHandler.h).
//
// WhenReady (from IAsyncInitialize) reports the service's first final state once, at once when it
// has one; the ads module's start waits on exactly that report.

#include <string>
#include <type_traits>

#include "sdk/ads/AdConfigs.h"
#include "sdk/ads/IAdHandler.h"
#include "sdk/core/contracts/IAsyncInitialize.h"

namespace QuillmoorGames::TolvaneModule {

// A mediation service's settings: the mediation SDK's key, the default ad unit of each kind every
// service serves, and whether the app is made for children.
class IMediationServiceConfig : public virtual AdConfigs::IBannerAdConfig,
                                public virtual AdConfigs::IInterstitialAdConfig,
                                public virtual AdConfigs::IRewardedVideoAdConfig {
 public:
  virtual std::string ApplicationID() const = 0;
  virtual bool IsChildApp() const = 0;
};

template <class TMediationConfig = IMediationServiceConfig>
class IMediationService;

// The form every service is held as.
template <>
class IMediationService<IMediationServiceConfig> : public Toskel::IAsyncInitialize,
                                                  public virtual IBannerAdHandler,
                                                  public virtual IInterstitialAdHandler,
                                                  public virtual IRewardedVideoAdHandler {
 public:
  // The service has started successfully.
  virtual bool Ready() const = 0;
  // The mediation SDK's version.
  virtual std::string SDKVersion() const = 0;
  // The service's settings; none when its settings asset is missing.
  virtual IMediationServiceConfig* ServiceConfig() const = 0;
  // Begins the service's start-up and returns at once.
  virtual void Initialize() = 0;
  // Opens the mediation SDK's own debug screen.
  virtual void OpenDebugMenu() = 0;
};

template <class TMediationConfig>
class IMediationService : public IMediationService<IMediationServiceConfig> {
  static_assert(std::is_base_of_v<IMediationServiceConfig, TMediationConfig>,
                "a mediation service's settings implement IMediationServiceConfig");

 public:
  TMediationConfig* ServiceConfig() const override = 0;
};

}  // namespace QuillmoorGames::TolvaneModule
