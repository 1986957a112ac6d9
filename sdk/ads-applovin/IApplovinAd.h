#pragma once
// The contracts the AppLovin ad objects share:
//   IApplovinAd                   a load can be held back: while blocked, a Load() is remembered
//                                 (once) and UnblockLoad() carries it out;
//   IApplovinUnitAd               one MAX ad unit: its trimmed id, whether its callbacks are set
//                                 up, and the revenue (dollars) MAX reported with its last load;
//   IApplovinFullScreenUnitAd     one interstitial or rewarded MAX ad unit;
//   IApplovinPartialScreenUnitAd  one banner MAX ad unit, which can also be disposed of.

#include <string>

#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

class IApplovinAd {
 public:
  virtual ~IApplovinAd() = default;
  virtual void BlockLoad() = 0;
  virtual void UnblockLoad() = 0;
};

class IApplovinUnitAd : public virtual IApplovinAd {
 public:
  virtual bool Initialized() const = 0;
  virtual const std::string& AdUnitId() const = 0;
  virtual double Revenue() const = 0;
};

class IApplovinFullScreenUnitAd : public virtual IAdFullScreen, public virtual IApplovinUnitAd {};

class IApplovinPartialScreenUnitAd : public virtual IAdPartialScreen, public virtual IApplovinUnitAd {
 public:
  virtual void Dispose() = 0;
};

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
