#pragma once
// What the two MAX banner classes share (the unit of the several-unit layers, UnitBannerAd, and the
// single banner of the settings' id, Applovin::BannerAd): the flags and records, the creation of the
// MAX banner with its geometry, the width by network, the layout line, and the callback actions.
// Each class writes its own Load, Show, Initialize and log lines around these.
//
//   class MyBanner : public detail::BannerAdCore<IAdPartialScreen> {
//     void Load() override { ...; StartRecords(id); CreateMaxBanner(id); ... }
//   };

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads/detail/AdSignals.h"
#include "sdk/core/logging/Logger.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail {

// The width in points a banner filled by `networkName` gets on a safe area `screenWidth` points
// wide: for "google admob" (any case) 780 on 780 points or more, else 320, and with
// `atLeastMostOfTheScreen` never under 95 % of the screen; for any other network the screen's.
float BannerWidthForNetwork(std::string_view networkName, float screenWidth, bool atLeastMostOfTheScreen);

// The safe area's width in points (MAX's screen density).
float SafeAreaWidthInPoints();

// Creates the MAX banner of `adUnitId` at the configured position, or at the vertical offset with
// the safe area's width, with adaptive sizing as configured, the background colour and the custom
// data. Gives the safe area's width in points it measured.
float CreateMaxBanner(const std::string& adUnitId);

// One Debug line with MAX's layout of the banner, `prefix` first, after `delaySeconds` of real
// time; with `showFirst` the banner is shown at that point and the line comes after another wait.
// Ends quietly when the routine host goes or anything fails.
void LogBannerLayoutLater(std::string adUnitId, std::shared_ptr<Utilities::Logger> logger, std::string prefix,
                          double delaySeconds, bool showFirst);

template <class Contract>
class BannerAdCore : public TolvaneModule::detail::PartialScreenAdSignals<Contract> {
 public:
  bool IsDestroyed() const override { return isDestroyed_; }
  bool IsLoaded() const override { return isLoaded_; }
  bool IsLoading() const override { return isLoading_; }
  bool IsShowing() const override { return isShowing_; }
  std::shared_ptr<AdDTO> Data() const override { return records_.data; }
  std::shared_ptr<AdRevenueDTO> RevenueData() const override { return records_.revenue; }
  std::shared_ptr<AdErrorDTO> ErrorData() const override { return records_.error; }
  void BlockLoad() override { blockLoad_ = true; }
  void UnblockLoad() override {
    blockLoad_ = false;
    if (!loadRequested_) return;
    loadRequested_ = false;
    this->Load();
  }
  // Hide, Destroy, and MAX's callbacks are left for good.
  void Dispose() override {
    this->Hide();
    this->Destroy();
    if (disposed_) return;
    disposed_ = true;
    RemoveCallbacks();
  }

  // The custom data sent with the banner.
  const std::map<std::string, std::string>& ExtraParameters() const { return extraParameters_; }

 protected:
  explicit BannerAdCore(std::shared_ptr<Utilities::Logger> logger)
      : extraParameters_(CustomDataValues()), logger_(std::move(logger)) {}

  // MAX's six banner callbacks to `self`'s handlers (OnBannerAdLoaded, OnBannerAdLoadFailed,
  // OnBannerAdClicked, OnBannerAdRevenuePaid, OnBannerAdExpanded, OnBannerAdCollapsed, in this
  // order), on the main thread; with `onlyAdUnitId`, other ids are dropped where MAX calls.
  template <class Self>
  void AddCallbacks(Self* self, const std::optional<std::string>& onlyAdUnitId) {
    auto handler = [&](auto method) { return MainThreadHandler(lifetime_, self, method, onlyAdUnitId); };
    vendor::applovin::AdViewCallbacks& banner = vendor::applovin::MaxSdkCallbacks::Banner();
    callbackIds_ = {banner.OnAdLoadedEvent.Add(handler(&Self::OnBannerAdLoaded)),
                    banner.OnAdLoadFailedEvent.Add(handler(&Self::OnBannerAdLoadFailed)),
                    banner.OnAdClickedEvent.Add(handler(&Self::OnBannerAdClicked)),
                    banner.OnAdRevenuePaidEvent.Add(handler(&Self::OnBannerAdRevenuePaid)),
                    banner.OnAdExpandedEvent.Add(handler(&Self::OnBannerAdExpanded)),
                    banner.OnAdCollapsedEvent.Add(handler(&Self::OnBannerAdCollapsed))};
  }
  void RemoveCallbacks() {
    vendor::applovin::AdViewCallbacks& banner = vendor::applovin::MaxSdkCallbacks::Banner();
    banner.OnAdLoadedEvent.Remove(callbackIds_[0]);
    banner.OnAdLoadFailedEvent.Remove(callbackIds_[1]);
    banner.OnAdClickedEvent.Remove(callbackIds_[2]);
    banner.OnAdRevenuePaidEvent.Remove(callbackIds_[3]);
    banner.OnAdExpandedEvent.Remove(callbackIds_[4]);
    banner.OnAdCollapsedEvent.Remove(callbackIds_[5]);
    callbackIds_ = {};
  }

  // Held back while blocked (remembered), or nothing while loading or loaded: false.
  bool LoadMayStart() {
    if (blockLoad_) {
      loadRequested_ = true;
      return false;
    }
    return !isLoaded_ && !isLoading_;
  }
  void StartRecords(const std::string& adUnitId) { records_ = NewRecords(adUnitId, kBannerFormat); }
  void MarkLoading() {
    isShowing_ = false;
    isLoaded_ = false;
    isLoading_ = true;
    isDestroyed_ = false;
    this->loadedStatusChanged_.Emit();
  }
  void Create(const std::string& adUnitId) { dpScreenWidth_ = CreateMaxBanner(adUnitId); }
  // The width for the network of the last fill; the safe area is measured when no load has.
  float NetworkWidth(bool atLeastMostOfTheScreen) {
    if (!dpScreenWidth_) dpScreenWidth_ = SafeAreaWidthInPoints();
    return BannerWidthForNetwork(networkName_, *dpScreenWidth_, atLeastMostOfTheScreen);
  }
  void MarkShown() {
    isShowing_ = true;
    this->shown_.Emit(records_.data);
  }
  void HideView(const std::string& adUnitId) {
    vendor::applovin::MaxSdk::HideBanner(adUnitId);
    isShowing_ = false;
    this->hidden_.Emit();
  }
  void DestroyView(const std::string& adUnitId) {
    vendor::applovin::MaxSdk::DestroyBanner(adUnitId);
    isShowing_ = false;
    isLoaded_ = false;
    isLoading_ = false;
    isDestroyed_ = true;
    this->destroyed_.Emit();
  }
  // The loaded action after its log lines: flags, events, the record filled, the start restamped.
  void Filled(const vendor::applovin::AdInfo& adInfo);
  void FailedToFill(const vendor::applovin::ErrorInfo& errorInfo);
  void RevenuePaid(const vendor::applovin::AdInfo& adInfo) {
    records_.revenue = std::make_shared<AdRevenueDTO>();
    records_.revenue->SetRevenue(adInfo.Revenue);
    this->revenueDataObtained_.Emit(records_.data, records_.revenue);
  }

  std::map<std::string, std::string> extraParameters_;
  std::shared_ptr<Utilities::Logger> logger_;
  bool initialized_ = false;
  bool disposed_ = false;
  std::array<std::uint64_t, 6> callbackIds_{};
  bool isLoaded_ = false, isLoading_ = false, isShowing_ = false, isDestroyed_ = true;
  bool blockLoad_ = false, loadRequested_ = false;
  AdRecords records_;
  std::string networkName_;
  std::optional<float> dpScreenWidth_;  // none until the safe area was first measured
  engine::Lifetime lifetime_;  // MAX's answers that come after the banner is gone do nothing
};

void StampNow(std::chrono::system_clock::time_point& stamp);

template <class Contract>
void BannerAdCore<Contract>::Filled(const vendor::applovin::AdInfo& adInfo) {
  isLoaded_ = true;
  isLoading_ = false;
  this->loaded_.Emit();
  this->loadedStatusChanged_.Emit();
  FillRecord(*records_.data, adInfo, /*withNetworkPlacement*/ true);
  this->adDataObtained_.Emit(records_.data);
  StampNow(records_.data->StartLoadingTime);
}

template <class Contract>
void BannerAdCore<Contract>::FailedToFill(const vendor::applovin::ErrorInfo& errorInfo) {
  isLoaded_ = false;
  isLoading_ = false;
  this->failedToLoad_.Emit();
  records_.error = FailureRecord(AdOpError::Load, errorInfo.Code);
  StampNow(records_.data->EndLoadingTime);
  this->errorDataObtained_.Emit(records_.data, records_.error);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail
