#pragma once
// DummyMediationService: a mediation service without an ad network, so that the ads module, its
// controllers and the game run without a mediation SDK. Its five placeholder ads (DummyAds.h) load
// after a set number of seconds and succeed or fail as DummyMediationServiceConfig says.
//
// Nothing registers it by itself (it has no load-time hook); a test or tool does, before the ads
// module starts, and the ads module keeps the first service registered:
//
//   Services::Dummy::DummyMediationService::Instance().RegisterToModule();
//   Tolvane::Instance().Initialize();
//
// Its start initializes the five ads (banner, interstitial, rewarded video, app open, MREC) and
// reports at once: Initialized, or FailedToInitialize (reason Unknown) when the settings'
// InitializeSuccessfully is off. It hands the ads module its banner, interstitial, rewarded video
// and app-open ad; the MREC it keeps to itself (it offers no IMrecAdHandler). Logger
// "Tolvane-Dummy". Main thread.

#include <memory>
#include <string>

#include "sdk/ads/MediationService.h"
#include "sdk/ads/services/dummy/DummyAds.h"
#include "sdk/ads/services/dummy/DummyMediationServiceConfig.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {

class DummyMediationService final : public MediationService<DummyMediationService, DummyMediationServiceConfig>,
                                    public IAppOpenAdHandler {
 public:
  static constexpr std::string_view kLoggerName = "Tolvane-Dummy";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};

  using MediationService::Initialize;

  // Tolvane::RegisterService(&Instance()).
  void RegisterToModule() override;

  Utilities::ILog& Logger() override { return *logger_; }
  std::string SDKVersion() const override { return "1.0.0"; }
  // The settings asset; none when it is missing (the ads then play by the defaults).
  DummyMediationServiceConfig* ServiceConfig() const override { return LoadedConfig(); }
  void OpenDebugMenu() override {}

  IAdPartialScreen* Banner() override { return &banner_; }
  IAdFullScreen* Interstitial() override { return &interstitial_; }
  IAdFullScreen* RewardedVideo() override { return &rewardedVideo_; }
  IAdFullScreen* AppOpen() override { return &appOpen_; }
  // Offered to no one: no handler contract hands it to the ads module.
  IAdPartialScreen* Mrec() { return &mrec_; }

  // "Config/DummyMediationServiceConfig", loaded on the first call.
  static DummyMediationServiceConfig* LoadedConfig();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger(std::string(kLoggerName));
  DummyBannerAd banner_;
  DummyInterstitialAd interstitial_;
  DummyRewardedVideoAd rewardedVideo_;
  DummyAppOpenAd appOpen_;
  DummyMrecAd mrec_;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
