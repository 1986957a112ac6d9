#pragma once
// How a mediation service hands the ads module its ad object of each kind. Every service offers
// the banner, the interstitial and the rewarded video (IMediationService derives from their three
// handlers); a service that also serves app-open ads or MRECs says so by deriving from
// IAppOpenAdHandler or IMrecAdHandler, which the ads module looks for on the registered service.
// A getter may give none (the service has no ad of that kind yet).

#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule {

class IAdHandler {
 public:
  virtual ~IAdHandler() = default;
};

class IBannerAdHandler : public virtual IAdHandler {
 public:
  virtual IAdPartialScreen* Banner() = 0;
};

class IInterstitialAdHandler : public virtual IAdHandler {
 public:
  virtual IAdFullScreen* Interstitial() = 0;
};

class IRewardedVideoAdHandler : public virtual IAdHandler {
 public:
  virtual IAdFullScreen* RewardedVideo() = 0;
};

class IAppOpenAdHandler : public virtual IAdHandler {
 public:
  virtual IAdFullScreen* AppOpen() = 0;
};

class IMrecAdHandler : public virtual IAdHandler {
 public:
  virtual IAdPartialScreen* Mrec() = 0;
};

}  // namespace QuillmoorGames::TolvaneModule
