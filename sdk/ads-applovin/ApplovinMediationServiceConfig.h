#pragma once
// ApplovinMediationServiceConfig: the settings of the AppLovin MAX mediation service
// ("Config/ApplovinMediationServiceConfig"): the SDK key, the ad unit ids of each format (with the
// fast ids of the several-unit layers), the extra-feature switches, the first-ad timeouts and the
// force-switch and banner poll intervals, the banner's position, offset, adaptive flag and
// background colour, and the mute and verbose flags. The SDK key and every ad unit id live in the
// asset, never in the program.
//
//   std::shared_ptr<ApplovinMediationServiceConfig> config = ApplovinMediationService::ServiceConfig();
//   for (const std::string& id : config->InterstitialAdUnitIds()) ...
//
// The service hands the asset to the remote-settings module, so every field with a remote key
// takes its remote value. The iOS fields are kept and offered remotely but nothing reads them:
// every getter reads the Android field. Ids are compared trimmed of white space; each list of ad
// unit ids holds an id once (the first kept), so two equal ids never make two units of one MAX unit.

#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads/IMediationService.h"

template <>
struct engine::EnumNames<vendor::applovin::BannerPosition> {
  using P = vendor::applovin::BannerPosition;
  static constexpr std::pair<P, std::string_view> values[] = {
      {P::TopLeft, "TopLeft"},       {P::TopCenter, "TopCenter"},     {P::TopRight, "TopRight"},
      {P::Centered, "Centered"},     {P::CenterLeft, "CenterLeft"},   {P::CenterRight, "CenterRight"},
      {P::BottomLeft, "BottomLeft"}, {P::BottomCenter, "BottomCenter"}, {P::BottomRight, "BottomRight"}};
};

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class ApplovinMediationServiceConfig : public engine::SettingsAsset,
                                       public IMediationServiceConfig,
                                       public virtual AdConfigs::IAppOpenAdConfig,
                                       public virtual AdConfigs::IMrecAdConfig {
 public:
  using BannerPosition = vendor::applovin::BannerPosition;

  std::string _maxSdkKey;
  bool _enableAndroidExtraBannerFeatures = true;
  bool _enableAndroidExtraInterstitialFeatures = true;
  bool _enableAndroidExtraRewardedVideoFeatures = true;
  bool _enableIosExtraBannerFeatures = true;
  bool _enableIosExtraInterstitialFeatures = true;
  bool _enableIosExtraRewardedVideoFeatures = true;
  std::string _androidBannerAdUnitID;
  std::string androidFastBannerAdUnitId;
  float androidFastBannerTimeout = 5.0f;  // seconds
  BannerPosition androidBannerPlacement = BannerPosition::BottomCenter;
  int androidBannerVerticalOffset = 0;  // screen pixels
  std::string _androidInterstitialAdUnitID;
  std::string _androidFastInterstitialAdUnitId;
  float _androidFirstInterstitialTimeout = 10.0f;         // seconds
  float _androidInterstitialForceSwitchInterval = 60.0f;  // seconds
  std::string _androidRewardedVideoAdUnitID;
  std::string _androidFastRewardedVideoAdUnitId;
  float _androidFirstRewardedVideoTimeout = 10.0f;          // seconds
  float _androidRewardedVideoForceSwitchInterval = 120.0f;  // seconds
  std::string _androidAppOpenAdUnitID;
  std::string _androidMrecAdUnitID;
  std::string _iosBannerAdUnitID;
  std::string iosFastBannerAdUnitId;
  float iosFastBannerTimeout = 5.0f;
  BannerPosition iosBannerPlacement = BannerPosition::BottomCenter;
  int iosBannerVerticalOffset = 0;
  std::string _iosInterstitialAdUnitID;
  std::string _iosFastInterstitialAdUnitId;
  float _iosFirstInterstitialTimeout = 10.0f;
  float _iosInterstitialForceSwitchInterval = 60.0f;
  std::string _iosRewardedVideoAdUnitID;
  std::string _iosFastRewardedVideoAdUnitId;
  float _iosFirstRewardedVideoTimeout = 10.0f;
  float _iosRewardedVideoForceSwitchInterval = 120.0f;
  std::string _iosAppOpenAdUnitID;
  std::string _iosMrecAdUnitID;
  float bannerInitialPollDelay = 5.0f;      // seconds
  float bannerRevenuePollInterval = 10.0f;  // seconds
  float bannerForceSwitchInterval = 20.0f;  // seconds
  bool MuteAudio = true;
  bool VerboseLogging = false;
  bool AdaptiveBanner = true;
  engine::Color BannerBackgroundColor{1, 1, 1, 1};
  // Seconds of real time MAX's start may take before the service gives up on it (no remote key).
  float SdkStartTimeout = 30.0f;

  // The contract.
  std::string ApplicationID() const override { return _maxSdkKey; }
  std::string BannerID() const override { return _androidBannerAdUnitID; }
  std::string InterstitialID() const override { return _androidInterstitialAdUnitID; }
  std::string RewardedVideoID() const override { return _androidRewardedVideoAdUnitID; }
  std::string AppOpenID() const override { return _androidAppOpenAdUnitID; }
  std::string MrecID() const override { return _androidMrecAdUnitID; }
  bool IsChildApp() const override { return false; }

  // Banner.
  std::string FastBannerId() const;
  bool UseExtraBannerFeatures() const { return _enableAndroidExtraBannerFeatures; }
  // Extra banner features on and a fast banner id that is not blank.
  bool UseFastBanner() const;
  bool UseBannerRevenueOptimization() const { return UseExtraBannerFeatures() && UseFastBanner(); }
  bool FastBannerTimeoutEnabled() const { return androidFastBannerTimeout > 0; }
  float FastBannerTimeout() const { return androidFastBannerTimeout; }
  BannerPosition BannerPlacement() const { return androidBannerPlacement; }
  int BannerVerticalOffset() const { return androidBannerVerticalOffset; }
  // The fast id (when UseFastBanner), then the default id, trimmed, each once.
  std::vector<std::string> BannerAdUnitIds() const;
  float BannerInitialPollDelay() const { return bannerInitialPollDelay; }
  float BannerRevenuePollInterval() const { return bannerRevenuePollInterval; }
  float BannerForceSwitchInterval() const { return bannerForceSwitchInterval; }

  // Interstitial.
  bool UseExtraInterstitialFeatures() const { return _enableAndroidExtraInterstitialFeatures; }
  bool UseInterstitialRevenueOptimization() const;
  bool UseFirstInterstitialTimeout() const { return _androidFirstInterstitialTimeout > 0; }
  float FirstInterstitialTimeout() const { return _androidFirstInterstitialTimeout; }
  bool InterstitialForceSwitchEnabled() const { return _androidInterstitialForceSwitchInterval > 0; }
  float InterstitialForceSwitchInterval() const { return _androidInterstitialForceSwitchInterval; }
  // The fast id (when its revenue optimization is on), then the default id, trimmed, each once.
  std::vector<std::string> InterstitialAdUnitIds() const;

  // Rewarded video.
  bool UseExtraRewardedVideoFeatures() const { return _enableAndroidExtraRewardedVideoFeatures; }
  bool UseRewardedVideoRevenueOptimization() const;
  bool UseFirstRewardedVideoTimeout() const { return _androidFirstRewardedVideoTimeout > 0; }
  float FirstRewardedVideoTimeout() const { return _androidFirstRewardedVideoTimeout; }
  bool RewardedVideoForceSwitchEnabled() const { return _androidRewardedVideoForceSwitchInterval > 0; }
  float RewardedVideoForceSwitchInterval() const { return _androidRewardedVideoForceSwitchInterval; }
  std::vector<std::string> RewardedVideoAdUnitIds() const;

  static void DeclareFields(engine::FieldList<ApplovinMediationServiceConfig>& fields);
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
