#pragma once
// ApplovinMediationService: the ads module's mediation service over AppLovin MAX. Its load-time
// hook (before the first scene) hands its settings to the remote-settings module and registers it
// with the ads module (the first service registered is the one used).
//
// Start (when the ads module starts it):
//   - no SDK key: Error "Application ID is invalid!", FailedToInitialize with InvalidConfig; MAX
//     hears nothing;
//   - else MAX is told the verbose flag and the key, the attribution id is asked for (MAX's user
//     id once it comes), and once the consent module has a final state (Warn
//     "DataUsageConsentManager is required for ApplovinMediationService. Will continue after
//     DataUsageConsentManager initialization" while it has none) MAX starts;
//   - MAX's start is bounded by the settings' SdkStartTimeout (real time, a timeout context of the
//     service's own): a silent start ends FailedToInitialize with Timeout; an answer after that is
//     logged and changes nothing;
//   - MAX's answer: Debug "Initialized: {0}", "Consent Status: {0}", "Country Code: ..."; mute and
//     creative debugger set; MAX's mediation debugger opened on a tester device when the ads
//     settings say so; the consent passed; Initialized, or FailedToInitialize (reason Unknown);
//     after a success every ConsentUpdated passes the consent again.
// MAX answers on its own thread; every answer of MAX, the attribution vendor and the consent
// module is handled on the main thread. The app-open ad and the MREC exist from construction; the
// banner, the interstitial (BusinessInterstitialAd) and the rewarded video (BusinessRewardedVideoAd)
// are made at MAX's answer (success or not) and the five ads are initialized then, banner first.
// Logger "Tolvane-Applovin". Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"
#include "sdk/ads-applovin/AppOpenAd.h"
#include "sdk/ads-applovin/BusinessFullScreenAd.h"
#include "sdk/ads-applovin/ApplovinMediationServiceConfig.h"
#include "sdk/ads-applovin/BusinessBannerAd.h"
#include "sdk/ads-applovin/MrecAd.h"
#include "sdk/ads/MediationService.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class ApplovinMediationService final
    : public MediationService<ApplovinMediationService, ApplovinMediationServiceConfig>,
      public IAppOpenAdHandler,
      public IMrecAdHandler {
 public:
  static constexpr std::string_view kLoggerName = "Tolvane-Applovin";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  // The consent platform's template ids of AppLovin and of the Facebook audience network.
  static constexpr std::string_view APPLOVIN_TEMPLATE_ID = "dAuoDLiJ3";
  static constexpr std::string_view FACEBOOK_AUDIENCE_NETWORK_TEMPLATE_ID = "cn2Ozpsg7riL_j";
  // The timeout context that bounds MAX's start.
  static constexpr std::string_view kSdkStartContext = "ApplovinMediationService";

  using MediationService::Initialize;

  // The load-time hook: the settings to remote settings, then RegisterToModule().
  static void Inject();
  // Tolvane::RegisterService(&Instance()); the ads module keeps the first service registered.
  void RegisterToModule() override { MediationService::RegisterToModule(); }

  Utilities::ILog& Logger() override { return *logger_; }
  std::string SDKVersion() const override;
  // The settings asset, loaded on first use; none when it is missing.
  ApplovinMediationServiceConfig* ServiceConfig() const override { return LoadedConfig().get(); }
  static std::shared_ptr<ApplovinMediationServiceConfig> LoadedConfig();
  // The settings as they are now, or the defaults when the asset is missing.
  static const ApplovinMediationServiceConfig& ConfigOrDefaults();
  // MAX's mediation debugger.
  void OpenDebugMenu() override;

  IAdPartialScreen* Banner() override { return banner_.get(); }
  IAdFullScreen* Interstitial() override { return interstitial_.get(); }
  IAdFullScreen* RewardedVideo() override { return rewardedVideo_.get(); }
  IAdFullScreen* AppOpen() override { return appOpen_.get(); }
  IAdPartialScreen* Mrec() override { return mrec_.get(); }

  // Passes the consent module's answer for AppLovin to MAX (Unknown tells MAX nothing).
  void SetConsent();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void StartSdk();
  void OnSdkInitializedEvent(const vendor::applovin::SdkConfiguration& configuration);

  // Made first, before the logger and the rest.
  std::unique_ptr<AppOpenAd> appOpen_ = std::make_unique<AppOpenAd>();
  std::unique_ptr<MrecAd> mrec_ = std::make_unique<MrecAd>();
  std::unique_ptr<BusinessBannerAd> banner_;
  std::unique_ptr<BusinessInterstitialAd> interstitial_;
  std::unique_ptr<BusinessRewardedVideoAd> rewardedVideo_;
  SetResult initEvent_;
  bool listening_ = false;
  bool answered_ = false;
  engine::ScopedConnection consentUpdated_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger(std::string(kLoggerName));
  engine::Lifetime lifetime_;  // answers that come after the service is gone do nothing
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
