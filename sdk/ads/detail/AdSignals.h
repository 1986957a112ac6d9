#pragma once
// The signals behind an ad's events, kept by the ad and handed out as sinks: the block every ad
// object repeats (the controllers of the ads module and the ads of a mediation service). An ad
// derives from AdSignals over its contract, or from FullScreenAdSignals / PartialScreenAdSignals,
// and emits the protected signals itself:
//
//   class MyInterstitial : public detail::FullScreenAdSignals<IAdFullScreen> {
//     void Finish() { loaded_.Emit(); loadedStatusChanged_.Emit(); }
//   };
//
// An ad that stands in front of others (a facade, an ad over several units) raises their events
// again as its own with RelayFrom, which gives the connections that end the relay:
//
//   relays_ = RelayFrom(unit);   // each of unit's events is raised again by this ad, same arguments

#include <memory>
#include <vector>

#include "platform/base/Signal.h"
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
  // The eight events every ad has, raised again as this ad's.
  std::vector<engine::ScopedConnection> RelayFrom(IAd& source) {
    std::vector<engine::ScopedConnection> relays;
    relays.push_back(source.FailedToLoad().Connect([this] { failedToLoad_.Emit(); }));
    relays.push_back(source.Loaded().Connect([this] { loaded_.Emit(); }));
    relays.push_back(source.LoadedStatusChanged().Connect([this] { loadedStatusChanged_.Emit(); }));
    relays.push_back(source.Shown().Connect([this](std::shared_ptr<AdDTO> record) { shown_.Emit(record); }));
    relays.push_back(source.Clicked().Connect([this] { clicked_.Emit(); }));
    relays.push_back(
        source.AdDataObtained().Connect([this](std::shared_ptr<AdDTO> record) { adDataObtained_.Emit(record); }));
    relays.push_back(source.RevenueDataObtained().Connect(
        [this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdRevenueDTO> revenue) {
          revenueDataObtained_.Emit(record, revenue);
        }));
    relays.push_back(source.ErrorDataObtained().Connect(
        [this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdErrorDTO> error) {
          errorDataObtained_.Emit(record, error);
        }));
    return relays;
  }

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
  // All ten events of a full-screen ad, raised again as this ad's.
  std::vector<engine::ScopedConnection> RelayFrom(IAdFullScreen& source) {
    std::vector<engine::ScopedConnection> relays = AdSignals<Contract>::RelayFrom(source);
    relays.push_back(source.FailedToShow().Connect([this] { failedToShow_.Emit(); }));
    relays.push_back(source.Closed().Connect([this](bool completed) { closed_.Emit(completed); }));
    return relays;
  }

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
  // All ten events of a partial-screen ad, raised again as this ad's.
  std::vector<engine::ScopedConnection> RelayFrom(IAdPartialScreen& source) {
    std::vector<engine::ScopedConnection> relays = AdSignals<Contract>::RelayFrom(source);
    relays.push_back(source.Hidden().Connect([this] { hidden_.Emit(); }));
    relays.push_back(source.Destroyed().Connect([this] { destroyed_.Emit(); }));
    return relays;
  }

  AdSignal hidden_, destroyed_;
};

}  // namespace QuillmoorGames::TolvaneModule::detail
