#pragma once
// What the five ad-kind controllers of the ads module share: each wraps the registered mediation
// service's ad of its kind (fetched at every use), keeps the events it relays, counts failed loads
// for the retry with back-off, and reports through TolvaneUtility. A controller derives from
// FullScreenAdController or PartialScreenAdController with its kind's reporting, binds the service
// ad in its Initialize, and writes only what its kind does differently (gates, Shown, Closed,
// Loaded).
//
// The handlers here follow the rule every controller keeps: its own event is raised first and
// reported after, except the ad data, which is reported first and raised after.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"
#include "sdk/ads/IAdLoadRetryHandler.h"
#include "sdk/ads/TolvaneUtility.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/ads/detail/LoadRetry.h"
#include "sdk/ads/detail/ServiceAds.h"

namespace QuillmoorGames::TolvaneModule::detail {

// One kind: its name in the gates' lines ("Banner is disabled") and in its retry line
// ("BannerAd"), its revenue lists in the settings, and the stored impression counter it moves
// (none for the app-open ad and the MREC).
struct ControllerKind {
  std::string_view name;
  std::string_view retryName;
  std::vector<int> TolvaneConfig::*ecpmThresholds;
  std::vector<int> TolvaneConfig::*cumulativeRevenueThresholds;
  std::vector<std::string> TolvaneConfig::*customRevenueEvents;
  int (*impressionCount)() = nullptr;
  void (*setImpressionCount)(int) = nullptr;
};

template <class Signals, class ServiceAdType>
class AdController : public Signals, public IAdLoadRetryHandler {
 public:
  // The service ad's values; false (or none) without a service or its ad.
  bool IsLoaded() const override { return AdValue(ServiceAd(), &IAd::IsLoaded); }
  bool IsLoading() const override { return AdValue(ServiceAd(), &IAd::IsLoading); }
  bool IsShowing() const override { return AdValue(ServiceAd(), &IAd::IsShowing); }
  std::shared_ptr<AdDTO> Data() const override { return AdValue(ServiceAd(), &IAd::Data); }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return AdValue(ServiceAd(), &IAd::RevenueData); }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return AdValue(ServiceAd(), &IAd::ErrorData); }

  int RetryAttempt() const override { return retryAttempt_; }
  void SetRetryAttempt(int retryAttempt) override { retryAttempt_ = retryAttempt; }

 protected:
  explicit AdController(const ControllerKind& kind) : kind_(kind) {}

  // The registered service's ad of this kind, or none.
  virtual ServiceAdType* ServiceAd() const = 0;

  // Relays the events every kind has to the handlers below (the kind's Shown to OnServiceShown).
  void BindServiceAd(ServiceAdType& ad) {
    serviceEvents_.push_back(ad.Loaded().Connect([this] { OnServiceLoaded(); }));
    serviceEvents_.push_back(ad.FailedToLoad().Connect([this] { OnServiceFailedToLoad(); }));
    serviceEvents_.push_back(
        ad.Shown().Connect([this](std::shared_ptr<AdDTO> record) { OnServiceShown(std::move(record)); }));
    serviceEvents_.push_back(ad.Clicked().Connect([this] { this->clicked_.Emit(); }));
    serviceEvents_.push_back(ad.LoadedStatusChanged().Connect([this] { this->loadedStatusChanged_.Emit(); }));
    serviceEvents_.push_back(ad.AdDataObtained().Connect([this](std::shared_ptr<AdDTO> record) {
      TolvaneUtility::SendAdData(record);
      this->adDataObtained_.Emit(record);
    }));
    serviceEvents_.push_back(
        ad.ErrorDataObtained().Connect([this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdErrorDTO> error) {
          this->errorDataObtained_.Emit(record, error);
          TolvaneUtility::SendAdErrorData(record, error);
        }));
    serviceEvents_.push_back(ad.RevenueDataObtained().Connect(
        [this](std::shared_ptr<AdDTO> record, std::shared_ptr<AdRevenueDTO> revenue) {
          OnServiceRevenueDataObtained(std::move(record), std::move(revenue));
        }));
  }

  virtual void OnServiceLoaded() {
    this->loaded_.Emit();
    retryAttempt_ = 0;
  }
  void OnServiceFailedToLoad() {
    this->failedToLoad_.Emit();
    StartLoadRetry(*this, std::string(kind_.retryName), lifetime_, [this] { this->Load(); });
  }
  virtual void OnServiceShown(std::shared_ptr<AdDTO> record) = 0;
  void OnServiceRevenueDataObtained(std::shared_ptr<AdDTO> record, std::shared_ptr<AdRevenueDTO> revenue) {
    this->revenueDataObtained_.Emit(record, revenue);
    if (kind_.impressionCount) kind_.setImpressionCount(kind_.impressionCount() + 1);
    std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
    if (!config) return;
    TolvaneUtility::ProcessAndSendRevenueData(record, revenue, (*config).*kind_.ecpmThresholds,
                                              (*config).*kind_.cumulativeRevenueThresholds,
                                              (*config).*kind_.customRevenueEvents);
  }

  // The gates' Load: Info "<kind> is disabled" / "<kind> is already loaded", else the ad loads.
  void LoadThroughGates(bool enabled) { detail::LoadThroughGates(ServiceAd(), enabled, kind_.name); }
  Utilities::ILog& Log() const { return AdsLog(); }
  std::string Line(std::string_view what) const { return std::string(kind_.name) + std::string(what); }

  const ControllerKind& kind_;
  std::vector<engine::ScopedConnection> serviceEvents_;

 private:
  int retryAttempt_ = 0;

 protected:
  engine::Lifetime lifetime_;  // a retry that outlives the controller does nothing
};

// An interstitial, rewarded-video or app-open controller.
class FullScreenAdController : public AdController<FullScreenAdSignals<IAdFullScreen>, IAdFullScreen> {
  using Base = AdController<FullScreenAdSignals<IAdFullScreen>, IAdFullScreen>;

 protected:
  using Base::Base;

  // The common events, then FailedToShow and Closed to the kind's handlers.
  void BindServiceAd(IAdFullScreen& ad) {
    Base::BindServiceAd(ad);
    serviceEvents_.push_back(ad.FailedToShow().Connect([this] { OnServiceFailedToShow(); }));
    serviceEvents_.push_back(ad.Closed().Connect([this](bool watched) { OnServiceClosed(watched); }));
  }
  virtual void OnServiceFailedToShow() = 0;
  virtual void OnServiceClosed(bool watched) = 0;
};

// A banner or MREC controller: enabled only while the module is Ready, the service has an enabled
// ad of the kind and the no-ads state is off; every operation but Destroy is refused otherwise,
// with Info "<kind> is disabled". Every show reports the action Shown.
class PartialScreenAdController : public AdController<PartialScreenAdSignals<IAdPartialScreen>, IAdPartialScreen> {
  using Base = AdController<PartialScreenAdSignals<IAdPartialScreen>, IAdPartialScreen>;

 public:
  bool Enabled() const override { return ModuleAndAdEnabled(ServiceAd()) && !Tolvane::NoAds(); }
  bool IsDestroyed() const override {
    const IAdPartialScreen* ad = ServiceAd();
    return ad && ad->IsDestroyed();
  }

  // Called once by the ads module when its service is ready: Info "<kind> is disabled" when not
  // Enabled (nothing is relayed for the process), else it subscribes to the service's ad.
  void Initialize() override {
    if (!Enabled()) {
      Log().Info(Line(" is disabled"));
      return;
    }
    BindServiceAd(*ServiceAd());
  }
  // Info "<kind> is disabled" / "<kind> is already loaded", else the service's ad loads.
  void Load() override { LoadThroughGates(Enabled()); }
  // Info "<kind> is disabled" / "<kind> is already showing", else the service's ad shows (whether
  // it is loaded is the service's affair).
  void Show(std::optional<std::string> adTag) override {
    if (!Enabled()) {
      Log().Info(Line(" is disabled"));
    } else if (IsShowing()) {
      Log().Info(Line(" is already showing"));
    } else {
      ServiceAd()->Show(std::move(adTag));
    }
  }
  // Info "<kind> is disabled" / "<kind> is already hidden", else the service's ad hides.
  void Hide() override { HideThroughGates(ServiceAd(), Enabled(), kind_.name); }
  // Info "<kind> is already destroyed", else the service's ad is destroyed; works under no-ads.
  void Destroy() override { DestroyThroughGates(ServiceAd(), kind_.name); }

 protected:
  using Base::Base;

  // The common events, then Hidden and Destroyed relayed.
  void BindServiceAd(IAdPartialScreen& ad) {
    Base::BindServiceAd(ad);
    serviceEvents_.push_back(ad.Hidden().Connect([this] { hidden_.Emit(); }));
    serviceEvents_.push_back(ad.Destroyed().Connect([this] { destroyed_.Emit(); }));
  }
  void OnServiceShown(std::shared_ptr<AdDTO> record) override {
    shown_.Emit(record);
    TolvaneUtility::SendAdAction(AdAction::Shown, record);
  }
};

}  // namespace QuillmoorGames::TolvaneModule::detail
