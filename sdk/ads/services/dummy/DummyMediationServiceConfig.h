#pragma once
// DummyMediationServiceConfig: the settings of the placeholder mediation service
// ("Config/DummyMediationServiceConfig"): whether its start succeeds, and for each ad kind whether
// loads and shows succeed and how many seconds of real time a load takes. The ad unit ids are
// there for the mediation-service contract; the placeholder ads take theirs only as the id of
// their records.
//
//   { "InitializeSuccessfully": true, "LoadInterstitialSuccessfully": false, "LoadBannerDelay": 1 }

#include <optional>
#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/ads/IMediationService.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {

class DummyMediationServiceConfig : public engine::SettingsAsset,
                                    public IMediationServiceConfig,
                                    public virtual AdConfigs::IAppOpenAdConfig,
                                    public virtual AdConfigs::IMrecAdConfig {
 public:
  std::string ApplicationID() const override { return applicationID.value_or(""); }
  std::string BannerID() const override { return bannerID.value_or(""); }
  std::string InterstitialID() const override { return interstitialID.value_or(""); }
  std::string RewardedVideoID() const override { return rewardedVideoID.value_or(""); }
  std::string AppOpenID() const override { return appOpenID.value_or(""); }
  std::string MrecID() const override { return mrecID.value_or(""); }
  bool IsChildApp() const override { return isChildApp; }

  // The contract's values (none unless the asset gives them).
  std::optional<std::string> applicationID, bannerID, interstitialID, rewardedVideoID, appOpenID, mrecID;
  bool isChildApp = false;

  bool InitializeSuccessfully = true;
  bool LoadBannerSuccessfully = true;
  bool LoadInterstitialSuccessfully = true;
  bool LoadRewardedVideoSuccessfully = true;
  bool LoadAppOpenSuccessfully = true;
  bool LoadMrecSuccessfully = true;
  bool ShowBannerSuccessfully = true;
  bool ShowInterstitialSuccessfully = true;
  bool ShowRewardedVideoSuccessfully = true;
  bool ShowAppOpenSuccessfully = true;
  bool ShowMrecSuccessfully = true;
  // What the rewarded video's Closed passes.
  bool GiveRewardAfterRewardedVideo = true;
  // Seconds of real time before a load ends.
  int LoadBannerDelay = 3;
  int LoadInterstitialDelay = 3;
  int LoadRewardedVideoDelay = 3;
  int LoadAppOpenDelay = 3;
  int LoadMrecDelay = 3;

  static void DeclareFields(engine::FieldList<DummyMediationServiceConfig>& fields);
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
