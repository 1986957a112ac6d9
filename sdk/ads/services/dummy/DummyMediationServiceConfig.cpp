/*
 * Binds the text keys of the placeholder service's settings to the members that hold them, one
 * chained Add per setting. The ids and the child flag live in lower-case members because their
 * upper-case names belong to the accessor methods; the switches and delays use one name on both
 * sides.
 */
#include "sdk/ads/services/dummy/DummyMediationServiceConfig.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {

void DummyMediationServiceConfig::DeclareFields(engine::FieldList<DummyMediationServiceConfig>& fields) {
  using Config = DummyMediationServiceConfig;
  // The keys are literals, so renaming a member leaves its key as it was. Many entries share a
  // type (bool or int), so a key paired with the wrong member still compiles.
  fields.Add("ApplicationID", &Config::applicationID)
      .Add("BannerID", &Config::bannerID)
      .Add("InterstitialID", &Config::interstitialID)
      .Add("RewardedVideoID", &Config::rewardedVideoID)
      .Add("AppOpenID", &Config::appOpenID)
      .Add("MrecID", &Config::mrecID)
      .Add("IsChildApp", &Config::isChildApp)
      .Add("InitializeSuccessfully", &Config::InitializeSuccessfully)
      .Add("LoadBannerSuccessfully", &Config::LoadBannerSuccessfully)
      .Add("LoadInterstitialSuccessfully", &Config::LoadInterstitialSuccessfully)
      .Add("LoadRewardedVideoSuccessfully", &Config::LoadRewardedVideoSuccessfully)
      .Add("LoadAppOpenSuccessfully", &Config::LoadAppOpenSuccessfully)
      .Add("LoadMrecSuccessfully", &Config::LoadMrecSuccessfully)
      .Add("ShowBannerSuccessfully", &Config::ShowBannerSuccessfully)
      .Add("ShowInterstitialSuccessfully", &Config::ShowInterstitialSuccessfully)
      .Add("ShowRewardedVideoSuccessfully", &Config::ShowRewardedVideoSuccessfully)
      .Add("ShowAppOpenSuccessfully", &Config::ShowAppOpenSuccessfully)
      .Add("ShowMrecSuccessfully", &Config::ShowMrecSuccessfully)
      .Add("GiveRewardAfterRewardedVideo", &Config::GiveRewardAfterRewardedVideo)
      .Add("LoadBannerDelay", &Config::LoadBannerDelay)
      .Add("LoadInterstitialDelay", &Config::LoadInterstitialDelay)
      .Add("LoadRewardedVideoDelay", &Config::LoadRewardedVideoDelay)
      .Add("LoadAppOpenDelay", &Config::LoadAppOpenDelay)
      .Add("LoadMrecDelay", &Config::LoadMrecDelay);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
