/*
 * Works out which ad unit ids the banner, interstitial and rewarded formats use, and declares the
 * settings' fields with their remote keys. For each of these formats one getter decides whether
 * the fast unit takes part, from the format's switch and a fast id that isn't blank, and the list
 * getter hands that decision to UnitIds with the raw ids. Nothing is cached, so a field changed at
 * run time shows in the next call, while lists returned earlier keep their ids.
 */
#include "sdk/ads-applovin/ApplovinMediationServiceConfig.h"

#include <algorithm>

#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

// `fast` (when used), then `standard`, trimmed, each once (the first kept).
std::vector<std::string> UnitIds(bool useFast, std::string_view fast, std::string_view standard) {
  // Raw ids go in and are trimmed together at the end: fast " f1" and standard "s1" give {"f1",
  // "s1"}, or {"s1"} when useFast is false.
  std::vector<std::string> ids;
  if (useFast) ids.emplace_back(fast);
  // Added even when blank, so the list has at least one entry; a blank standard id with no fast
  // one gives a single empty string, which callers must expect.
  ids.emplace_back(standard);
  return TrimmedUniqueIds(ids);
}

}  // namespace

std::string ApplovinMediationServiceConfig::FastBannerId() const { return TrimmedId(androidFastBannerAdUnitId); }

bool ApplovinMediationServiceConfig::UseFastBanner() const {
  // The switch is on by default, so it is a blank fast id that keeps the fast banner off in
  // untouched settings: "  " trims to empty and this is false.
  return UseExtraBannerFeatures() && !FastBannerId().empty();
}

std::vector<std::string> ApplovinMediationServiceConfig::BannerAdUnitIds() const {
  return UnitIds(UseFastBanner(), androidFastBannerAdUnitId, _androidBannerAdUnitID);
}

bool ApplovinMediationServiceConfig::UseInterstitialRevenueOptimization() const {
  // Same rule as UseFastBanner, with the id trimmed in place; a switch turned off remotely makes
  // this false even when the id is set.
  return UseExtraInterstitialFeatures() && !TrimmedId(_androidFastInterstitialAdUnitId).empty();
}

std::vector<std::string> ApplovinMediationServiceConfig::InterstitialAdUnitIds() const {
  // The first entry is the fast unit only while the optimization is on; otherwise it is the
  // standard one.
  return UnitIds(UseInterstitialRevenueOptimization(), _androidFastInterstitialAdUnitId, _androidInterstitialAdUnitID);
}

bool ApplovinMediationServiceConfig::UseRewardedVideoRevenueOptimization() const {
  return UseExtraRewardedVideoFeatures() && !TrimmedId(_androidFastRewardedVideoAdUnitId).empty();
}

std::vector<std::string> ApplovinMediationServiceConfig::RewardedVideoAdUnitIds() const {
  // With equal fast and standard ids this has one entry though
  // UseRewardedVideoRevenueOptimization() is true, so take the number of units from the list, not
  // from the flag.
  return UnitIds(UseRewardedVideoRevenueOptimization(), _androidFastRewardedVideoAdUnitId,
                 _androidRewardedVideoAdUnitID);
}

// A new setting needs an entry here as well as a member; without one the field list doesn't know
// it.
void ApplovinMediationServiceConfig::DeclareFields(engine::FieldList<ApplovinMediationServiceConfig>& fields) {
  using C = ApplovinMediationServiceConfig;
  auto remote = [](const char* key) { return CavishModule::Attributes::RemoteSettingAttribute(key); };
  // Each entry gives a name, the member and, for some, a remote key. Name and key are separate
  // strings: "_androidFirstInterstitialTimeout" loses its underscore in the key, and
  // "AdaptiveBanner" has the key "adaptiveBannerEnabled", so renaming one leaves the other. The
  // SDK key, the ad unit ids, MuteAudio, VerboseLogging, BannerBackgroundColor and SdkStartTimeout
  // are given no remote key.
  fields.Add("_maxSdkKey", &C::_maxSdkKey)
      .Add("_enableAndroidExtraBannerFeatures", &C::_enableAndroidExtraBannerFeatures,
           remote("enableAndroidExtraBannerFeatures"))
      .Add("_enableAndroidExtraInterstitialFeatures", &C::_enableAndroidExtraInterstitialFeatures,
           remote("enableAndroidExtraInterstitialFeatures"))
      .Add("_enableAndroidExtraRewardedVideoFeatures", &C::_enableAndroidExtraRewardedVideoFeatures,
           remote("enableAndroidExtraRewardedVideoFeatures"))
      .Add("_enableIosExtraBannerFeatures", &C::_enableIosExtraBannerFeatures, remote("enableIosExtraBannerFeatures"))
      .Add("_enableIosExtraInterstitialFeatures", &C::_enableIosExtraInterstitialFeatures,
           remote("enableIosExtraInterstitialFeatures"))
      .Add("_enableIosExtraRewardedVideoFeatures", &C::_enableIosExtraRewardedVideoFeatures,
           remote("enableIosExtraRewardedVideoFeatures"))
      .Add("_androidBannerAdUnitID", &C::_androidBannerAdUnitID)
      .Add("androidFastBannerAdUnitId", &C::androidFastBannerAdUnitId)
      .Add("androidFastBannerTimeout", &C::androidFastBannerTimeout, remote("androidFastBannerTimeout"))
      .Add("androidBannerPlacement", &C::androidBannerPlacement, remote("androidBannerPlacement"))
      .Add("androidBannerVerticalOffset", &C::androidBannerVerticalOffset, remote("androidBannerVerticalOffset"))
      .Add("_androidInterstitialAdUnitID", &C::_androidInterstitialAdUnitID)
      .Add("_androidFastInterstitialAdUnitId", &C::_androidFastInterstitialAdUnitId)
      .Add("_androidFirstInterstitialTimeout", &C::_androidFirstInterstitialTimeout,
           remote("androidFirstInterstitialTimeout"))
      .Add("_androidInterstitialForceSwitchInterval", &C::_androidInterstitialForceSwitchInterval,
           remote("androidInterstitialForceSwitchInterval"))
      .Add("_androidRewardedVideoAdUnitID", &C::_androidRewardedVideoAdUnitID)
      .Add("_androidFastRewardedVideoAdUnitId", &C::_androidFastRewardedVideoAdUnitId)
      .Add("_androidFirstRewardedVideoTimeout", &C::_androidFirstRewardedVideoTimeout,
           remote("androidFirstRewardedVideoTimeout"))
      .Add("_androidRewardedVideoForceSwitchInterval", &C::_androidRewardedVideoForceSwitchInterval,
           remote("androidRewardedVideoForceSwitchInterval"))
      .Add("_androidAppOpenAdUnitID", &C::_androidAppOpenAdUnitID)
      .Add("_androidMrecAdUnitID", &C::_androidMrecAdUnitID)
      .Add("_iosBannerAdUnitID", &C::_iosBannerAdUnitID)
      .Add("iosFastBannerAdUnitId", &C::iosFastBannerAdUnitId)
      .Add("iosFastBannerTimeout", &C::iosFastBannerTimeout, remote("iosFastBannerTimeout"))
      .Add("iosBannerPlacement", &C::iosBannerPlacement, remote("iosBannerPlacement"))
      .Add("iosBannerVerticalOffset", &C::iosBannerVerticalOffset, remote("iosBannerVerticalOffset"))
      .Add("_iosInterstitialAdUnitID", &C::_iosInterstitialAdUnitID)
      .Add("_iosFastInterstitialAdUnitId", &C::_iosFastInterstitialAdUnitId)
      .Add("_iosFirstInterstitialTimeout", &C::_iosFirstInterstitialTimeout, remote("iosFirstInterstitialTimeout"))
      .Add("_iosInterstitialForceSwitchInterval", &C::_iosInterstitialForceSwitchInterval,
           remote("iosInterstitialForceSwitchInterval"))
      .Add("_iosRewardedVideoAdUnitID", &C::_iosRewardedVideoAdUnitID)
      .Add("_iosFastRewardedVideoAdUnitId", &C::_iosFastRewardedVideoAdUnitId)
      .Add("_iosFirstRewardedVideoTimeout", &C::_iosFirstRewardedVideoTimeout, remote("iosFirstRewardedVideoTimeout"))
      .Add("_iosRewardedVideoForceSwitchInterval", &C::_iosRewardedVideoForceSwitchInterval,
           remote("iosRewardedVideoForceSwitchInterval"))
      .Add("_iosAppOpenAdUnitID", &C::_iosAppOpenAdUnitID)
      .Add("_iosMrecAdUnitID", &C::_iosMrecAdUnitID)
      .Add("bannerInitialPollDelay", &C::bannerInitialPollDelay, remote("bannerInitialPollDelay"))
      .Add("bannerRevenuePollInterval", &C::bannerRevenuePollInterval, remote("bannerRevenuePollInterval"))
      .Add("bannerForceSwitchInterval", &C::bannerForceSwitchInterval, remote("bannerForceSwitchInterval"))
      .Add("MuteAudio", &C::MuteAudio)
      .Add("VerboseLogging", &C::VerboseLogging)
      .Add("AdaptiveBanner", &C::AdaptiveBanner, remote("adaptiveBannerEnabled"))
      .Add("BannerBackgroundColor", &C::BannerBackgroundColor)
      .Add("SdkStartTimeout", &C::SdkStartTimeout);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
