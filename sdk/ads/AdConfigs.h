#pragma once
// The per-kind ad-unit settings that a mediation service's settings offer: one getter per ad kind
// for the ad unit id the service loads that kind from. The ads module and its controllers read
// them through IMediationServiceConfig (IMediationService.h); the app-open and MREC ids are
// offered only by services that serve those kinds.

#include <string>

namespace QuillmoorGames::TolvaneModule::AdConfigs {

class IAdConfig {
 public:
  virtual ~IAdConfig() = default;
};

class IBannerAdConfig : public virtual IAdConfig {
 public:
  virtual std::string BannerID() const = 0;
};

class IInterstitialAdConfig : public virtual IAdConfig {
 public:
  virtual std::string InterstitialID() const = 0;
};

class IRewardedVideoAdConfig : public virtual IAdConfig {
 public:
  virtual std::string RewardedVideoID() const = 0;
};

class IAppOpenAdConfig : public virtual IAdConfig {
 public:
  virtual std::string AppOpenID() const = 0;
};

class IMrecAdConfig : public virtual IAdConfig {
 public:
  virtual std::string MrecID() const = 0;
};

}  // namespace QuillmoorGames::TolvaneModule::AdConfigs
