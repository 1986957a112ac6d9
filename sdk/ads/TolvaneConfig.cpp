#include "sdk/ads/TolvaneConfig.h"

#include <limits>

#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::TolvaneModule {

using CavishModule::Attributes::RemoteSettingAttribute;

void TolvaneConfig::DeclareFields(engine::FieldList<TolvaneConfig>& fields) {
  auto remote = [](std::string_view key) { return RemoteSettingAttribute(std::string(key)); };
  // Seconds and counts are never negative: a cap below 0 would move a next show time back.
  const engine::Range notNegative{0, static_cast<double>(std::numeric_limits<int>::max())};
  using Keys = RemoteKeys;
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled, remote(Keys::Enabled))
      .Add("_noAdsItem", &TolvaneConfig::_noAdsItem)
      .Add("AutoLoadBannerAfterInit", &TolvaneConfig::AutoLoadBannerAfterInit, remote(Keys::AutoLoadBannerAfterInit))
      .Add("AutoShowBannerAfterLoad", &TolvaneConfig::AutoShowBannerAfterLoad, remote(Keys::AutoShowBannerAfterLoad))
      .Add("BannerEcpmEventThresholds", &TolvaneConfig::BannerEcpmEventThresholds)
      .Add("BannerCumulativeRevenueEventThresholds", &TolvaneConfig::BannerCumulativeRevenueEventThresholds)
      .Add("CustomBannerRevenueEventsToFirebase", &TolvaneConfig::CustomBannerRevenueEventsToFirebase)
      .Add("AutoLoadInterstitialAfterInit", &TolvaneConfig::AutoLoadInterstitialAfterInit,
           remote(Keys::AutoLoadInterstitialAfterInit))
      .Add("AutoLoadInterstitialAfterInitWhileNoAds", &TolvaneConfig::AutoLoadInterstitialAfterInitWhileNoAds,
           remote(Keys::AutoLoadInterstitialAfterInitWhileNoAds))
      .Add("AutoLoadInterstitialAfterClose", &TolvaneConfig::AutoLoadInterstitialAfterClose,
           remote(Keys::AutoLoadInterstitialAfterClose))
      .Add("FirstInterstitialShowCap", &TolvaneConfig::FirstInterstitialShowCap, remote(Keys::FirstInterstitialShowCap),
           notNegative)
      .Add("RewardedVideoInterstitialCap", &TolvaneConfig::RewardedVideoInterstitialCap,
           remote(Keys::RewardedVideoInterstitialCap), notNegative)
      .Add("InterstitialShowCap", &TolvaneConfig::InterstitialShowCap, remote(Keys::InterstitialShowCap), notNegative)
      .Add("InterstitialEcpmEventThresholds", &TolvaneConfig::InterstitialEcpmEventThresholds)
      .Add("InterstitialCumulativeRevenueEventThresholds", &TolvaneConfig::InterstitialCumulativeRevenueEventThresholds)
      .Add("CustomInterstitialRevenueEventsToFirebase", &TolvaneConfig::CustomInterstitialRevenueEventsToFirebase)
      .Add("AutoLoadRewardedVideoAfterInit", &TolvaneConfig::AutoLoadRewardedVideoAfterInit,
           remote(Keys::AutoLoadRewardedVideoAfterInit))
      .Add("AutoLoadRewardedVideoAfterClose", &TolvaneConfig::AutoLoadRewardedVideoAfterClose,
           remote(Keys::AutoLoadRewardedVideoAfterClose))
      .Add("RewardedVideoEcpmEventThresholds", &TolvaneConfig::RewardedVideoEcpmEventThresholds)
      .Add("RewardedVideoCumulativeRevenueEventThresholds", &TolvaneConfig::RewardedVideoCumulativeRevenueEventThresholds)
      .Add("CustomRewardedVideoRevenueEventsToFirebase", &TolvaneConfig::CustomRewardedVideoRevenueEventsToFirebase)
      .Add("AutoLoadAppOpenAfterInit", &TolvaneConfig::AutoLoadAppOpenAfterInit, remote(Keys::AutoLoadAppOpenAfterInit))
      .Add("AutoLoadAppOpenAfterClose", &TolvaneConfig::AutoLoadAppOpenAfterClose, remote(Keys::AutoLoadAppOpenAfterClose))
      .Add("FirstAppOpenShowCap", &TolvaneConfig::FirstAppOpenShowCap, remote(Keys::FirstAppOpenShowCap), notNegative)
      .Add("AppOpenShowCap", &TolvaneConfig::AppOpenShowCap, remote(Keys::AppOpenShowCap), notNegative)
      .Add("AppOpenEcpmEventThresholds", &TolvaneConfig::AppOpenEcpmEventThresholds)
      .Add("AppOpenCumulativeRevenueEventThresholds", &TolvaneConfig::AppOpenCumulativeRevenueEventThresholds)
      .Add("CustomAppOpenRevenueEventsToFirebase", &TolvaneConfig::CustomAppOpenRevenueEventsToFirebase)
      .Add("AutoLoadMrecAfterInit", &TolvaneConfig::AutoLoadMrecAfterInit, remote(Keys::AutoLoadMrecAfterInit))
      .Add("MrecEcpmEventThresholds", &TolvaneConfig::MrecEcpmEventThresholds)
      .Add("MrecCumulativeRevenueEventThresholds", &TolvaneConfig::MrecCumulativeRevenueEventThresholds)
      .Add("CustomMrecRevenueEventsToFirebase", &TolvaneConfig::CustomMrecRevenueEventsToFirebase)
      .Add("FullscreenAdWrapperEnabled", &TolvaneConfig::FullscreenAdWrapperEnabled,
           remote(Keys::FullscreenAdWrapperEnabled))
      .Add("FullscreenAdWrapperIntersBeforeForcedRewarded", &TolvaneConfig::FullscreenAdWrapperIntersBeforeForcedRewarded,
           remote(Keys::FullscreenAdWrapperIntersBeforeForcedRewarded), notNegative)
      .Add("CumulativeEcpmEvents", &TolvaneConfig::CumulativeEcpmEvents)
      .Add("MaxEcpmThreshold", &TolvaneConfig::MaxEcpmThreshold, notNegative)
      .Add("SendEcpmEventsToAdjust", &TolvaneConfig::SendEcpmEventsToAdjust, remote(Keys::SendEcpmEventsToAdjust))
      .Add("SendAdRevenueEventsToAdjust", &TolvaneConfig::SendAdRevenueEventsToAdjust,
           remote(Keys::SendAdRevenueEventsToAdjust))
      .Add("SendCumulativeRevenueEventsToAdjust", &TolvaneConfig::SendCumulativeRevenueEventsToAdjust,
           remote(Keys::SendCumulativeRevenueEventsToAdjust))
      .Add("SendEcpmEventsToFirebase", &TolvaneConfig::SendEcpmEventsToFirebase, remote(Keys::SendEcpmEventsToFirebase))
      .Add("SendAdRevenueEventsToFirebase", &TolvaneConfig::SendAdRevenueEventsToFirebase,
           remote(Keys::SendAdRevenueEventsToFirebase))
      .Add("SendCumulativeRevenueEventsToFirebase", &TolvaneConfig::SendCumulativeRevenueEventsToFirebase,
           remote(Keys::SendCumulativeRevenueEventsToFirebase))
      .Add("OpenMediationDebuggerOnTestDevices", &TolvaneConfig::OpenMediationDebuggerOnTestDevices,
           remote(Keys::OpenMediationDebuggerOnTestDevices))
      .Add("TestDeviceIds", &TolvaneConfig::TestDeviceIds,
           RemoteSettingAttribute(std::string(Keys::TestDeviceIds), false, RemoteSettingAttribute::Parser::JSON))
      .Add("AdImpressionCountEventThresholds", &TolvaneConfig::AdImpressionCountEventThresholds);
}

}  // namespace QuillmoorGames::TolvaneModule
