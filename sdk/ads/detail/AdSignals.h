#pragma once
// The signals behind an ad's events, kept by the ad and handed out as sinks: the block every ad
// object repeats (the controllers of the ads module and the ads of a mediation service). An ad
// derives from AdSignals over its contract, or from FullScreenAdSignals / PartialScreenAdSignals,
// and emits the protected signals itself:
//
//   class MyInterstitial : public detail::FullScreenAdSignals<IAdFullScreen> {
//     void Finish() { loaded_.Emit(); loadedStatusChanged_.Emit(); }
//   };

#include "sdk/ads/IAd.h"

namespace QuillmoorGames::TolvaneModule::detail {

template <class Contract>
class AdSignals : public Contract {
 public:
  AdEvent FailedToLoad() override { return failedToLoad_; }
  AdEvent Loaded() override { return loaded_; }
  AdEvent LoadedStatusChanged() override { return loadedStatusChanged_; }
  AdDataEvent Shown() override { return shown_; }
  AdEvent Clicked() override { return clicked_; }
  AdDataEvent AdDataObtained() override { return adDataObtained_; }
  AdRevenueEvent RevenueDataObtained() override { return revenueDataObtained_; }
  AdErrorEvent ErrorDataObtained() override { return errorDataObtained_; }

 protected:
  AdSignal failedToLoad_, loaded_, loadedStatusChanged_, clicked_;
  AdDataSignal shown_, adDataObtained_;
  AdRevenueSignal revenueDataObtained_;
  AdErrorSignal errorDataObtained_;
};

// An IAdFullScreen's signals; Contract derives from IAdFullScreen.
template <class Contract = IAdFullScreen>
class FullScreenAdSignals : public AdSignals<Contract> {
 public:
  AdEvent FailedToShow() override { return failedToShow_; }
  AdClosedEvent Closed() override { return closed_; }

 protected:
  AdSignal failedToShow_;
  AdClosedSignal closed_;
};

// An IAdPartialScreen's signals; Contract derives from IAdPartialScreen.
template <class Contract = IAdPartialScreen>
class PartialScreenAdSignals : public AdSignals<Contract> {
 public:
  AdEvent Hidden() override { return hidden_; }
  AdEvent Destroyed() override { return destroyed_; }

 protected:
  AdSignal hidden_, destroyed_;
};

}  // namespace QuillmoorGames::TolvaneModule::detail
